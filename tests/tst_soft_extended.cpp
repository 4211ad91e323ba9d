// SPDX-License-Identifier: GPL-3.0-or-later
// The software extended type against the x87 bit for bit: every operation over millions of
// seeded random operands across the range the model reaches (and beyond, to the
// subnormals and the overflow), and over the cases where rounding goes wrong first: ties,
// carries out of the significand, cancellation, zeros of either sign. Sine, cosine,
// exponential and logarithm against the run-time library's, to within an ulp.
#include "check.h"
#include "soft_extended.h"

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using orbit::TSoftExtended;

namespace {

// A small, fast generator; the seed makes every run the same.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : State(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (State += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
    int Between(int low, int high) { return low + int(Next() % std::uint64_t(high - low + 1)); }

private:
    std::uint64_t State;
};

long double FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    long double value = 0;
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &signExponent, 2);
    return value;
}

bool SameBits(TSoftExtended soft, long double hardware) {
    if (soft.IsNaN() || std::isnan(hardware)) {
        return soft.IsNaN() && std::isnan(hardware);
    }
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, &hardware, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&hardware) + 8, 2);
    return soft.SignificandBits() == significand && soft.SignExponentBits() == signExponent;
}

std::string Show(long double value) {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
    char text[64];
    std::snprintf(text, sizeof text, "%.21g (%04x:%016" PRIx64 ")", double(value),
                  unsigned(signExponent), significand);
    return text;
}

enum class Range { Model, Whole, ShortSignificands };

// A random finite value: in the model's range (2^-70 to 2^20), anywhere in the format
// including subnormals, or with only a few significant bits so that sums and products
// land on ties and exact results.
long double Operand(TRandom& random, Range range) {
    const std::uint16_t sign = (random.Next() & 1) != 0 ? 0x8000 : 0;
    std::uint64_t significand = random.Next() | std::uint64_t(1) << 63;
    int biased = 16383 + random.Between(-70, 20);
    if (range == Range::Whole) {
        biased = random.Between(0, 0x7ffe);
        if (biased == 0) {
            significand &= ~(std::uint64_t(1) << 63); // subnormal
        }
    } else if (range == Range::ShortSignificands) {
        significand &= ~std::uint64_t(0) << random.Between(31, 62);
    }
    return FromBits(sign | std::uint16_t(biased), significand);
}

// The hard cases of a sum: the second operand half an ulp of the first (a tie), a carry out
// of an all-ones significand, a near-cancellation, zeros.
std::vector<std::pair<long double, long double>> HardPairs(TRandom& random) {
    std::vector<std::pair<long double, long double>> pairs;
    const long double edgeValues[] = {0.0L,      -0.0L,     1.0L,          -1.0L,
                                      LDBL_MIN,  -LDBL_MIN, LDBL_TRUE_MIN, LDBL_MAX,
                                      -LDBL_MAX, 0.5L,      3.0L};
    for (long double a : edgeValues) {
        for (long double b : edgeValues) {
            pairs.push_back({a, b});
        }
    }
    for (int i = 0; i < 200000; ++i) {
        long double a = Operand(random, i % 5 == 0 ? Range::Whole : Range::Model);
        if (i % 7 == 0) {
            a = std::copysign(
                FromBits(std::uint16_t(16383 + random.Between(-70, 20)), ~std::uint64_t(0)), a);
        }
        int exponent = 0;
        std::frexp(a, &exponent);
        const long double ulp = std::ldexp(1.0L, exponent - 64);
        const int odd = 2 * random.Between(0, 3) + 1;
        pairs.push_back({a, ulp / 2});
        pairs.push_back({a, -ulp / 2});
        pairs.push_back({a, odd * ulp / 4});
        pairs.push_back({a, -a + random.Between(-8, 8) * ulp});
        pairs.push_back({a, -a});
        pairs.push_back({a, std::nextafter(a, 0.0L)});
    }
    return pairs;
}

} // namespace

using TBinary = std::function<long double(long double, long double)>;
using TSoftBinary = std::function<TSoftExtended(TSoftExtended, TSoftExtended)>;

