// SPDX-License-Identifier: GPL-3.0-or-later
// The x87 80-bit extended format in software: 64-bit significand with an explicit integer
// bit, 15-bit exponent, every operation rounded to nearest with ties to even, as the x87
// does in its default mode. Where long double is that very format the two agree bit for
// bit; elsewhere (WebAssembly, ARM64) this type stands in for it.
#pragma once

#include <bit>
#include <cfloat>
#include <concepts>
#include <cstdint>
#include <type_traits>

// What a function keeps between calls, once per thread. A WebAssembly build runs one thread,
// and with bulk memory its linker takes thread-local storage only from a threaded build.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define STERNPENDEL_PER_THREAD static
#else
#define STERNPENDEL_PER_THREAD thread_local
#endif

namespace orbit {

__extension__ typedef unsigned __int128 TUInt128;

class TSoftExtended;

// Sine and cosine of one argument, computed together.
struct TSoftSinCos;

namespace soft_detail {

inline constexpr int Bias = 16383;
inline constexpr int MaxBiased = 0x7fff;
inline constexpr std::uint64_t IntegerBit = std::uint64_t(1) << 63;

// std::bit_cast, which not every standard library of C++20 compilers has yet.
template <typename To, typename From> constexpr To BitCast(const From& from) {
    return __builtin_bit_cast(To, from);
}

constexpr TUInt128 Make128(std::uint64_t high, std::uint64_t low) {
    return TUInt128(high) << 64 | low;
}

constexpr std::uint64_t High(TUInt128 value) {
    return std::uint64_t(value >> 64);
}

constexpr std::uint64_t Low(TUInt128 value) {
    return std::uint64_t(value);
}

constexpr int LeadingZeros(TUInt128 value) {
    const std::uint64_t high = High(value);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(Low(value));
}

// Shifts right, folding every bit shifted out into the lowest bit, so that rounding still
// sees that something was there.
constexpr TUInt128 ShiftRightSticky(TUInt128 value, int count) {
    if (count <= 0) {
        return value;
    }
    if (count >= 128) {
        return value != 0 ? 1 : 0;
    }
    const TUInt128 lost = value << (128 - count);
    return (value >> count) | (lost != 0 ? 1 : 0);
}

// 128 bits as two words. WebAssembly has no 128-bit arithmetic: there every shift, product
// and quotient of unsigned __int128 is a call that passes its operands through memory, which
// costs more than the whole operation written out in words.
struct TWords {
    std::uint64_t High;
    std::uint64_t Low;
};

constexpr TWords Words(TUInt128 value) {
    return {High(value), Low(value)};
}

constexpr TUInt128 Join(TWords value) {
    return Make128(value.High, value.Low);
}

// The full 128-bit product of two words from four products of their halves, where the
// processor has no 64-by-64 multiplication into two words.
constexpr TWords MultiplyWordsInHalves(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xffffffff;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xffffffff;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    // One whole product and two 32-bit halves stay below 2^64: (2^32 - 1)^2 + 2 (2^32 - 1).
    const std::uint64_t middle = lowHigh + (lowLow >> 32) + (highLow & 0xffffffff);
    return {aHigh * bHigh + (highLow >> 32) + (middle >> 32), middle << 32 | (lowLow & 0xffffffff)};
}

// The full 128-bit product of two words.
constexpr TWords MultiplyWords(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
    return Words(TUInt128(a) * b);
#else
    return MultiplyWordsInHalves(a, b);
#endif
}

constexpr TWords AddWords(TWords a, TWords b) {
    const std::uint64_t low = a.Low + b.Low;
    return {a.High + b.High + (low < a.Low ? 1 : 0), low};
}

constexpr TWords SubtractWords(TWords a, TWords b) {
    return {a.High - b.High - (a.Low < b.Low ? 1 : 0), a.Low - b.Low};
}

constexpr bool LessWords(TWords a, TWords b) {
    return a.High < b.High || (a.High == b.High && a.Low < b.Low);
}

constexpr bool IsZeroWords(TWords value) {
    return (value.High | value.Low) == 0;
}

constexpr int LeadingZerosWords(TWords value) {
    return value.High != 0 ? std::countl_zero(value.High) : 64 + std::countl_zero(value.Low);
}

// Shifts for counts from 0 to 127.
constexpr TWords ShiftLeftWords(TWords value, int count) {
    if (count == 0) {
        return value;
    }
    if (count >= 64) {
        return {value.Low << (count - 64), 0};
    }
    return {value.High << count | value.Low >> (64 - count), value.Low << count};
}

constexpr TWords ShiftRightWords(TWords value, int count) {
    if (count == 0) {
        return value;
    }
    if (count >= 64) {
        return {0, value.High >> (count - 64)};
    }
    return {value.High >> count, value.Low >> count | value.High << (64 - count)};
}

// ShiftRightSticky in words.
constexpr TWords ShiftRightStickyWords(TWords value, int count) {
    if (count <= 0) {
        return value;
    }
    if (count >= 128) {
        return {0, IsZeroWords(value) ? 0u : 1u};
    }
    const TWords lost = ShiftLeftWords(value, 128 - count);
    TWords kept = ShiftRightWords(value, count);
    kept.Low |= IsZeroWords(lost) ? 0 : 1;
    return kept;
}

// The quotient and remainder of high:low by a divisor with its top bit set, for high below
// the divisor so that the quotient has 64 bits: by two 64-by-32 steps of long division
// (Knuth's algorithm D), where the processor has no 128-by-64 division of its own.
struct TQuotient {
    std::uint64_t Quotient;
    std::uint64_t Remainder;
};

[[gnu::always_inline]] constexpr TQuotient
DivideWordsInHalves(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    constexpr std::uint64_t Base = std::uint64_t(1) << 32;
    const std::uint64_t divisorHigh = divisor >> 32;
    const std::uint64_t divisorLow = divisor & 0xffffffff;
    const std::uint64_t lowHigh = low >> 32;
    const std::uint64_t lowLow = low & 0xffffffff;
    // One 32-bit digit of the quotient from a 96-bit partial dividend top:next, top below
    // divisor * 2^32; the estimate from the divisor's top half is at most two too large.
    auto digit = [&](std::uint64_t top, std::uint64_t next) {
        std::uint64_t q = top / divisorHigh;
        std::uint64_t rest = top - q * divisorHigh;
        while (q >= Base || q * divisorLow > (rest << 32 | next)) {
            --q;
            rest += divisorHigh;
            if (rest >= Base) {
                break;
            }
        }
        return q;
    };
    const std::uint64_t q1 = digit(high, lowHigh);
    const std::uint64_t middle = (high << 32 | lowHigh) - q1 * divisor;
    const std::uint64_t q0 = digit(middle, lowLow);
    return {q1 << 32 | q0, (middle << 32 | lowLow) - q0 * divisor};
}

[[gnu::always_inline]] constexpr TQuotient DivideWords(std::uint64_t high, std::uint64_t low,
                                                       std::uint64_t divisor) {
#if defined(__x86_64__)
    if (!std::is_constant_evaluated()) {
        std::uint64_t quotient;
        std::uint64_t remainder;
        asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor));
        return {quotient, remainder};
    }
#endif
    return DivideWordsInHalves(high, low, divisor);
}

