// SPDX-License-Identifier: GPL-3.0-or-later
// Resource paths of the application icon. The window's pictures are the core's pixels
// (core/pictures.h); their PNG files in this folder are what make-assets drew.
#pragma once

namespace Pictures {
inline constexpr const char* Icon = ":/pictures/icon.png"; // 32 x 32
inline constexpr const char* Icon48 = ":/pictures/icon-48.png";
inline constexpr const char* Icon64 = ":/pictures/icon-64.png";
inline constexpr const char* Icon128 = ":/pictures/icon-128.png";
inline constexpr const char* Icon256 = ":/pictures/icon-256.png";
} // namespace Pictures

// Registers the resources of the static library sternpendel_assets. Call once before the
// icon is loaded (calling it again is harmless).
void InitPictures();
