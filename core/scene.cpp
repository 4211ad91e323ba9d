// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace core {

namespace {

std::int64_t PixelCount(const TRect& r) {
    return r.IsEmpty() ? 0 : std::int64_t(r.Width) * std::int64_t(r.Height);
}

// Drawn pixels must never read as "nothing drawn" on the overlay.
constexpr TColour Opaque(TColour colour) {
    return colour | OpaqueBits;
}

} // namespace

TSceneChild::TSceneChild(TScene& scene, std::string name, TChildKind kind, TRect bounds)
    : Scene(scene), ChildName(std::move(name)), ChildKind(kind), ChildBounds(bounds) {}

void TSceneChild::SetBounds(TRect bounds) {
    if (bounds == ChildBounds) {
        return;
    }
    const TRect old = ChildBounds;
    ChildBounds = bounds;
    if (IsVisible) {
        Scene.ChildAreaChanged(*this, old);
    }
}

void TSceneChild::SetLeft(int left) {
    SetBounds({left, Top(), Width(), Height()});
}
void TSceneChild::SetTop(int top) {
    SetBounds({Left(), top, Width(), Height()});
}
void TSceneChild::SetWidth(int width) {
    SetBounds({Left(), Top(), width, Height()});
}
void TSceneChild::SetHeight(int height) {
    SetBounds({Left(), Top(), Width(), height});
}

void TSceneChild::SetVisible(bool visible) {
    if (visible == IsVisible) {
        return;
    }
    IsVisible = visible;
    Scene.ChildShownOrHidden(*this);
}

void TSceneChild::BringToFront() {
    Scene.ChildRestacked(*this, true);
}
void TSceneChild::SendToBack() {
    Scene.ChildRestacked(*this, false);
}

TRect TSceneChild::Paint(TSurface& canvas, const TRect& clip) const {
    const TRect area = clip.Intersected(ChildBounds);
    if (area.IsEmpty()) {
        return {};
    }
    switch (ChildKind) {
    case TChildKind::Shape:
        DrawDisc(canvas, ChildBounds, Fill, Outline, area);
        break;
    case TChildKind::Image:
        if (Picture != nullptr) {
            CopyPicture(canvas, {ChildBounds.Left, ChildBounds.Top}, *Picture, area);
        }
        break;
    case TChildKind::PaintBox:
        if (OnPaint) {
            return OnPaint(canvas, area).Intersected(ChildBounds);
        }
        break;
    }
    return {};
}

TPixelMask::TPixelMask(int width, int height)
    : RowWords((std::size_t(std::max(width, 0)) + 63) / 64),
      Words(RowWords * std::size_t(std::max(height, 0)), 0) {}

namespace {

// The bits of a word from column `from` to column `to` of its 64, both included.
std::uint64_t Bits(int from, int to) {
    const std::uint64_t upTo = to == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (to + 1)) - 1;
    return upTo & ~((std::uint64_t(1) << from) - 1);
}

} // namespace

void TPixelMask::Clear(const TRect& area) {
    if (area.IsEmpty()) {
        return;
    }
    for (int y = area.Top; y <= area.Bottom(); ++y) {
        for (int x = area.Left; x <= area.Right(); x = (x / 64 + 1) * 64) {
            const int last = std::min(area.Right(), x / 64 * 64 + 63);
            Words[Word(x, y)] &= ~Bits(x % 64, last % 64);
        }
    }
}

template <class Visit> void TPixelMask::ForEachSet(const TRect& area, Visit visit) const {
    if (area.IsEmpty()) {
        return;
    }
    for (int y = area.Top; y <= area.Bottom(); ++y) {
        for (int x = area.Left; x <= area.Right(); x = (x / 64 + 1) * 64) {
            const int last = std::min(area.Right(), x / 64 * 64 + 63);
            for (std::uint64_t word = Words[Word(x, y)] & Bits(x % 64, last % 64); word != 0;
                 word &= word - 1) {
                visit(x / 64 * 64 + std::countr_zero(word), y);
            }
        }
    }
}

TScene::TScene(int width, int height) : Composed(width, height, Background), Drawn(width, height) {
    Compose(Rect());
}

TSceneChild& TScene::Adopt(std::unique_ptr<TSceneChild> child) {
    TSceneChild& added = *child;
    Children.push_back(std::move(child));
    Stacking.push_back(&added);
    // Room for every child, so that moving them never allocates.
    Moved.reserve(Children.size());
    return added;
}

TSceneChild& TScene::AddShape(std::string name, TRect bounds, TColour fill, TColour outline) {
    auto child = std::make_unique<TSceneChild>(*this, std::move(name), TChildKind::Shape, bounds);
    child->Fill = fill;
    child->Outline = outline;
    TSceneChild& added = Adopt(std::move(child));
    Compose(bounds);
    return added;
}

TSceneChild& TScene::AddPaintBox(std::string name, TRect bounds) {
    // Its handler is not set yet; whatever it draws shows from the next repaint of its area.
    return Adopt(
        std::make_unique<TSceneChild>(*this, std::move(name), TChildKind::PaintBox, bounds));
}

