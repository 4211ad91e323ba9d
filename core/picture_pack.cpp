// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_pack.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core {

namespace {

// Packs a surface into digits and unpacks it again, as a palette followed by tokens. PackPicture
// replaces colours by palette indices and then, from each position, writes the token that saves
// the most digits there, without looking further ahead. UnpackPicture reads the same sequence
// through TDigitReader and gives up at the first thing that doesn't fit. Both sides keep a last
// copy distance, which must start and change alike, or the short copy tokens would point to the
// wrong pixels.
constexpr int MaxNumberDigits = 12; // 60 bits, more than any count of pixels

// The inverse of PictureDigits, built at compile time: '0' gives 0, 'A' 10, 'a' 36 and '/' 63.
// Other characters give -1.
constexpr std::array<signed char, 128> DigitValues = [] {
    std::array<signed char, 128> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < PictureDigits.size(); ++i) {
        values[std::size_t(PictureDigits[i])] = static_cast<signed char>(i);
    }
    return values;
}();
// PutDigit masks with 63 and uses the result as an index, so there must be a character for each of
// the 64 values.
static_assert(PictureDigits.size() == 64);

// The kinds of tokens, in a token's two lowest bits.
enum : int { Single = 0, Run = 1, Copy = 2, Again = 3 };
// Equal to the number of indices hashAt reads, and also part of the format: copy lengths are
// stored less this amount.
constexpr std::size_t MinCopy = 3;

// The length PutNumber will write, used to compare costs as well: 31 takes one digit, 32 two and
// 1024 three. Zero still takes one.
int NumberDigits(std::uint64_t value) {
    int digits = 1;
    while (digits < MaxNumberDigits && (value >> (5 * digits)) != 0) {
        ++digits;
    }
    return digits;
}

void PutDigit(std::string& text, unsigned value) {
    text += PictureDigits[value & 63u];
}

// For 100 the groups are 3 and 4; the first gets 32 added, so the digits are 35 and 4, written
// "Z4".
void PutNumber(std::string& text, std::uint64_t value) {
    const int digits = NumberDigits(value);
    for (int i = digits - 1; i >= 0; --i) {
        PutDigit(text, unsigned((value >> (5 * i)) & 31u) | (i > 0 ? 32u : 0u));
    }
}

// Reads digits across the pieces of a picture's text.
class TDigitReader {
public:
    explicit TDigitReader(std::span<const std::string_view> text) : Text(text) {}

    // The next digit's value, or -1 at the end of the text or at a character that is no digit.
    int Digit() {
        SkipEndedPieces();
        if (Piece == Text.size()) {
            return -1;
        }
        const auto c = static_cast<unsigned char>(Text[Piece][Position++]);
        return c < DigitValues.size() ? DigitValues[c] : -1;
    }

    // False if the text ends, a character is no digit, or the twelfth digit still announces
    // another. That limit also keeps the shifts within 64 bits.
    bool Number(std::uint64_t& value) {
        value = 0;
        for (int i = 0; i < MaxNumberDigits; ++i) {
            const int digit = Digit();
            if (digit < 0) {
                return false;
            }
            value = (value << 5) | unsigned(digit & 31);
            if ((digit & 32) == 0) {
                return true;
            }
        }
        return false;
    }

    bool AtEnd() {
        SkipEndedPieces();
        return Piece == Text.size();
    }

private:
    // A loop, not a single step, so that empty pieces are passed over too. Afterwards either
    // Position is at a readable character or Piece is past the last piece.
    void SkipEndedPieces() {
        while (Piece < Text.size() && Position == Text[Piece].size()) {
            ++Piece;
            Position = 0;
        }
    }

    std::span<const std::string_view> Text;
    std::size_t Piece = 0;
    std::size_t Position = 0;
};

} // namespace