// The quotient of two significands with their top bits set, dividend / divisor * 2^63, as
// 63 or 64 bits and a word below. One word division gives the bits; rounding needs only the
// next two and whether anything is left below them, which two steps of binary long division
// on the remainder give: the word below stands for the quotient's next 64 bits.
[[gnu::always_inline]] constexpr TWords DivideSignificands(std::uint64_t dividend,
                                                           std::uint64_t divisor) {
    const TQuotient first = DivideWords(dividend >> 1, dividend << 63, divisor);
    std::uint64_t rest = first.Remainder;
    std::uint64_t below = 0;
    for (int bit = 63; bit >= 62; --bit) {
        // rest < divisor, so 2 rest >= divisor compares without the carry out of 2 rest.
        if (rest >= divisor - rest) {
            below |= std::uint64_t(1) << bit;
            rest -= divisor - rest;
        } else {
            rest <<= 1;
        }
    }
    return {first.Quotient, below | (rest != 0 ? 1 : 0)};
}

// A finite non-zero value as sign, significand with its top bit set, and exponent:
// Significand * 2^(Exponent - 63).
struct TUnpacked {
    bool Negative;
    int Exponent;
    std::uint64_t Significand;
};

} // namespace soft_detail

class TSoftExtended {
public:
    constexpr TSoftExtended() = default;

    template <std::integral Integer> constexpr TSoftExtended(Integer value) {
        if (value == 0) {
            return;
        }
        const bool negative = value < 0;
        // The magnitude in unsigned arithmetic, so that the most negative value has one too.
        std::uint64_t magnitude = static_cast<std::uint64_t>(value);
        if (negative) {
            magnitude = ~magnitude + 1;
        }
        const int zeros = std::countl_zero(magnitude);
        Significand = magnitude << zeros;
        SignExponent = Pack(negative, soft_detail::Bias + 63 - zeros);
    }

