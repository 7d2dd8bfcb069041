// The rectangle of a UI element within its parent's rectangle. Anchors are fractions of the parent
// rectangle; the pivot is a fraction of the element's own rectangle; the anchored position is the
// pivot's offset from the anchor reference point; the size is the anchors' span plus sizeDelta.
//
// The element's position lives in its object's Transform (the pivot, relative to the parent's pivot),
// so tweens and code that move the transform move the element. When the parent's rectangle changes
// (the screen was resized, an anchor of the parent moved), the anchored position is kept and the
// transform follows on the next query; reparenting keeps whatever placement SetParent kept.
#pragma once

#include <optional>

#include "engine/component.hpp"
#include "engine/rect.hpp"

namespace engine {

class RectTransform : public Cloneable<RectTransform> {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    /// Setting anchors or the pivot keeps the anchored position and sizeDelta (the element moves).
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetSizeDelta(Vec2 sizeDelta) { sizeDelta_ = sizeDelta; }

    Vec2 anchoredPosition();
    void SetAnchoredPosition(Vec2 position);
    /// SetAnchors, SetSizeDelta and SetAnchoredPosition in one step, the parent's rectangle worked out
    /// once instead of three times (a level's interface is put together element by element).
    void Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchoredPosition);

    /// The element's rectangle relative to its pivot, in its own units (before its scale).
    Rect rect();
    /// The rectangle in world units: for an element of a screen-space canvas, screen pixels. The
    /// bounding box of the transformed corners, so scale (also negative) and position count.
    Rect worldRect();

private:
    Rect ParentRect();
    /// Moves the transform so that the anchored position survives a change of the parent's rectangle.
    void Sync(const Rect& parent);
    Vec2 Reference(const Rect& parent) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    // The parent rectangle (and parent) the transform was last placed against. A fresh or copied
    // element has no known parent: its local position is read as an anchored position against an empty
    // rectangle at the parent's pivot.
    Rect placedIn_{};
    const Transform* placedUnder_ = nullptr;
    bool placed_ = false;
};

}  // namespace engine