TEST_CASE(BinaryOperations) {
    struct TRow {
        const char* Name;
        TBinary Hardware;
        TSoftBinary Soft;
    };
    // Comparisons as a value: the six results as bits of a small integer.
    auto hardwareCompare = [](long double a, long double b) {
        return (long double)((a < b) | (a <= b) << 1 | (a > b) << 2 | (a >= b) << 3 |
                             (a == b) << 4 | (a != b) << 5);
    };
    auto softCompare = [](TSoftExtended a, TSoftExtended b) {
        return TSoftExtended((a < b) | (a <= b) << 1 | (a > b) << 2 | (a >= b) << 3 |
                             (a == b) << 4 | (a != b) << 5);
    };
    const TRow rows[] = {
        {"+", std::plus<long double>(), [](TSoftExtended a, TSoftExtended b) { return a + b; }},
        {"-", std::minus<long double>(), [](TSoftExtended a, TSoftExtended b) { return a - b; }},
        {"*", std::multiplies<long double>(),
         [](TSoftExtended a, TSoftExtended b) { return a * b; }},
        {"/", std::divides<long double>(), [](TSoftExtended a, TSoftExtended b) { return a / b; }},
        {"comparisons", hardwareCompare, softCompare},
    };
    check::ForEachRow(rows, [](const TRow& row) {
        TRandom random(20240614);
        auto same = [&](long double a, long double b) {
            const long double expected = row.Hardware(a, b);
            const TSoftExtended actual = row.Soft(a, b);
            REQUIRE_MSG(SameBits(actual, expected), Show(a) << " and " << Show(b) << ": "
                                                            << Show(expected) << " expected, "
                                                            << Show(actual) << " computed");
        };
        for (const Range range : {Range::Model, Range::Whole, Range::ShortSignificands}) {
            for (int i = 0; i < 1000000; ++i) {
                same(Operand(random, range), Operand(random, range));
            }
        }
        for (const auto& [a, b] : HardPairs(random)) {
            same(a, b);
            same(b, a);
        }
        // Infinities and NaNs go where the x87 sends them.
        const long double infinity = HUGE_VALL;
        for (long double a : {infinity, -infinity, 0.0L, 2.0L, std::nanl("")}) {
            for (long double b : {infinity, -infinity, 0.0L, -0.0L, -2.0L}) {
                same(a, b);
                same(b, a);
            }
        }
    });
}

// Quotients are remembered, a few at a time: asked again, in any order and among pairs that
// share an operand or a significand, or differ only in a sign, each must still be its own
// pair's quotient.
TEST_CASE(QuotientsAskedAgain) {
    TRandom random(23);
    constexpr int Batch = 40;
    long double a[Batch];
    long double b[Batch];
    for (int i = 0; i < Batch; ++i) {
        a[i] = Operand(random, Range::Model);
        // Every fourth divisor repeats an earlier one (the first has none before it).
        b[i] = i > 0 && i % 4 == 0 ? b[i / 2] : Operand(random, Range::Model);
    }
    for (int ask = 0; ask < 200000; ++ask) {
        const int i = random.Between(0, ask < 1000 ? 3 : Batch - 1);
        const int j = random.Between(0, ask < 1000 ? 3 : Batch - 1);
        const long double scaled = std::ldexp(a[i], random.Between(-2, 2));
        const long double dividend = (random.Next() & 1) != 0 ? scaled : -scaled;
        const long double divisor = (random.Next() & 3) == 0 ? a[j] : b[j];
        const TSoftExtended quotient = TSoftExtended(dividend) / TSoftExtended(divisor);
        REQUIRE_MSG(SameBits(quotient, dividend / divisor), Show(dividend)
                                                                << " / " << Show(divisor));
    }
}