    constexpr TSoftExtended(double value) { *this = FromDouble(value); }
    constexpr TSoftExtended(float value) : TSoftExtended(static_cast<double>(value)) {}
    constexpr TSoftExtended(long double value) { *this = FromLongDouble(value); }

    static constexpr TSoftExtended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
        TSoftExtended result;
        result.SignExponent = signExponent;
        result.Significand = significand;
        return result;
    }
    constexpr std::uint16_t SignExponentBits() const { return SignExponent; }
    constexpr std::uint64_t SignificandBits() const { return Significand; }

    explicit constexpr operator double() const {
        // A normal value that stays normal as a double, inline; the rest in a call.
        using namespace soft_detail;
        const int biased = Biased() - Bias + 1023;
        if (!IsNormal() || unsigned(biased - 1) >= unsigned(0x7fe)) {
            return ToDoubleOutsideNormal();
        }
        // 53 of the 64 bits stay, rounded on the 11 below them.
        const std::uint64_t kept = Significand >> 11;
        const std::uint64_t rest = Significand << 53;
        const std::uint64_t rounded = kept + (rest > IntegerBit - (kept & 1) ? 1 : 0);
        // The integer bit, and a carry out of it, move the exponent on by themselves.
        const std::uint64_t bits = (std::uint64_t(biased - 1) << 52) + rounded;
        const std::uint64_t sign = std::uint64_t(IsNegative() ? 1 : 0) << 63;
        if ((bits >> 52) >= 0x7ff) {
            return BitCast<double>(sign | std::uint64_t(0x7ff) << 52);
        }
        return BitCast<double>(sign | bits);
    }
    explicit constexpr operator float() const {
        // Through double rounds twice; nothing in the program converts to float.
        return static_cast<float>(static_cast<double>(*this));
    }
#if LDBL_MANT_DIG == 64
    // The same format: the conversion is exact, so it may be implicit.
    constexpr operator long double() const {
        struct TBytes {
            unsigned char Byte[sizeof(long double)];
        } bytes{};
        for (int i = 0; i < 8; ++i) {
            bytes.Byte[i] = static_cast<unsigned char>(Significand >> (8 * i));
        }
        bytes.Byte[8] = static_cast<unsigned char>(SignExponent);
        bytes.Byte[9] = static_cast<unsigned char>(SignExponent >> 8);
        return soft_detail::BitCast<long double>(bytes);
    }
#else
    explicit constexpr operator long double() const;
