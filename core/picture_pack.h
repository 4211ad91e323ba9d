// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures packed into text, so that the core carries them without files (the browser build
// has none) and without a toolkit. tools/make-assets packs them into picture_data.cpp; the core
// unpacks each once, on first use.
//
// The text is made of 6-bit digits (PictureDigits). A number is written 5 bits a digit, most
// significant first, each digit but the last with 32 added. The text holds the palette's size,
// then each colour, most frequent first, as four digits of 0xRRGGBB, then the pixels, row after
// row, as tokens. A token is a number whose two lowest bits give its kind and whose other bits
// its value v:
//   0  one pixel of palette index v;
//   1  a run of palette index v, its length - 2 following as a number;
//   2  a copy of v + 3 pixels from earlier on, its distance back - 1 following as a number;
//   3  a copy of v + 1 pixels from the distance of the last copy (at first, the width: the
//      row above).
// Copies may overlap the pixels they write. Text set in one font repeats itself, so copies
// take the info page to half the digits a palette and runs alone would need.
#pragma once

#include "pixels.h"

#include <span>
#include <string>
#include <string_view>

namespace core {

// Only characters that stand in a string literal as they are.
inline constexpr std::string_view PictureDigits =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";

// A packed picture; its text may be split into pieces (compilers limit a literal's length).
struct TPackedPicture {
    int Width = 0;
    int Height = 0;
    std::span<const std::string_view> Text;
};

// The opaque picture's text (alpha is not kept).
std::string PackPicture(const TSurface& picture);

// The picture back from its text; a null surface if the text is not exactly that of a picture
// of this size.
TSurface UnpackPicture(const TPackedPicture& packed);

// The window's pictures, in picture_data.cpp as make-assets writes it.
namespace picture_data {
extern const TPackedPicture Diagram;
extern const TPackedPicture Telescope;
extern const TPackedPicture TurnForward;
extern const TPackedPicture TurnBackward;
extern const TPackedPicture Info;
} // namespace picture_data

} // namespace core