TEST_CASE(SquareRoot) {
    TRandom random(7);
    auto same = [&](long double a) {
        const long double expected = std::sqrt(a);
        const TSoftExtended actual = orbit::SoftSqrt(a);
        REQUIRE_MSG(SameBits(actual, expected), Show(a));
    };
    for (int i = 0; i < 1000000; ++i) {
        same(std::fabs(Operand(random, i % 3 == 0 ? Range::Whole : Range::Model)));
        // Squares of short numbers are exact; a bit either side of one is nearly so.
        const long double root = Operand(random, Range::ShortSignificands);
        same(root * root);
        same(std::nextafter(root * root, 0.0L));
        same(std::nextafter(root * root, HUGE_VALL));
    }
    for (long double a : {0.0L, -0.0L, -1.0L, HUGE_VALL, LDBL_TRUE_MIN, LDBL_MAX, 1.0L, 2.0L}) {
        same(a);
    }
}

TEST_CASE(Conversions) {
    TRandom random(11);
    for (int i = 0; i < 1000000; ++i) {
        // To double: random values, values on a tie of the 53-bit rounding, and the whole
        // range, where the double overflows or becomes subnormal.
        long double a = Operand(random, i % 2 == 0 ? Range::Whole : Range::Model);
        if (i % 3 == 0) {
            std::uint64_t significand = 0;
            std::memcpy(&significand, &a, 8);
            significand = (significand & ~std::uint64_t(0x7ff)) | 0x400;
            std::memcpy(&a, &significand, 8);
        }
        if (i % 5 == 0) {
            a = std::ldexp(a, -16000 + random.Between(0, 15000)) * 1e-3L;
        }
        const double expected = static_cast<double>(a);
        const double actual = static_cast<double>(TSoftExtended(a));
        REQUIRE_MSG(std::memcmp(&expected, &actual, sizeof expected) == 0, Show(a));

        // From double, from every bit pattern; from integers of both widths.
        const std::uint64_t bits = random.Next();
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        REQUIRE_MSG(SameBits(TSoftExtended(d), static_cast<long double>(d)), Show(d));
        const auto wide = static_cast<std::int64_t>(random.Next() >> random.Between(0, 63));
        REQUIRE(SameBits(TSoftExtended(wide), static_cast<long double>(wide)));
        REQUIRE(SameBits(TSoftExtended(-wide), static_cast<long double>(-wide)));
        const auto narrow = static_cast<int>(random.Next());
        REQUIRE(SameBits(TSoftExtended(narrow), static_cast<long double>(narrow)));
    }
    for (double d : {0.0, -0.0, 1.0, HUGE_VAL, -HUGE_VAL, 4.9e-324, 2.2250738585072014e-308}) {
        CHECK(SameBits(TSoftExtended(d), static_cast<long double>(d)));
        // Exactly back: every double is an extended value.
        CHECK_EQ(static_cast<double>(TSoftExtended(d)), d);
    }
    CHECK(SameBits(TSoftExtended(INT64_MIN), static_cast<long double>(INT64_MIN)));
    CHECK(std::isnan(static_cast<double>(TSoftExtended(std::nan("")))));
    // Back to long double is the identity on this format.
    const long double a = Operand(random, Range::Whole);
    const long double back = TSoftExtended(a);
    CHECK(SameBits(TSoftExtended(back), a));
}

TEST_CASE(RoundingToInteger) {
    TRandom random(13);
    auto same = [&](long double a) {
        REQUIRE_MSG(TSoftExtended(a).RoundToLong() == std::lrint(a), Show(a));
    };
    for (int i = 0; i < 1000000; ++i) {
        const long double whole = static_cast<long double>(static_cast<int>(random.Next()));
        same(whole + 0.5L); // halves go to the even neighbour
        same(whole - 0.5L);
        same(std::nextafter(whole + 0.5L, 0.0L));
        same(Operand(random, Range::Model));
        same(std::ldexp(Operand(random, Range::Model), random.Between(0, 50)));
    }
    for (long double a : {0.0L, -0.0L, 0.49999999999999999997L, -0.5L, 1.5L, 2.5L, 9.2e18L,
                          -9.3e18L, 1e30L, HUGE_VALL}) {
        same(a);
    }
}