#endif

    constexpr bool IsNaN() const {
        return Biased() == soft_detail::MaxBiased && (Significand << 1) != 0;
    }
    constexpr bool IsInfinite() const {
        return Biased() == soft_detail::MaxBiased && (Significand << 1) == 0;
    }
    constexpr bool IsFinite() const {
        return Biased() != soft_detail::MaxBiased;
    }
    constexpr bool IsZero() const {
        return Biased() == 0 && Significand == 0;
    }
    constexpr bool IsNegative() const {
        return (SignExponent >> 15) != 0;
    }
    // Finite, not zero, not subnormal, with its integer bit set.
    constexpr bool IsNormal() const {
        return unsigned(Biased() - 1) < unsigned(soft_detail::MaxBiased - 1) &&
               (Significand & soft_detail::IntegerBit) != 0;
    }

    // The nearest integer, halves to even; outside the range of long the x87's integer
    // indefinite, as lrint gives there.
    constexpr long RoundToLong() const;

    friend constexpr TSoftExtended operator-(TSoftExtended x) {
        x.SignExponent ^= 0x8000;
        return x;
    }
    friend constexpr TSoftExtended operator+(TSoftExtended x) {
        return x;
    }
    [[gnu::always_inline]] friend constexpr TSoftExtended operator+(TSoftExtended a,
                                                                    TSoftExtended b) {
        return Add(a, b, false);
    }
    [[gnu::always_inline]] friend constexpr TSoftExtended operator-(TSoftExtended a,
                                                                    TSoftExtended b) {
        return Add(a, b, true);
    }
    [[gnu::always_inline]] friend constexpr TSoftExtended operator*(TSoftExtended a,
                                                                    TSoftExtended b) {
        return Multiply(a, b);
    }
    friend constexpr TSoftExtended operator/(TSoftExtended a, TSoftExtended b) {
        if (std::is_constant_evaluated()) {
            return Divide(a, b);
        }
        return DivideRemembered(a, b);
    }
    friend constexpr bool operator==(TSoftExtended a, TSoftExtended b) {
        return Compare(a, b) == Order::Equal;
    }
    friend constexpr bool operator!=(TSoftExtended a, TSoftExtended b) {
        return !(a == b);
    }
    friend constexpr bool operator<(TSoftExtended a, TSoftExtended b) {
        return Compare(a, b) == Order::Less;
    }
    friend constexpr bool operator>(TSoftExtended a, TSoftExtended b) {
        return Compare(a, b) == Order::Greater;
    }
    friend constexpr bool operator<=(TSoftExtended a, TSoftExtended b) {
        const Order order = Compare(a, b);
        return order == Order::Less || order == Order::Equal;
    }
    friend constexpr bool operator>=(TSoftExtended a, TSoftExtended b) {
        const Order order = Compare(a, b);
        return order == Order::Greater || order == Order::Equal;
    }

    constexpr TSoftExtended& operator+=(TSoftExtended b) {
        return *this = *this + b;
    }
    constexpr TSoftExtended& operator-=(TSoftExtended b) {
        return *this = *this - b;
    }
    constexpr TSoftExtended& operator*=(TSoftExtended b) {
        return *this = *this * b;
    }
    constexpr TSoftExtended& operator/=(TSoftExtended b) {
        return *this = *this / b;
    }

    // The value rounded from Significand128 * 2^(exponent - 127); the top bit of the
    // significand must be set. Overflow gives infinity, underflow a subnormal or zero.
    static constexpr TSoftExtended RoundPack(bool negative, int exponent, TUInt128 significand) {
        return RoundPack(negative, exponent, soft_detail::Words(significand));
    }
    [[gnu::always_inline]] static constexpr TSoftExtended
    RoundPack(bool negative, int exponent, soft_detail::TWords significand);
    // RoundPack's overflow and underflow, out of line: inlined into every operation they
    // would only lengthen the common case's code.
    [[gnu::cold, gnu::noinline]] static constexpr TSoftExtended
    RoundPackOutsideNormal(bool negative, int biased, soft_detail::TWords significand) {
        using namespace soft_detail;
        if (biased >= MaxBiased) {
            return Infinity(negative);
        }
        // Subnormal: the exponent field stays 0, which stands for the exponent of 1.
        significand = ShiftRightStickyWords(significand, 1 - biased);
        std::uint64_t high = significand.High;
        const std::uint64_t low = significand.Low;
        if (low > IntegerBit || (low == IntegerBit && (high & 1) != 0)) {
            ++high; // no carry out: the shift cleared the top bit
        }
        // A subnormal rounded up to the smallest normal value has the exponent field of 1.
        return FromBits(Pack(negative, (high & IntegerBit) != 0 ? 1 : 0), high);
    }
    // The same for any non-zero significand.
    static constexpr TSoftExtended NormalizeRoundPack(bool negative, int exponent,
                                                      TUInt128 significand) {
        return NormalizeRoundPack(negative, exponent, soft_detail::Words(significand));
    }
    [[gnu::always_inline]] static constexpr TSoftExtended
    NormalizeRoundPack(bool negative, int exponent, soft_detail::TWords significand) {
        const int zeros = soft_detail::LeadingZerosWords(significand);
        return RoundPack(negative, exponent - zeros,
                         soft_detail::ShiftLeftWords(significand, zeros));
    }
    static constexpr TSoftExtended Infinity(bool negative) {
        return FromBits(Pack(negative, soft_detail::MaxBiased), soft_detail::IntegerBit);
    }
    // The x87's default NaN ("real indefinite").
    static constexpr TSoftExtended DefaultNaN() {
        return FromBits(0xffff, soft_detail::IntegerBit | soft_detail::IntegerBit >> 1);
    }
    // A finite non-zero value, with subnormals brought to a normalized significand.
    constexpr soft_detail::TUnpacked Unpack() const {
        if (Biased() == 0) {
            const int zeros = std::countl_zero(Significand);
            return {IsNegative(), 1 - soft_detail::Bias - zeros, Significand << zeros};
        }
        return {IsNegative(), Biased() - soft_detail::Bias, Significand};
    }

