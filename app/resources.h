// SPDX-License-Identifier: GPL-3.0-or-later
// Resource paths of the application icon, drawn by make-assets into assets/. The window's
// pictures are the core's pixels (core/pictures.h), committed only packed, in the core's source.
#pragma once

namespace Pictures {
inline constexpr const char* Icon = ":/pictures/icon.png"; // 32 x 32
inline constexpr const char* Icon48 = ":/pictures/icon-48.png";
inline constexpr const char* Icon64 = ":/pictures/icon-64.png";
inline constexpr const char* Icon128 = ":/pictures/icon-128.png";
inline constexpr const char* Icon256 = ":/pictures/icon-256.png";
} // namespace Pictures

// Registers the icons compiled into the static library sternpendel_desktop. Call once before
// the icon is loaded (calling it again is harmless).
void InitPictures();