TEST_CASE(ConstantsAreTheHardwareLiterals) {
    // Literals are converted at compile time; the sums and products of the model's
    // constants are formed there too.
    constexpr TSoftExtended pi = 3.14159265358979323846264338327950288L;
    constexpr TSoftExtended fourPi = 4 * pi;
    constexpr TSoftExtended step = 0.0157079632679489661923132169163975144L;
    static_assert(fourPi > 12.566 && fourPi < 12.567);
    CHECK(SameBits(pi, 3.14159265358979323846264338327950288L));
    CHECK(SameBits(fourPi, 4 * 3.14159265358979323846264338327950288L));
    TSoftExtended sum = 0;
    long double hardwareSum = 0;
    for (int tick = 0; tick < 801; ++tick) {
        sum = sum + step;
        hardwareSum = hardwareSum + 0.0157079632679489661923132169163975144L;
        REQUIRE_MSG(SameBits(sum, hardwareSum), "tick " << tick);
    }
}

// The word arithmetic that WebAssembly computes with, here against the compiler's 128-bit
// arithmetic: the product from halves and the long division by halves, over the words where a
// carry or a correction of the quotient's digits goes wrong first, and seeded random words.
TEST_CASE(WordArithmeticByHalves) {
    using orbit::TUInt128;
    using namespace orbit::soft_detail;
    const std::uint64_t edges[] = {
        0, 1, 2, 0xffffffff, 0x100000000, 0x1ffffffff, 0x8000000080000000, 0xffffffff00000000,
        0xfffffffe00000001, IntegerBit, IntegerBit | 1, IntegerBit | 0xffffffff, ~std::uint64_t(0) - 1,
        ~std::uint64_t(0),
    };
    auto multiply = [](std::uint64_t a, std::uint64_t b) {
        REQUIRE_MSG(Join(MultiplyWordsInHalves(a, b)) == TUInt128(a) * b,
                    std::hex << a << " * " << b);
    };
    // The divisor with its top bit set and high below it, as the type divides.
    auto divide = [](std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
        divisor |= IntegerBit;
        high %= divisor;
        const TUInt128 dividend = Make128(high, low);
        const TQuotient result = DivideWordsInHalves(high, low, divisor);
        REQUIRE_MSG(result.Quotient == std::uint64_t(dividend / divisor) &&
                        result.Remainder == std::uint64_t(dividend % divisor),
                    std::hex << high << ":" << low << " / " << divisor);
    };
    for (std::uint64_t a : edges) {
        for (std::uint64_t b : edges) {
            multiply(a, b);
            for (std::uint64_t c : edges) {
                divide(a, b, c);
                divide(c - 1, b, c); // the largest quotient
            }
        }
    }
    TRandom random(23);
    auto word = [&] {
        // Now and then an edge, or a word with a long run of zeros or ones in its low half.
        const std::uint64_t value = random.Next();
        switch (random.Between(0, 3)) {
        case 0:
            return edges[random.Between(0, int(std::size(edges)) - 1)];
        case 1:
            return value & ~std::uint64_t(0xffffffff);
        case 2:
            return value | 0xffffffff;
        default:
            return value;
        }
    };
    for (int i = 0; i < 2000000; ++i) {
        multiply(word(), word());
        divide(word(), word(), word());
    }
}

using TFunction = long double (*)(long double);
using TSoftFunction = TSoftExtended (*)(TSoftExtended);