private:
    enum class Order { Less, Equal, Greater, Unordered };

    static constexpr std::uint16_t Pack(bool negative, int biased) {
        return static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased);
    }
    constexpr int Biased() const {
        return SignExponent & 0x7fff;
    }

    static constexpr TSoftExtended FromDouble(double value);
    [[gnu::cold]] constexpr double ToDoubleOutsideNormal() const;
    static constexpr TSoftExtended FromLongDouble(long double value);
    static constexpr TSoftExtended QuietNaN(TSoftExtended a, TSoftExtended b);
    // The normal operands' path inlined where the operators are used; zeros, subnormals,
    // infinities and NaNs in a call of their own. WebAssembly passes every structure through
    // memory, so a call costs more there than the arithmetic of the common case.
    [[gnu::always_inline]] static constexpr TSoftExtended Add(TSoftExtended a, TSoftExtended b,
                                                              bool subtract);
    [[gnu::cold]] static constexpr TSoftExtended AddSpecial(TSoftExtended a, TSoftExtended b,
                                                            bool subtract);
    [[gnu::always_inline]] static constexpr TSoftExtended Multiply(TSoftExtended a,
                                                                   TSoftExtended b);
    [[gnu::cold]] static constexpr TSoftExtended MultiplySpecial(TSoftExtended a, TSoftExtended b);
    static constexpr TSoftExtended Divide(TSoftExtended a, TSoftExtended b);
    // Divide, with the last few quotients remembered: half the model's divisions repeat
    // tick after tick.
    static TSoftExtended DivideRemembered(TSoftExtended a, TSoftExtended b);
    static constexpr Order Compare(TSoftExtended a, TSoftExtended b);

    std::uint64_t Significand = 0;
    std::uint16_t SignExponent = 0;
};

// Mixed operands: an arithmetic operand is converted exactly (a long double of another
// format is rounded) and the operation is the extended one. These beat the built-in
// operators that the conversion to long double would otherwise offer.
template <typename T>
concept SoftOperand = std::is_arithmetic_v<T>;

// Inlined, a literal operand's conversion folds away.
#define STERNPENDEL_SOFT_MIXED(op)                                                                 \
    template <SoftOperand T>                                                                       \
    [[gnu::always_inline]] constexpr auto operator op(TSoftExtended a, T b) {                      \
        return a op TSoftExtended(b);                                                              \
    }                                                                                              \
    template <SoftOperand T>                                                                       \
    [[gnu::always_inline]] constexpr auto operator op(T a, TSoftExtended b) {                      \
        return TSoftExtended(a) op b;                                                              \
    }
STERNPENDEL_SOFT_MIXED(+)
STERNPENDEL_SOFT_MIXED(-)
STERNPENDEL_SOFT_MIXED(*)
STERNPENDEL_SOFT_MIXED(/)
STERNPENDEL_SOFT_MIXED(==)
STERNPENDEL_SOFT_MIXED(!=)
STERNPENDEL_SOFT_MIXED(<)
STERNPENDEL_SOFT_MIXED(>)
STERNPENDEL_SOFT_MIXED(<=)
STERNPENDEL_SOFT_MIXED(>=)
#undef STERNPENDEL_SOFT_MIXED

struct TSoftSinCos {
    TSoftExtended Sin;
    TSoftExtended Cos;
};

// Correctly rounded square root; sine, cosine, exponential and natural logarithm to within
// an ulp (the argument reduction of sine and cosine is exact for every finite argument).
TSoftExtended SoftSqrt(TSoftExtended x);
TSoftSinCos SoftSinCos(TSoftExtended x);
TSoftExtended SoftSin(TSoftExtended x);
TSoftExtended SoftCos(TSoftExtended x);
TSoftExtended SoftExp(TSoftExtended x);
TSoftExtended SoftLn(TSoftExtended x);

namespace soft_detail {
// Sine and cosine from the long series alone, without the grid and the memory: what every
// result of SoftSinCos must equal bit for bit.
TSoftSinCos SinCosByLongSeries(TSoftExtended x);
} // namespace soft_detail

// ---- Implementation ------------------------------------------------------------------------

constexpr TSoftExtended TSoftExtended::RoundPack(bool negative, int exponent,
                                                 soft_detail::TWords significand) {
    using namespace soft_detail;
    const int biased = exponent + Bias;
    if (unsigned(biased - 1) >= unsigned(MaxBiased - 1)) {
        return RoundPackOutsideNormal(negative, biased, significand);
    }
    std::uint64_t high = significand.High;
    const std::uint64_t low = significand.Low;
    if (low > IntegerBit || (low == IntegerBit && (high & 1) != 0)) {
        ++high;
        if (high == 0) {
            // The carry ran out of the significand.
            return biased + 1 >= MaxBiased ? Infinity(negative)
                                           : FromBits(Pack(negative, biased + 1), IntegerBit);
        }
    }
    return FromBits(Pack(negative, biased), high);
}

constexpr TSoftExtended TSoftExtended::FromDouble(double value) {
    using namespace soft_detail;
    const std::uint64_t bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = int(bits >> 52) & 0x7ff;
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    if (biased == 0x7ff) {
        // Infinity, or a NaN with its payload, made quiet as the x87 loads it.
        return FromBits(Pack(negative, MaxBiased),
                        IntegerBit | fraction << 11 | (fraction != 0 ? IntegerBit >> 1 : 0));
    }
    if (biased == 0) {
        if (fraction == 0) {
            return FromBits(Pack(negative, 0), 0);
        }
        const int zeros = std::countl_zero(fraction);
        return FromBits(Pack(negative, Bias - 1011 - zeros), fraction << zeros);
    }
    return FromBits(Pack(negative, biased - 1023 + Bias), IntegerBit | fraction << 11);
}

