// SPDX-License-Identifier: GPL-3.0-or-later
// The scene: a black panel with a 1-pixel raised bevel, its children (discs, a paint box,
// pictures) in stacking order, and direct drawing over them that is not retained. Composed into
// a pixel surface of its own; a front end only shows that surface.
#pragma once

#include "pixels.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class TScene;

enum class TChildKind { Shape, PaintBox, Image };

// A child of the scene. Moving, resizing, showing, hiding or restacking it marks its area to be
// repainted when the running handler has returned, which wipes direct drawing there.
class TSceneChild {
public:
    TSceneChild(TScene& scene, std::string name, TChildKind kind, TRect bounds);
    TSceneChild(const TSceneChild&) = delete;
    TSceneChild& operator=(const TSceneChild&) = delete;

    const std::string& Name() const { return ChildName; }
    TChildKind Kind() const { return ChildKind; }
    TRect Bounds() const { return ChildBounds; }
    int Left() const { return ChildBounds.Left; }
    int Top() const { return ChildBounds.Top; }
    int Width() const { return ChildBounds.Width; }
    int Height() const { return ChildBounds.Height; }
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);

    bool Visible() const { return IsVisible; }
    void SetVisible(bool visible);

    // Restacking to the end a child already holds changes nothing and repaints nothing.
    void BringToFront();
    void SendToBack();

    // A shape: the disc's colours.
    TColour Fill = Rgb(255, 255, 255);
    TColour Outline = Rgb(0, 0, 0);
    // An image: its picture, shown unscaled at the top left corner and clipped to the bounds.
    const TSurface* Picture = nullptr;
    // A paint box: draws onto the scene's surface within `clip` (already within the box), and
    // returns the area it draws on when nothing clips it, even for an empty clip: so a refresh
    // finds where the box's drawing comes and goes.
    std::function<TRect(TSurface& canvas, const TRect& clip)> OnPaint;

    // Draws the child's retained look within `clip`; returns the area a paint box draws on
    // unclipped, empty for the other children.
    TRect Paint(TSurface& canvas, const TRect& clip) const;

private:
    void SetBounds(TRect bounds);

    TScene& Scene;
    std::string ChildName;
    TChildKind ChildKind;
    TRect ChildBounds;
    bool IsVisible = true;
};

// A bit for each pixel of a surface.
class TPixelMask {
public:
    TPixelMask(int width, int height);
    void Set(int x, int y) { Words[Word(x, y)] |= std::uint64_t(1) << (x % 64); }
    // Clears the bits within `area` (inside the mask).
    void Clear(const TRect& area);
    // Calls visit(x, y) for each bit set within `area` (inside the mask), row by row.
    template <class Visit> void ForEachSet(const TRect& area, Visit visit) const;

private:
    std::size_t Word(int x, int y) const { return std::size_t(y) * RowWords + std::size_t(x / 64); }

    std::size_t RowWords;
    std::vector<std::uint64_t> Words;
};

class TScene {
public:
    static constexpr TColour Background = Rgb(0, 0, 0);
    static constexpr TColour BevelLight = Rgb(255, 255, 255);
    static constexpr TColour BevelShadow = Rgb(160, 160, 160);

    TScene(int width, int height);
    TScene(const TScene&) = delete;
    TScene& operator=(const TScene&) = delete;

    int Width() const { return Composed.Width(); }
    int Height() const { return Composed.Height(); }
    TRect Rect() const { return Composed.Rect(); }

    // Children are added bottom to top; the scene owns them.
    TSceneChild& AddShape(std::string name, TRect bounds, TColour fill, TColour outline);
    TSceneChild& AddPaintBox(std::string name, TRect bounds);
    TSceneChild& AddImage(std::string name, TRect bounds, const TSurface& picture);
    // Bottom of the stacking order first.
    const std::vector<TSceneChild*>& StackingOrder() const { return Stacking; }
    TSceneChild* Child(std::string_view name) const;

    // Repaints the whole scene at once: all direct drawing is gone afterwards. Only where that
    // drawing or a paint box's drawing was or now is, or a child moved, can a pixel change, and
    // only there is the scene composed anew and dirty.
    void Refresh();
    // The scene is shown for the first time: what was drawn before is not on screen.
    void Shown();

    // Direct drawing: on top of everything, clipped to the scene, shown at once, not retained.
    void SetPixel(int x, int y, TColour colour);
    // Many pixels of one colour, as SetPixel each, with one dirty area for them all.
    void SetPixels(const std::vector<TPoint>& points, TColour colour);
    void DrawLine(TPoint from, TPoint to, TColour colour);
    void DrawDisc(const TRect& bounds, TColour fill, TColour outline, int outlineWidth);

    // The repaint that follows a handler: the areas the children left, took, or changed in are
    // repainted, which wipes direct drawing there.
    void Flush();

    // What the screen shows, up to date after Flush().
    const TSurface& Surface() const { return Composed; }
    // The surface's dirty areas: changed since the front end last took them, merged into few
    // rectangles. Taking them clears them.
    struct TDirtyAreas {
        std::array<TRect, 8> Areas;
        std::size_t Count = 0;
        const TRect* begin() const { return Areas.data(); }
        const TRect* end() const { return Areas.data() + Count; }
        bool Empty() const { return Count == 0; }
    };
    TDirtyAreas TakeDirty();
    const TDirtyAreas& Dirty() const { return DirtyAreas; }

    // Bookkeeping of the children; called by TSceneChild.
    void ChildAreaChanged(TSceneChild& child, TRect oldBounds);
    void ChildShownOrHidden(TSceneChild& child);
    void ChildRestacked(TSceneChild& child, bool toFront);

private:
    void AddDirtyToCompose(TRect area);
    void AddDirty(TRect area);
    // `wiped` when direct drawing in the area is gone already, which then needs no keeping.
    void Compose(const TRect& area, bool wiped = false);
    void ClearPending();
    TSceneChild& Adopt(std::unique_ptr<TSceneChild> child);

    std::vector<std::unique_ptr<TSceneChild>> Children;
    std::vector<TSceneChild*> Stacking;
    TSurface Composed;
    // The pixels of direct drawing not wiped yet. The drawing lies over everything, so the
    // composed surface holds its colours: a bit each suffices, where a second surface would
    // take 32 times the memory.
    TPixelMask Drawn;
    // Holds every pixel set in `Drawn` since it was last cleared whole; outside it no bit is set,
    // so that clearing and reading it may keep to this area.
    TRect OverlayDrawn;
    // Holds every pixel the paint boxes drew onto the composed surface since the last refresh.
    TRect PaintBoxDrawn;
    // Dirty areas to compose anew at the repaint, for a cause that wipes direct drawing; a fixed
    // array, so that moving a disc allocates nothing. An overflow merges into the last entry.
    std::array<TRect, 32> DirtyToCompose;
    std::size_t DirtyToComposeCount = 0;
    std::vector<TSceneChild*> Moved; // their bounds at the repaint join those to compose
    TDirtyAreas DirtyAreas;
};

} // namespace core
