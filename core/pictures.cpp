// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "picture_pack.h"

namespace core {

const TSurface& DiagramPicture() {
    static const TSurface picture = UnpackPicture(picture_data::Diagram);
    return picture;
}

const TSurface& TelescopePicture() {
    static const TSurface picture = UnpackPicture(picture_data::Telescope);
    return picture;
}

const TSurface& TurnForwardPicture() {
    static const TSurface picture = UnpackPicture(picture_data::TurnForward);
    return picture;
}

const TSurface& TurnBackwardPicture() {
    static const TSurface picture = UnpackPicture(picture_data::TurnBackward);
    return picture;
}

const TSurface& InfoPicture() {
    static const TSurface picture = UnpackPicture(picture_data::Info);
    return picture;
}

const TSurface* PictureNamed(std::string_view name) {
    struct TEntry {
        std::string_view Name;
        const TSurface& (*Picture)();
    };
    static constexpr TEntry entries[] = {
        {"diagram", DiagramPicture},
        {"telescope", TelescopePicture},
        {"turn_forward", TurnForwardPicture},
        {"turn_backward", TurnBackwardPicture},
        {"info", InfoPicture},
    };
    for (const TEntry& entry : entries) {
        if (entry.Name == name) {
            return &entry.Picture();
        }
    }
    return nullptr;
}

} // namespace core