constexpr TSoftExtended TSoftExtended::FromLongDouble(long double value) {
    using namespace soft_detail;
#if LDBL_MANT_DIG == 64
    struct TBytes {
        unsigned char Byte[sizeof(long double)];
    };
    const TBytes bytes = BitCast<TBytes>(value);
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) {
        significand = significand << 8 | bytes.Byte[i];
    }
    return FromBits(static_cast<std::uint16_t>(bytes.Byte[9] << 8 | bytes.Byte[8]), significand);
#elif LDBL_MANT_DIG == 113
    // binary128: the same exponent, a 112-bit fraction to round to 63 bits.
    const TUInt128 bits = BitCast<TUInt128>(value);
    const bool negative = (bits >> 127) != 0;
    const int biased = int(bits >> 112) & 0x7fff;
    const TUInt128 fraction = bits & ((TUInt128(1) << 112) - 1);
    if (biased == MaxBiased) {
        return FromBits(Pack(negative, MaxBiased),
                        IntegerBit | High(fraction << 15) | (fraction != 0 ? IntegerBit >> 1 : 0));
    }
    if (biased == 0) {
        if (fraction == 0) {
            return FromBits(Pack(negative, 0), 0);
        }
        return NormalizeRoundPack(negative, 1 - Bias - 112 + 127, fraction);
    }
    return RoundPack(negative, biased - Bias, (TUInt128(1) << 127) | fraction << 15);
#elif LDBL_MANT_DIG == 53
    return FromDouble(static_cast<double>(value));
#else
#error "unknown long double format"
#endif
}

#if LDBL_MANT_DIG != 64
constexpr TSoftExtended::operator long double() const {
    using namespace soft_detail;
#if LDBL_MANT_DIG == 113
    // Exact: binary128 holds every extended value.
    const TUInt128 sign = TUInt128(IsNegative() ? 1 : 0) << 127;
    if (IsZero()) {
        return BitCast<long double>(sign);
    }
    if (!IsFinite()) {
        const TUInt128 fraction = TUInt128(Significand & ~IntegerBit) << 49;
        return BitCast<long double>(sign | TUInt128(MaxBiased) << 112 | fraction);
    }
    if (Biased() == 0) {
        // Both formats have the same smallest normal exponent, so a subnormal stays one, with
        // its significand as the fraction; a pseudo-denormal's integer bit lands in the
        // exponent and makes it the smallest normal, which is its value.
        return BitCast<long double>(sign | TUInt128(Significand) << 49);
    }
    const TUnpacked u = Unpack();
    const TUInt128 fraction = TUInt128(u.Significand & ~IntegerBit) << 49;
    return BitCast<long double>(sign | TUInt128(u.Exponent + Bias) << 112 | fraction);
#else
    return static_cast<double>(*this);
#endif
}
#endif

constexpr double TSoftExtended::ToDoubleOutsideNormal() const {
    using namespace soft_detail;
    const std::uint64_t sign = std::uint64_t(IsNegative() ? 1 : 0) << 63;
    if (!IsFinite()) {
        // A NaN keeps the top of its payload and is made quiet.
        std::uint64_t fraction = (Significand & ~IntegerBit) >> 11;
        if (IsNaN()) {
            fraction |= std::uint64_t(1) << 51;
        }
        return BitCast<double>(sign | std::uint64_t(0x7ff) << 52 | fraction);
    }
    if (IsZero()) {
        return BitCast<double>(sign);
    }
    const TUnpacked u = Unpack();
    int biased = u.Exponent + 1023;
    if (biased >= 0x7ff) {
        return BitCast<double>(sign | std::uint64_t(0x7ff) << 52);
    }
    // 53 of the 64 bits stay; a subnormal keeps fewer.
    const int shift = 11 + (biased < 1 ? 1 - biased : 0);
    const TWords wide = ShiftRightStickyWords({u.Significand, 0}, shift);
    std::uint64_t kept = wide.High;
    const std::uint64_t rest = wide.Low;
    if (rest > IntegerBit || (rest == IntegerBit && (kept & 1) != 0)) {
        ++kept; // a carry into bit 53 moves the exponent on by itself
    }
    if (biased < 1) {
        return BitCast<double>(sign | kept);
    }
    const std::uint64_t bits = (std::uint64_t(biased - 1) << 52) + kept;
    if ((bits >> 52) >= 0x7ff) {
        return BitCast<double>(sign | std::uint64_t(0x7ff) << 52);
    }
    return BitCast<double>(sign | bits);
}

