// SPDX-License-Identifier: GPL-3.0-or-later
// The info page's words, written once: lettered into its picture by tools/make-assets and read
// out to assistive technology by both front ends.
#pragma once

#include <string>
#include <string_view>

namespace core {

// The title line and the four paragraphs as the picture letters them: {braces} mark underlined
// words, U+00AD marks where a word may be hyphenated at a line's end.
extern const std::string_view InfoTitle;
extern const std::string_view InfoParagraphs[4];

// The same as plain text: the marks dropped, the title and each paragraph on a line of their own.
std::string InfoText();

} // namespace core
