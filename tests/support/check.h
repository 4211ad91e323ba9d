// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit-free suites' test runner: cases register themselves, CHECK records a failure and
// goes on, REQUIRE ends the case (or, in a table, its row). Runs natively and as WebAssembly
// under Node. A case name given on the command line runs only the cases whose names contain it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace check {

struct TCase {
    // Only the pointer is kept, so the text must outlive the run; TEST_CASE passes a string
    // literal, which does.
    const char* Name;
    void (*Run)();
};

// The list is a local static, built on the first call. Registrations run during static
// initialisation, and a plain global could still be unconstructed when one in another source file
// needs it.
inline std::vector<TCase>& Cases() {
    static std::vector<TCase> cases;
    return cases;
}

struct TRegistration {
    // Runs before main for the static objects TEST_CASE defines, so the cases of one source file
    // are run in the order they are written.
    TRegistration(const char* name, void (*run)()) { Cases().push_back({name, run}); }
};

struct TState {
    // Counts over the whole program and is not reset between cases; RunAll compares it before and
    // after a case to judge that case.
    int Failures = 0;
    const char* Current = "";
    // Empty outside a table row, in which case Fail prints no brackets.
    std::string Row;
};
inline TState& State() {
    static TState state;
    return state;
}

// Carries no data because the failure is recorded before the throw. It does not derive from
// std::exception, so the handler for unexpected exceptions does not count it a second time.
struct TRequireFailed {};

// Tries streaming first, then conversion to long double, and otherwise returns a placeholder, so
// that CHECK_EQ still compiles for types that can only be compared. Seventeen digits tell any two
// different doubles apart: 0.1 shows as 0.10000000000000001.
template <class T> std::string Show(const T& value) {
    if constexpr (requires(std::ostream & out) { out << value; }) {
        std::ostringstream out;
        out.precision(17);
        out << value;
        return out.str();
    } else if constexpr (requires { static_cast<long double>(value); }) {
        // A number type of the program's own, such as the software extended type.
        return Show(static_cast<long double>(value));
    } else {
        return "(value)";
    }
}

// Only records and prints, so the caller goes on unless it throws afterwards. In a row named
// "heavy" of a case named masses, the line starts "FAIL masses [heavy]: ".
inline void Fail(const char* file, int line, const std::string& what) {
    ++State().Failures;
    const std::string row = State().Row.empty() ? "" : " [" + State().Row + "]";
    std::printf("FAIL %s%s: %s:%d: %s\n", State().Current, row.c_str(), file, line, what.c_str());
}

// The table row being checked: failures name it while the guard lives.
class TRowName {
public:
    // The previous name is moved into Outer before the new one replaces it, so guards can nest and
    // must end in reverse order, as scoped objects do.
    explicit TRowName(std::string name) : Outer(std::move(State().Row)) {
        State().Row = std::move(name);
    }
    // Also runs when a REQUIRE unwinds the stack, so a row's name does not stick to later
    // failures.
    ~TRowName() { State().Row = std::move(Outer); }
    // A copy would put the outer name back a second time, at the wrong moment.
    TRowName(const TRowName&) = delete;
    TRowName& operator=(const TRowName&) = delete;

private:
    std::string Outer;
};

// A data-driven case: `check` runs for every row, each named by its Name. A REQUIRE ends its
// row only, so that one broken row leaves the others to be checked.
template <class TRows, class TCheck> void ForEachRow(const TRows& rows, TCheck check) {
    for (const auto& row : rows) {
        // Declared outside the try, so the name holds until the row is finished. Each row needs a
        // member Name that Show can print.
        const TRowName named(Show(row.Name));
        try {
            check(row);
        } catch (const TRequireFailed&) {
        }
    }
}