TSceneChild& TScene::AddImage(std::string name, TRect bounds, const TSurface& picture) {
    auto child = std::make_unique<TSceneChild>(*this, std::move(name), TChildKind::Image, bounds);
    child->Picture = &picture;
    TSceneChild& added = Adopt(std::move(child));
    Compose(bounds);
    return added;
}

TSceneChild* TScene::Child(std::string_view name) const {
    for (const auto& child : Children) {
        if (child->Name() == name) {
            return child.get();
        }
    }
    return nullptr;
}

void TScene::ClearPending() {
    Moved.clear();
    DirtyToComposeCount = 0;
}

void TScene::Refresh() {
    // Elsewhere the surface holds the children as they are now, and only the children. A
    // paint box tells where it draws now when asked to paint nothing.
    TRect changed = OverlayDrawn.United(PaintBoxDrawn);
    for (const TSceneChild* child : Stacking) {
        if (child->Kind() == TChildKind::PaintBox && child->Visible() && child->OnPaint) {
            changed = changed.United(child->OnPaint(Composed, {}).Intersected(child->Bounds()));
        }
    }
    Drawn.Clear(OverlayDrawn);
    OverlayDrawn = {};
    PaintBoxDrawn = {};
    AddDirtyToCompose(changed);
    Flush();
}

void TScene::Shown() {
    // Drawing before the first show went nowhere: only the retained content is on screen.
    Drawn.Clear(OverlayDrawn);
    OverlayDrawn = {};
    PaintBoxDrawn = {};
    ClearPending();
    Compose(Rect());
}

void TScene::SetPixel(int x, int y, TColour colour) {
    if (!Rect().Contains(TPoint{x, y})) {
        return;
    }
    Drawn.Set(x, y);
    Composed.Row(y)[x] = Opaque(colour);
    OverlayDrawn = OverlayDrawn.United({x, y, 1, 1});
    AddDirty({x, y, 1, 1});
}

void TScene::SetPixels(const std::vector<TPoint>& points, TColour colour) {
    const TRect inside = Rect();
    int left = inside.Right() + 1;
    int top = inside.Bottom() + 1;
    int right = -1;
    int bottom = -1;
    const TColour drawn = Opaque(colour);
    for (const TPoint p : points) {
        if (!inside.Contains(p)) {
            continue;
        }
        Drawn.Set(p.X, p.Y);
        Composed.Row(p.Y)[p.X] = drawn;
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    }
    if (right < left) {
        return;
    }
    const TRect area{left, top, right - left + 1, bottom - top + 1};
    OverlayDrawn = OverlayDrawn.United(area);
    AddDirty(area);
}

void TScene::DrawLine(TPoint from, TPoint to, TColour colour) {
    const TColour drawn = Opaque(colour);
    ForEachLinePixel(from, to, Rect(), [&](int x, int y) {
        Drawn.Set(x, y);
        Composed.Row(y)[x] = drawn;
    });
    OverlayDrawn = OverlayDrawn.United(SpanWithin(from, to, Rect()));
    AddDirty(SpanWithin(from, to, Rect()));
}

void TScene::DrawDisc(const TRect& bounds, TColour fill, TColour outline, int outlineWidth) {
    ForEachDiscRun(bounds, Opaque(fill), Opaque(outline), Rect(), outlineWidth,
                   [&](int y, std::int64_t from, std::int64_t to, TColour colour) {
                       TColour* row = Composed.Row(y);
                       for (auto x = int(from); x <= int(to); ++x) {
                           Drawn.Set(x, y);
                           row[x] = colour;
                       }
                   });
    OverlayDrawn = OverlayDrawn.United(bounds.Intersected(Rect()));
    AddDirty(bounds);
}

void TScene::ChildAreaChanged(TSceneChild& child, TRect oldBounds) {
    // The area the child covered when it first changed since the last repaint, and the one it
    // covers when the repaint comes, are repainted; intermediate places are never on screen.
    if (std::find(Moved.begin(), Moved.end(), &child) == Moved.end()) {
        Moved.push_back(&child);
        AddDirtyToCompose(oldBounds);
    }
}

void TScene::ChildShownOrHidden(TSceneChild& child) {
    // Whatever the child did before in this handler, the area it has now is repainted.
    AddDirtyToCompose(child.Bounds());
}

void TScene::ChildRestacked(TSceneChild& child, bool toFront) {
    const auto at = std::find(Stacking.begin(), Stacking.end(), &child);
    if (at == Stacking.end()) {
        return;
    }
    if (toFront) {
        if (at + 1 == Stacking.end()) {
            return;
        }
        std::rotate(at, at + 1, Stacking.end());
    } else {
        if (at == Stacking.begin()) {
            return;
        }
        std::rotate(Stacking.begin(), at, at + 1);
    }
    if (child.Visible()) {
        AddDirtyToCompose(child.Bounds());
    }
}

