// SPDX-License-Identifier: GPL-3.0-or-later
// Resource paths of the window's pictures and the application icon.
#pragma once

namespace Pictures {
inline constexpr const char* Diagram = ":/pictures/diagram.png";            // Image1, 488 x 408
inline constexpr const char* Telescope = ":/pictures/telescope.png";        // Image2, 326 x 100
inline constexpr const char* TurnForward = ":/pictures/turn_forward.png";   // Image3, 120 x 120
inline constexpr const char* TurnBackward = ":/pictures/turn_backward.png"; // Image4, 120 x 120
inline constexpr const char* Info = ":/pictures/info.png";                  // Image5, 460 x 533
inline constexpr const char* Icon = ":/pictures/icon.png";                  // 32 x 32
inline constexpr const char* Icon48 = ":/pictures/icon-48.png";
inline constexpr const char* Icon64 = ":/pictures/icon-64.png";
inline constexpr const char* Icon128 = ":/pictures/icon-128.png";
inline constexpr const char* Icon256 = ":/pictures/icon-256.png";
} // namespace Pictures

// Registers the resources of the static library sternpendel_assets. Call once before the
// first picture is loaded (calling it again is harmless).
void InitPictures();