// Returns the exit status: 0 when all the cases run have passed, 1 after a failure, 2 when no case
// was run.
inline int RunAll(int argc, char** argv) {
    const char* filter = argc > 1 ? argv[1] : nullptr;
    int run = 0;
    for (const TCase& c : Cases()) {
        // A case-sensitive substring match: "Mass" selects everyMass, and "every" selects each
        // case with that in its name.
        if (filter != nullptr && std::strstr(c.Name, filter) == nullptr) {
            continue;
        }
        State().Current = c.Name;
        // With 3 failures so far, the case passes if the count is still 3 afterwards, however many
        // earlier cases failed.
        const int before = State().Failures;
        try {
            c.Run();
        } catch (const TRequireFailed&) {
        } catch (const std::exception& e) {
            // File and line are those of this handler, not of the throw, so the exception's own
            // text has to identify the cause.
            Fail(__FILE__, __LINE__, std::string("exception: ") + e.what());
        }
        ++run;
        std::printf("%s %s\n", State().Failures == before ? "PASS" : "FAIL", c.Name);
    }
    // A mistyped filter must not look like a successful run.
    if (run == 0) {
        std::printf("no case matches\n");
        return 2;
    }
    std::printf("%d case(s), %d failure(s)\n", run, State().Failures);
    return State().Failures == 0 ? 0 : 1;
}

} // namespace check

// Pasting with ## takes its arguments unexpanded; the outer macro adds a step in which they are
// expanded first. TEST_CASE(everyMass) thus names its object registration_everyMass.
#define CHECK_CONCAT2(a, b) a##b
#define CHECK_CONCAT(a, b) CHECK_CONCAT2(a, b)

// TEST_CASE(name) { ... }
#define TEST_CASE(name)                                                                            \
    static void name();                                                                            \
    static const check::TRegistration CHECK_CONCAT(registration_, name)(#name, &name);             \
    static void name()

// The do-while makes the expansion one statement that takes a semicolon, so it also fits an if
// without braces. The condition is evaluated once and its source text becomes the message.
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            check::Fail(__FILE__, __LINE__, #condition);                                           \
        }                                                                                          \
    } while (false)

// Equality with both values shown on failure; `context` is streamed in front of them.
#define CHECK_EQ(actual, expected)                                                                 \
    do {                                                                                           \
        const auto& check_actual = (actual);                                                       \
        const auto& check_expected = (expected);                                                   \
        if (!(check_actual == check_expected)) {                                                   \
            check::Fail(__FILE__, __LINE__,                                                        \
                        std::string(#actual " == " #expected ": ") + check::Show(check_actual) +   \
                            " != " + check::Show(check_expected));                                 \
        }                                                                                          \
    } while (false)

// The message may be a chain of << operands. It is evaluated only on failure, so it may be costly,
// or use values that exist only then, such as an iterator that is not at the end.
#define CHECK_MSG(condition, message)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::ostringstream check_message;                                                      \
            check_message << #condition << ": " << message;                                        \
            check::Fail(__FILE__, __LINE__, check_message.str());                                  \
        }                                                                                          \
    } while (false)

// Equal to about 12 significant digits; an expected 0 takes an absolute 1e-12.
#define CHECK_CLOSE(actual, expected)                                                              \
    do {                                                                                           \
        const double check_actual = double(actual);                                                \
        const double check_expected = double(expected);                                            \
        const bool check_close =                                                                   \
            check_expected == 0                                                                    \
                ? std::fabs(check_actual) <= 1e-12                                                 \
                : std::fabs(check_actual - check_expected) * 1e12 <=                               \
                      std::min(std::fabs(check_actual), std::fabs(check_expected));                \
        if (!check_close) {                                                                        \
            check::Fail(__FILE__, __LINE__,                                                        \
                        std::string(#actual " ~ " #expected ": ") + check::Show(check_actual) +    \
                            " !~ " + check::Show(check_expected));                                 \
        }                                                                                          \
    } while (false)

// The throw needs a handler above it, so use this only in code reached from a case or a ForEachRow
// check.
#define REQUIRE(condition)                                                                         \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            check::Fail(__FILE__, __LINE__, #condition);                                           \
            throw check::TRequireFailed{};                                                         \
        }                                                                                          \
    } while (false)

// Later lines may rely on the condition: once two sizes are required to be equal, the elements can
// be compared by index.
#define REQUIRE_MSG(condition, message)                                                            \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::ostringstream check_message;                                                      \
            check_message << #condition << ": " << message;                                        \
            check::Fail(__FILE__, __LINE__, check_message.str());                                  \
            throw check::TRequireFailed{};                                                         \
        }                                                                                          \
    } while (false)

// Defines main, so it belongs once in a test program, at file scope.
#define CHECK_MAIN                                                                                 \
    int main(int argc, char** argv) {                                                              \
        return check::RunAll(argc, argv);                                                          \
    }
