// SPDX-License-Identifier: GPL-3.0-or-later
// The window's five pictures as pixels the core holds, unpacked once on first use.
#pragma once

#include "pixels.h"

#include <string_view>

namespace core {

const TSurface& DiagramPicture();      // Image1, 488 x 408
const TSurface& TelescopePicture();    // Image2, 326 x 100
const TSurface& TurnForwardPicture();  // Image3, 120 x 120
const TSurface& TurnBackwardPicture(); // Image4, 120 x 120
const TSurface& InfoPicture();         // Image5, 460 x 533

// The picture of that name in the layout table ("diagram", "telescope", "turn_forward",
// "turn_backward", "info"), or nullptr.
const TSurface* PictureNamed(std::string_view name);
// The same picture unpacked anew and not kept, for a holder that draws on its own copy; a null
// surface for an unknown name.
TSurface FreshPictureNamed(std::string_view name);

} // namespace core