void TScene::Flush() {
    for (TSceneChild* child : Moved) {
        if (child->Visible()) {
            AddDirtyToCompose(child->Bounds());
        }
    }
    Moved.clear();
    // Direct drawing is wiped in every area to compose first, so that no area is composed with
    // drawing that an overlapping one wipes.
    for (std::size_t i = 0; i < DirtyToComposeCount; ++i) {
        Drawn.Clear(DirtyToCompose[i]);
    }
    for (std::size_t i = 0; i < DirtyToComposeCount; ++i) {
        const bool done =
            std::any_of(DirtyToCompose.begin(), DirtyToCompose.begin() + std::ptrdiff_t(i),
                        [&](const TRect& r) { return r.Contains(DirtyToCompose[i]); });
        if (!done) {
            Compose(DirtyToCompose[i], true);
        }
    }
    DirtyToComposeCount = 0;
}

TScene::TDirtyAreas TScene::TakeDirty() {
    const TDirtyAreas taken = DirtyAreas;
    DirtyAreas.Count = 0;
    return taken;
}

void TScene::AddDirtyToCompose(TRect area) {
    area = area.Intersected(Rect());
    if (area.IsEmpty()) {
        return;
    }
    // Discs that trade places again and again dirty the same two areas: they count once.
    const auto end = DirtyToCompose.begin() + std::ptrdiff_t(DirtyToComposeCount);
    if (std::any_of(DirtyToCompose.begin(), end,
                    [&](const TRect& r) { return r.Contains(area); })) {
        return;
    }
    if (DirtyToComposeCount == DirtyToCompose.size()) {
        // Many changes without a repaint in between: the last entry grows to hold them all,
        // which repaints (and wipes) more than needed but never less.
        DirtyToCompose[DirtyToComposeCount - 1] =
            DirtyToCompose[DirtyToComposeCount - 1].United(area);
        return;
    }
    DirtyToCompose[DirtyToComposeCount++] = area;
}

void TScene::AddDirty(TRect area) {
    area = area.Intersected(Rect());
    if (area.IsEmpty()) {
        return;
    }
    // Within an area there is already, as most dots of the orbit are: the loop below would take
    // that area out and put it back unchanged.
    const TRect* const held = DirtyAreas.Areas.data();
    if (std::any_of(held, held + DirtyAreas.Count,
                    [&](const TRect& r) { return r.Contains(area); })) {
        return;
    }
    // A disc that moves by a pixel or two leaves an area that overlaps the one it takes: the two
    // are shown as one where that shows no more pixels than the two apart, since each area
    // costs a front end a call of its own.
    for (std::size_t i = 0; i < DirtyAreas.Count;) {
        const TRect& other = DirtyAreas.Areas[i];
        const TRect both = other.United(area);
        if (!other.Intersected(area).IsEmpty() &&
            PixelCount(both) <= PixelCount(other) + PixelCount(area)) {
            area = both;
            DirtyAreas.Areas[i] = DirtyAreas.Areas[--DirtyAreas.Count];
            i = 0;
        } else {
            ++i;
        }
    }
    TRect* const begin = DirtyAreas.Areas.data();
    TRect* const end = begin + DirtyAreas.Count;
    if (std::any_of(begin, end, [&](const TRect& r) { return r.Contains(area); })) {
        return;
    }
    if (DirtyAreas.Count < DirtyAreas.Areas.size()) {
        DirtyAreas.Areas[DirtyAreas.Count++] = area;
        return;
    }
    // Full: the entry that grows least takes the area.
    TRect* best = begin;
    std::int64_t bestGrowth = PixelCount(best->United(area)) - PixelCount(*best);
    for (TRect* r = begin + 1; r != end; ++r) {
        const std::int64_t growth = PixelCount(r->United(area)) - PixelCount(*r);
        if (growth < bestGrowth) {
            best = r;
            bestGrowth = growth;
        }
    }
    *best = best->United(area);
}

void TScene::Compose(const TRect& area, bool wiped) {
    const TRect shown = area.Intersected(Rect());
    if (shown.IsEmpty()) {
        return;
    }
    // Direct drawing not wiped lies over what is composed: its pixels stay as they are.
    std::vector<std::pair<TPoint, TColour>> kept;
    if (!wiped) {
        Drawn.ForEachSet(shown.Intersected(OverlayDrawn), [&](int x, int y) {
            kept.emplace_back(TPoint{x, y}, Composed.Row(y)[x]);
        });
    }
    const int right = Width() - 1;
    const int bottom = Height() - 1;
    FillRect(Composed, shown, Background, shown);
    // The raised bevel: light first, so that the shadow holds the top-right and bottom-left
    // corners.
    FillRect(Composed, {0, 0, Width(), 1}, BevelLight, shown);
    FillRect(Composed, {0, 0, 1, Height()}, BevelLight, shown);
    FillRect(Composed, {0, bottom, Width(), 1}, BevelShadow, shown);
    FillRect(Composed, {right, 0, 1, Height()}, BevelShadow, shown);
    for (const TSceneChild* child : Stacking) {
        if (child->Visible()) {
            PaintBoxDrawn = PaintBoxDrawn.United(child->Paint(Composed, shown).Intersected(shown));
        }
    }
    for (const auto& [at, colour] : kept) {
        Composed.Row(at.Y)[at.X] = colour;
    }
    AddDirty(shown);
}

} // namespace core