std::string PackPicture(const TSurface& picture) {
    const std::vector<TColour>& pixels = picture.Pixels();
    const std::size_t count = pixels.size();
    // Keyed by 0xRRGGBB, as the text writes them: the same text in either order of the word.
    std::unordered_map<std::uint32_t, std::size_t> counts;
    for (TColour pixel : pixels) {
        ++counts[Hex(pixel)];
    }
    // The most frequent colours get the shortest indices; ties in colour order, so that the
    // same picture always gives the same text.
    std::vector<std::pair<std::uint32_t, std::size_t>> palette(counts.begin(), counts.end());
    std::sort(palette.begin(), palette.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::unordered_map<std::uint32_t, std::uint32_t> paletteIndex;
    std::string text;
    PutNumber(text, palette.size());
    // Each colour's index is the number of colours entered before it, which matches its place in
    // the text. PutDigit keeps the low six bits of each shift, so 0xFF0000 becomes "/m00".
    for (const auto& [colour, uses] : palette) {
        paletteIndex.emplace(colour, std::uint32_t(paletteIndex.size()));
        for (int shift = 18; shift >= 0; shift -= 6) {
            PutDigit(text, unsigned(colour >> shift));
        }
    }
    std::vector<std::uint32_t> indices(count);
    for (std::size_t i = 0; i < count; ++i) {
        indices[i] = paletteIndex[Hex(pixels[i])];
    }

    // What the pixels cost one by one, summed up to each position.
    std::vector<std::uint64_t> singles(count + 1, 0);
    // Indices 0 to 7 cost one digit, since 7 * 4 is 28; index 8 gives 32 and costs two. That is
    // why frequent colours come first.
    for (std::size_t i = 0; i < count; ++i) {
        singles[i + 1] = singles[i] + NumberDigits(std::uint64_t(indices[i]) * 4 + Single);
    }
    const auto singlesCost = [&](std::size_t from, std::size_t length) {
        return std::int64_t(singles[from + length] - singles[from]);
    };
    // Needs distance to be from 1 to at. The match may run past at into its own pixels, which the
    // unpacker reproduces.
    const auto matchLength = [&](std::size_t at, std::size_t distance) {
        std::size_t length = 0;
        while (at + length < count && indices[at + length] == indices[at + length - distance]) {
            ++length;
        }
        return length;
    };

    // Earlier positions by the hash of the three indices starting there, latest first.
    constexpr std::size_t HashSize = std::size_t(1) << 16;
    // Limits the candidates tried at each position. A larger value may find better copies but
    // takes longer; the format doesn't depend on it.
    constexpr int ChainDepth = 256;
    std::vector<std::int64_t> head(HashSize, -1);
    std::vector<std::int64_t> previous(count, -1);
    // Reads three indices, so the callers first check that many are left. Different triples may
    // share a hash; matchLength then rejects them.
    const auto hashAt = [&](std::size_t at) {
        return ((indices[at] * 2654435761u) ^ (indices[at + 1] * 40503u) ^ indices[at + 2]) &
               (HashSize - 1);
    };
    const auto remember = [&](std::size_t at) {
        if (at + MinCopy <= count) {
            const std::size_t h = hashAt(at);
            previous[at] = head[h];
            head[h] = std::int64_t(at);
        }
    };

    std::size_t lastDistance = std::size_t(std::max(picture.Width(), 1));
    for (std::size_t at = 0; at < count;) {
        // The choice that saves the most digits against writing the pixels one by one.
        int kind = Single;
        std::size_t length = 1;
        std::size_t distance = 0;
        std::int64_t saved = 0;
        // On equal savings the longer token wins, but one that saves nothing never replaces a
        // single pixel. Two pixels of index 0 cost two digits either way and stay single; three
        // save one digit as a run.
        const auto consider = [&](int k, std::size_t n, std::size_t d, std::int64_t cost) {
            const std::int64_t s = singlesCost(at, n) - cost;
            if (s > saved || (s == saved && kind != Single && n > length)) {
                kind = k;
                length = n;
                distance = d;
                saved = s;
            }
        };
        std::size_t run = 1;
        while (at + run < count && indices[at + run] == indices[at]) {
            ++run;
        }
        if (run >= 2) {
            consider(Run, run, 0,
                     NumberDigits(std::uint64_t(indices[at]) * 4 + Run) + NumberDigits(run - 2));
        }
        // Before this position the source would lie ahead of the first pixel. Repeating the
        // distance costs no digits, so even one pixel can pay off, and up to eight fit in one
        // digit.
        if (at >= lastDistance) {
            const std::size_t n = matchLength(at, lastDistance);
            if (n >= 1) {
                consider(Again, n, lastDistance, NumberDigits((n - 1) * 4 + Again));
            }
        }
        if (at + MinCopy <= count) {
            std::int64_t candidate = head[hashAt(at)];
            for (int depth = 0; candidate >= 0 && depth < ChainDepth; ++depth) {
                const std::size_t d = at - std::size_t(candidate);
                const std::size_t n = matchLength(at, d);
                if (n >= MinCopy) {
                    consider(Copy, n, d,
                             NumberDigits((n - MinCopy) * 4 + Copy) + NumberDigits(d - 1));
                }
                candidate = previous[std::size_t(candidate)];
            }
        }

        // The amounts subtracted here must match those in the costs above and those added back in
        // UnpackPicture. Only Copy changes lastDistance.
        switch (kind) {
        case Single:
            PutNumber(text, std::uint64_t(indices[at]) * 4 + Single);
            break;
        case Run:
            PutNumber(text, std::uint64_t(indices[at]) * 4 + Run);
            PutNumber(text, length - 2);
            break;
        case Copy:
            PutNumber(text, (length - MinCopy) * 4 + Copy);
            PutNumber(text, distance - 1);
            lastDistance = distance;
            break;
        default:
            PutNumber(text, (length - 1) * 4 + Again);
            break;
        }
        // Every position covered is entered, not just the first, so that later copies can start in
        // the middle of a token. This comes after the search, which therefore finds only earlier
        // positions.
        for (std::size_t i = 0; i < length; ++i) {
            remember(at + i);
        }
        at += length;
    }
    return text;
}

TSurface UnpackPicture(const TPackedPicture& packed) {
    TSurface picture(packed.Width, packed.Height);
    std::vector<TColour>& pixels = picture.Pixels();
    TDigitReader reader(packed.Text);
    std::uint64_t colours = 0;
    // Each palette colour occurs in the picture, so there can't be more colours than pixels.
    // Testing this first also bounds the memory reserved for the palette.
    if (!reader.Number(colours) || colours == 0 || colours > pixels.size()) {
        return {};
    }
    std::vector<TColour> palette;
    palette.reserve(std::size_t(colours));
    for (std::uint64_t i = 0; i < colours; ++i) {
        std::uint32_t colour = 0;
        for (int k = 0; k < 4; ++k) {
            const int digit = reader.Digit();
            if (digit < 0) {
                return {};
            }
            colour = (colour << 6) | std::uint32_t(digit);
        }
        palette.push_back(FromHex(colour));
    }
    std::size_t filled = 0;
    std::uint64_t lastDistance = std::uint64_t(std::max(packed.Width, 1));
    while (filled < pixels.size()) {
        std::uint64_t token = 0;
        if (!reader.Number(token)) {
            return {};
        }
        const int kind = int(token & 3);
        const std::uint64_t value = token >> 2;
        std::uint64_t length = 1;
        if (kind == Single || kind == Run) {
            // The index is tested before the run's length is read. A single pixel keeps the length
            // of 1 set above.
            if (value >= palette.size() || (kind == Run && !reader.Number(length))) {
                return {};
            }
            length += kind == Run ? 2 : 0;
        } else if (kind == Copy) {
            length = value + MinCopy;
            std::uint64_t distance = 0;
            if (!reader.Number(distance)) {
                return {};
            }
            lastDistance = distance + 1;
        } else {
            length = value + 1;
        }
        // Compared with the room left, not by adding to filled, and before any pixel is written.
        if (length > pixels.size() - filled) {
            return {};
        }
        const auto to = pixels.begin() + std::ptrdiff_t(filled);
        if (kind == Single || kind == Run) {
            std::fill_n(to, std::size_t(length), palette[std::size_t(value)]);
        } else {
            // The source must start at the first pixel or later; this also catches a repeated
            // distance at the very start.
            if (lastDistance > filled) {
                return {};
            }
            // One by one: a copy may overlap what it writes.
            const auto from = to - std::ptrdiff_t(lastDistance);
            // With distance 1 and length 5, each pixel read is the one just written, so the
            // previous pixel is repeated five times.
            for (std::size_t i = 0; i < length; ++i) {
                to[std::ptrdiff_t(i)] = from[std::ptrdiff_t(i)];
            }
        }
        filled += std::size_t(length);
    }
    // Digits left over after the last pixel mean the text doesn't belong to this size.
    return reader.AtEnd() ? picture : TSurface{};
}

} // namespace core