constexpr long TSoftExtended::RoundToLong() const {
    using namespace soft_detail;
    constexpr long Indefinite = static_cast<long>(std::uint64_t(1) << (8 * sizeof(long) - 1));
    if (!IsFinite()) {
        return Indefinite;
    }
    if (IsZero()) {
        return 0;
    }
    const TUnpacked u = Unpack();
    if (u.Exponent < -1) {
        return 0; // below one half
    }
    if (u.Exponent >= 63) {
        return Indefinite;
    }
    const TWords fixed = ShiftRightWords({u.Significand, 0}, 63 - u.Exponent);
    std::uint64_t whole = fixed.High;
    const std::uint64_t fraction = fixed.Low;
    if (fraction > IntegerBit || (fraction == IntegerBit && (whole & 1) != 0)) {
        ++whole;
    }
    constexpr std::uint64_t Limit = std::uint64_t(1) << (8 * sizeof(long) - 1);
    if (whole > Limit || (whole == Limit && !u.Negative)) {
        return Indefinite;
    }
    return u.Negative ? static_cast<long>(~whole + 1) : static_cast<long>(whole);
}

constexpr TSoftExtended TSoftExtended::QuietNaN(TSoftExtended a, TSoftExtended b) {
    // Of two NaNs the x87 returns the one with the larger significand, made quiet.
    const std::uint64_t Quiet = soft_detail::IntegerBit >> 1;
    TSoftExtended chosen = a;
    if (!a.IsNaN() || (b.IsNaN() && (b.Significand | Quiet) > (a.Significand | Quiet))) {
        chosen = b;
    }
    chosen.Significand |= Quiet;
    return chosen;
}

constexpr TSoftExtended TSoftExtended::Add(TSoftExtended a, TSoftExtended b, bool subtract) {
    using namespace soft_detail;
    if (a.IsNormal() && b.IsNormal()) {
        // The common case without the special values' tests and with the alignment written
        // out: the same sum as below.
        const bool bNegative = b.IsNegative() != subtract;
        TSoftExtended x = a;
        TSoftExtended y = b;
        bool xNegative = a.IsNegative();
        bool yNegative = bNegative;
        if (b.Biased() > a.Biased() ||
            (b.Biased() == a.Biased() && b.Significand > a.Significand)) {
            x = b;
            y = a;
            xNegative = bNegative;
            yNegative = a.IsNegative();
        }
        const int distance = x.Biased() - y.Biased();
        const int exponent = x.Biased() - Bias + 1;
        const TWords larger{x.Significand >> 1, x.Significand << 63};
        // The smaller significand times 2^(63 - distance), its lost bits folded into the last.
        TWords smaller{0, 1};
        if (distance == 0) {
            smaller = {y.Significand >> 1, y.Significand << 63};
        } else if (distance < 63) {
            smaller = {y.Significand >> (distance + 1), y.Significand << (63 - distance)};
        } else if (distance == 63) {
            smaller = {0, y.Significand};
        } else if (distance < 127) {
            const int shift = distance - 63;
            smaller = {0, y.Significand >> shift | ((y.Significand << (64 - shift)) != 0 ? 1 : 0)};
        }
        if (xNegative == yNegative) {
            const TWords sum = AddWords(larger, smaller);
            if ((sum.High >> 63) != 0) {
                return RoundPack(xNegative, exponent, sum);
            }
            return RoundPack(xNegative, exponent - 1, ShiftLeftWords(sum, 1));
        }
        const TWords difference = SubtractWords(larger, smaller);
        if (IsZeroWords(difference)) {
            return TSoftExtended();
        }
        return NormalizeRoundPack(xNegative, exponent, difference);
    }
    return AddSpecial(a, b, subtract);
}