TEST_CASE(FunctionsWithinAnUlp) {
    // Arguments spread evenly between Low and High, or between 10^Low and 10^High; for sine
    // and cosine also the extended values next to the multiples of pi/2 among them.
    struct TRow {
        const char* Name;
        TFunction Library;
        TSoftFunction Soft;
        double Low;
        double High;
        bool Logarithmic;
        bool Periodic;
    };
    // Every phase and angle the model and the scene meet lies within +-16; beyond that the
    // reduction must hold as well.
    const TRow rows[] = {
        {"sin, model", sinl, orbit::SoftSin, -16.0, 16.0, false, true},
        {"cos, model", cosl, orbit::SoftCos, -16.0, 16.0, false, true},
        {"sin, large", sinl, orbit::SoftSin, -30.0, 18.0, true, true},
        {"cos, large", cosl, orbit::SoftCos, -30.0, 18.0, true, true},
        // Up to the largest exponent, where the reduction reads the last bits of 2/pi.
        {"sin, huge", sinl, orbit::SoftSin, 18.0, 4932.07, true, true},
        {"cos, huge", cosl, orbit::SoftCos, 18.0, 4932.07, true, true},
        {"exp, model", expl, orbit::SoftExp, -1.6, 0.0, false, false},
        {"exp, range", expl, orbit::SoftExp, -11350.0, 11350.0, false, false},
        {"ln, model", logl, orbit::SoftLn, 0.01, 1.0, false, false},
        {"ln, near 1", logl, orbit::SoftLn, 0.999, 1.001, false, false},
        {"ln, range", logl, orbit::SoftLn, -4900.0, 4900.0, true, false},
    };
    check::ForEachRow(rows, [](const TRow& row) {
        TRandom random(17);
        double worst = 0;
        long double worstArgument = 0;
        auto measure = [&](long double x) {
            const long double expected = row.Library(x);
            const long double actual = row.Soft(x);
            const long double magnitude = std::fabs(expected);
            const long double ulp = std::nextafter(magnitude, HUGE_VALL) - magnitude;
            const double error = double(std::fabs(actual - expected) / ulp);
            if (error > worst) {
                worst = error;
                worstArgument = x;
            }
        };
        for (int i = 0; i < 300000; ++i) {
            const long double unit = (random.Next() >> 11) * 0x1p-53L;
            const long double spread = row.Low + unit * ((long double)row.High - row.Low);
            long double x = row.Logarithmic ? std::pow(10.0L, spread) : spread;
            if (row.Logarithmic && row.Periodic && (random.Next() & 1) != 0) {
                x = -x;
            }
            measure(x);
            // Next to multiples of pi/2, where a reduction loses its digits first.
            const long double k = std::nearbyint(x / 1.57079632679489661923132169163975144L);
            if (row.Periodic && std::fabs(k) < 1e6L) {
                const long double multiple = k * 1.57079632679489661923132169163975144L;
                measure(multiple);
                measure(std::nextafter(multiple, HUGE_VALL));
                measure(std::nextafter(multiple, -HUGE_VALL));
            }
        }
        std::printf("%s: largest error %.3f ulp, at %s\n", row.Name, worst,
                    Show(worstArgument).c_str());
        CHECK_MSG(worst <= 1, Show(worstArgument));
    });
}

// Sine and cosine near a point of the grid come from a few terms of the series; they must
// round exactly as the long series does. First the arguments where the two approximations lie
// on either side of a rounding tie (found by a search with the margin taken away), then
// seeded arguments next to the grid's points and its ends: around 1/256, where the grid
// starts, around 2^-60, where it hands tiny remainders back, and next to pi/4.
TEST_CASE(GridRoundsAsTheLongSeries) {
    struct TBits {
        std::uint16_t SignExponent;
        std::uint64_t Significand;
    };
    const TBits nearTies[] = {
        {0x4002, 0x8afce48a78bb8000}, {0x4002, 0x8949e8a554e63000}, {0x4000, 0xfb0fdaa221666000},
        {0x4002, 0xbbff5681574e7000}, {0xfa6e, 0xe7f1e4d6240ed9ed}, {0x4000, 0xfb8fdaa2214ac800},
        {0x3ffe, 0xc7c3d9a79f325e25}, {0x4034, 0xa5da5d51adef3a94}, {0x5d50, 0xe0bce3353b34dc51},
        {0x3ffe, 0xcba01831f213ad99}, {0x4002, 0x89ba87ae5ec1d800}, {0xbffe, 0xc6df9e6b326a2b0e},
        {0x4002, 0xbdc3268717fcc800}, {0x4000, 0xfbac091115def6f0}, {0xc001, 0xe24ae6053cb3fb3f},
        {0x4002, 0x8a4be3f9990ec800}, {0xbffe, 0xcbaf5ab10e4af9f9}, {0xbffe, 0xbdf6bfdf15853afc},
    };
    auto agree = [](long double x) {
        const orbit::TSoftSinCos series = orbit::soft_detail::SinCosByLongSeries(x);
        const orbit::TSoftSinCos both = orbit::SoftSinCos(x);
        REQUIRE_MSG(SameBits(both.Sin, series.Sin) && SameBits(both.Cos, series.Cos), Show(x));
        // Asked for one at a time, from an argument the memory has not seen.
        const long double y = -x;
        REQUIRE_MSG(SameBits(orbit::SoftCos(y), series.Cos), Show(y));
        REQUIRE_MSG(SameBits(orbit::SoftSin(y), -series.Sin), Show(y));
    };
    for (const TBits& bits : nearTies) {
        agree(FromBits(bits.SignExponent, bits.Significand));
    }
    TRandom random(29);
    constexpr long double HalfPi = 1.57079632679489661923132169163975144L;
    for (int i = 0; i < 400000; ++i) {
        const long double k = random.Between(0, 40);
        const long double j = random.Between(0, 101);
        const long double offset =
            std::ldexp((long double)(random.Next() >> 11), -53 - random.Between(8, 70));
        const long double sign = (random.Next() & 1) != 0 ? 1 : -1;
        agree(k * HalfPi + sign * (j / 128 + offset));
        agree(std::ldexp(1.0L + offset, random.Between(-62, -58)));
        agree(1.0L / 256 + sign * offset);
        agree(Operand(random, Range::Model));
    }
}

