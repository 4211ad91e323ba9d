// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "picture_pack.h"

namespace core {

// Gives access to the packed pictures, by function or by name. Each picture function unpacks its
// picture at the first call and returns the same surface from then on. EntryNamed ties a name to
// both the packed data and that function, which serves the shared and the fresh lookup.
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

namespace {

// Holds the function, not its surface, so that looking up one name doesn't unpack the others.
struct TEntry {
    std::string_view Name;
    const TPackedPicture* Packed;
    const TSurface& (*Picture)();
};

const TEntry* EntryNamed(std::string_view name) {
    static const TEntry entries[] = {
        {"diagram", &picture_data::Diagram, DiagramPicture},
        {"telescope", &picture_data::Telescope, TelescopePicture},
        {"turn_forward", &picture_data::TurnForward, TurnForwardPicture},
        {"turn_backward", &picture_data::TurnBackward, TurnBackwardPicture},
        {"info", &picture_data::Info, InfoPicture},
    };
    for (const TEntry& entry : entries) {
        if (entry.Name == name) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

// Points to the shared surface, which the caller must not delete; null for an unknown name.
const TSurface* PictureNamed(std::string_view name) {
    const TEntry* entry = EntryNamed(name);
    return entry != nullptr ? &entry->Picture() : nullptr;
}

// Unpacks anew at each call and leaves the shared surface alone. An unknown name gives a default
// surface.
TSurface FreshPictureNamed(std::string_view name) {
    const TEntry* entry = EntryNamed(name);
    return entry != nullptr ? UnpackPicture(*entry->Packed) : TSurface();
}

} // namespace core