constexpr TSoftExtended TSoftExtended::AddSpecial(TSoftExtended a, TSoftExtended b, bool subtract) {
    using namespace soft_detail;
    if (a.IsNaN() || b.IsNaN()) {
        return QuietNaN(a, b);
    }
    if (subtract) {
        b = -b;
    }
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsInfinite() && b.IsInfinite() && a.IsNegative() != b.IsNegative()) {
            return DefaultNaN();
        }
        return a.IsInfinite() ? a : b;
    }
    if (b.IsZero()) {
        if (a.IsZero()) {
            return FromBits(Pack(a.IsNegative() && b.IsNegative(), 0), 0);
        }
        return a;
    }
    if (a.IsZero()) {
        return b;
    }
    TUnpacked x = a.Unpack();
    TUnpacked y = b.Unpack();
    if (y.Exponent > x.Exponent || (y.Exponent == x.Exponent && y.Significand > x.Significand)) {
        const TUnpacked t = x;
        x = y;
        y = t;
    }
    // One bit of headroom above the larger significand takes the carry of a sum.
    const TWords larger{x.Significand >> 1, x.Significand << 63};
    const TWords smaller =
        ShiftRightStickyWords({y.Significand >> 1, y.Significand << 63}, x.Exponent - y.Exponent);
    if (x.Negative == y.Negative) {
        return NormalizeRoundPack(x.Negative, x.Exponent + 1, AddWords(larger, smaller));
    }
    const TWords difference = SubtractWords(larger, smaller);
    if (IsZeroWords(difference)) {
        return TSoftExtended(); // an exact cancellation gives +0 when rounding to nearest
    }
    return NormalizeRoundPack(x.Negative, x.Exponent + 1, difference);
}

constexpr TSoftExtended TSoftExtended::Multiply(TSoftExtended a, TSoftExtended b) {
    using namespace soft_detail;
    if (a.IsNormal() && b.IsNormal()) {
        // The product of two significands with their top bits set has its own top bit at
        // 127 or 126.
        const bool negative = a.IsNegative() != b.IsNegative();
        const int exponent = a.Biased() + b.Biased() - 2 * Bias + 1;
        const TWords product = MultiplyWords(a.Significand, b.Significand);
        if ((product.High >> 63) != 0) {
            return RoundPack(negative, exponent, product);
        }
        return RoundPack(negative, exponent - 1, ShiftLeftWords(product, 1));
    }
    return MultiplySpecial(a, b);
}

constexpr TSoftExtended TSoftExtended::MultiplySpecial(TSoftExtended a, TSoftExtended b) {
    using namespace soft_detail;
    if (a.IsNaN() || b.IsNaN()) {
        return QuietNaN(a, b);
    }
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsZero() || b.IsZero()) {
            return DefaultNaN();
        }
        return Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) {
        return FromBits(Pack(negative, 0), 0);
    }
    const TUnpacked x = a.Unpack();
    const TUnpacked y = b.Unpack();
    return NormalizeRoundPack(negative, x.Exponent + y.Exponent + 1,
                              MultiplyWords(x.Significand, y.Significand));
}

constexpr TSoftExtended TSoftExtended::Divide(TSoftExtended a, TSoftExtended b) {
    using namespace soft_detail;
    if (a.IsNormal() && b.IsNormal()) {
        // The common case without the special values' tests: the quotient of two
        // significands with their top bits set has its own top bit at 63 or 62.
        const bool negative = a.IsNegative() != b.IsNegative();
        const int exponent = a.Biased() - b.Biased();
        const TWords quotient = DivideSignificands(a.Significand, b.Significand);
        if ((quotient.High >> 63) != 0) {
            return RoundPack(negative, exponent, quotient);
        }
        return RoundPack(negative, exponent - 1, ShiftLeftWords(quotient, 1));
    }
    if (a.IsNaN() || b.IsNaN()) {
        return QuietNaN(a, b);
    }
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsInfinite()) {
        return b.IsInfinite() ? DefaultNaN() : Infinity(negative);
    }
    if (b.IsInfinite()) {
        return FromBits(Pack(negative, 0), 0);
    }
    if (b.IsZero()) {
        return a.IsZero() ? DefaultNaN() : Infinity(negative);
    }
    if (a.IsZero()) {
        return FromBits(Pack(negative, 0), 0);
    }
    const TUnpacked x = a.Unpack();
    const TUnpacked y = b.Unpack();
    return NormalizeRoundPack(negative, x.Exponent - y.Exponent,
                              DivideSignificands(x.Significand, y.Significand));
}

constexpr TSoftExtended::Order TSoftExtended::Compare(TSoftExtended a, TSoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) {
        return Order::Unordered;
    }
    if (a.IsZero() && b.IsZero()) {
        return Order::Equal;
    }
    if (a.IsNegative() != b.IsNegative()) {
        return a.IsNegative() ? Order::Less : Order::Greater;
    }
    // The encoding orders magnitudes: exponent field first, then significand.
    if (a.Biased() == b.Biased() && a.Significand == b.Significand) {
        return Order::Equal;
    }
    const bool less =
        a.Biased() < b.Biased() || (a.Biased() == b.Biased() && a.Significand < b.Significand);
    return less != a.IsNegative() ? Order::Less : Order::Greater;
}

} // namespace orbit