// Sine and cosine computed together, each alone, and given again from the few results the
// type remembers must all agree. A batch is far longer than that memory, so each pass through
// it in order computes every value afresh; then a few of its arguments are asked for again in
// random order and kind, as the model's tick asks, so that results come from memory, whole or
// half, and are given up and computed again.
TEST_CASE(SineAndCosineTogetherAndApart) {
    TRandom random(19);
    constexpr int Batch = 64;
    for (int round = 0; round < 1500; ++round) {
        long double x[Batch];
        orbit::TSoftSinCos both[Batch];
        for (int i = 0; i < Batch; ++i) {
            x[i] = Operand(random, Range::Model);
            both[i] = orbit::SoftSinCos(x[i]);
        }
        for (int i = 0; i < Batch; ++i) {
            REQUIRE_MSG(SameBits(both[i].Sin, orbit::SoftSin(x[i])), Show(x[i]));
        }
        for (int i = 0; i < Batch; ++i) {
            REQUIRE_MSG(SameBits(both[i].Cos, orbit::SoftCos(x[i])), Show(x[i]));
        }
        for (int ask = 0; ask < 100; ++ask) {
            const int i = random.Between(0, 11);
            switch (random.Between(0, 3)) {
            case 0:
                REQUIRE_MSG(SameBits(orbit::SoftSin(x[i]), both[i].Sin), Show(x[i]));
                break;
            case 3:
                // The same significand with the other sign is another argument.
                REQUIRE_MSG(SameBits(orbit::SoftSin(-x[i]), -both[i].Sin), Show(x[i]));
                break;
            case 1:
                REQUIRE_MSG(SameBits(orbit::SoftCos(x[i]), both[i].Cos), Show(x[i]));
                break;
            default: {
                const orbit::TSoftSinCos again = orbit::SoftSinCos(x[i]);
                REQUIRE_MSG(SameBits(again.Sin, both[i].Sin) && SameBits(again.Cos, both[i].Cos),
                            Show(x[i]));
            }
            }
        }
    }
    // The exact cases: sine keeps the sign of a zero, cosine of zero is one.
    CHECK(SameBits(orbit::SoftSin(-0.0L), -0.0L));
    CHECK(SameBits(orbit::SoftCos(-0.0L), 1.0L));
    CHECK(SameBits(orbit::SoftExp(0.0L), 1.0L));
    CHECK(SameBits(orbit::SoftLn(1.0L), 0.0L));
    CHECK(SameBits(orbit::SoftSin(LDBL_TRUE_MIN), LDBL_TRUE_MIN));
    CHECK(orbit::SoftSin(HUGE_VALL).IsNaN());
    CHECK(orbit::SoftLn(-1.0L).IsNaN());
    CHECK(SameBits(orbit::SoftLn(0.0L), -HUGE_VALL));
}

CHECK_MAIN
