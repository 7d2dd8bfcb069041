// Anchored layout.
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

#include "engine/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

RectTransform::RectTransform(const RectTransform& other)
    : Cloneable<RectTransform>(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      placedIn_(other.placedIn_) {}  // a copy may go under another parent: it keeps its anchored position

// The pivot picks the point between the two anchors. For a parent from -200 to 200 in x, anchors 0
// and 1 and pivot 0.25 give -200 + 400 * 0.25 = -100.
Vec2 RectTransform::Reference(const Rect& parent) const {
    return parent.min() + parent.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Rect RectTransform::ParentRect() {
    Transform* p = transform()->parent();
    if (!p)
        return {};
    if (auto* canvas = p->gameObject()->GetComponent<Canvas>())
        return canvas->localRect();
    // rect() syncs the parent against its own parent first, so a query works up the hierarchy and
    // places the ancestors before this element.
    if (auto* rt = p->gameObject()->GetComponent<RectTransform>())
        return rt->rect();
    return {};
}

void RectTransform::Sync(const Rect& parent) {
    const Transform* under = transform()->parent();
    if (placed_ && under != placedUnder_) {
        // Reparented: SetParent has already placed the transform as it was asked to.
    } else if (parent != placedIn_) {
        // Both references use the current anchors and pivot, so only the parent's change counts.
        // On a fresh element placedIn_ is empty and its reference is 0: with a left anchor in that
        // 400 wide parent, local x 10 becomes -190, which reads back as anchored x 10.
        const Vec2 shift = Reference(parent) - Reference(placedIn_);
        Vec3 p = transform()->localPosition();
        transform()->SetLocalPosition({p.x + shift.x, p.y + shift.y, p.z});
    }
    placedIn_ = parent;
    placedUnder_ = under;
    placed_ = true;
}

Vec2 RectTransform::anchoredPosition() {
    const Rect parent = ParentRect();
    Sync(parent);
    return Vec2(transform()->localPosition()) - Reference(parent);
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    const Rect parent = ParentRect();
    Sync(parent);
    const Vec2 p = Reference(parent) + position;
    transform()->SetLocalPosition({p.x, p.y, transform()->localPosition().z});
}

void RectTransform::Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchoredPosition) {
    // What the three setters leave: the anchored position is set last, so the position the anchors
    // would keep is never needed.
    const Rect parent = ParentRect();
    // Records the current parent. Without this the next query would take the parent for a changed
    // one and shift the position set below.
    Sync(parent);
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    sizeDelta_ = sizeDelta;
    const Vec2 p = Reference(parent) + anchoredPosition;
    transform()->SetLocalPosition({p.x, p.y, transform()->localPosition().z});
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
    SetAnchors(anchor, anchorMax_);
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
    SetAnchors(anchorMin_, anchor);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Must be read before the anchors change, since it is measured from the old reference point.
    const Vec2 kept = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(kept);
}

void RectTransform::SetPivot(Vec2 pivot) {
    const Vec2 kept = anchoredPosition();
    pivot_ = pivot;
    SetAnchoredPosition(kept);
}

Rect RectTransform::rect() {
    if (auto* canvas = gameObject()->GetComponent<Canvas>())
        return canvas->localRect();
    const Rect parent = ParentRect();
    Sync(parent);
    // Equal anchors leave just sizeDelta. Anchors 0 and 1 in a 400 wide parent with sizeDelta -20
    // give 380.
    const Vec2 size = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
}

Rect RectTransform::worldRect() {
    const Rect r = rect();
    // Taken after rect(), whose Sync may move the transform; an earlier matrix could be out of
    // date.
    const Mat4 m = transform()->localToWorldMatrix();
    Vec2 lo(0), hi(0);
    bool first = true;
    for (Vec2 corner : {r.min(), Vec2(r.xMax(), r.yMin()), Vec2(r.xMin(), r.yMax()), r.max()}) {
        const Vec2 w(m * Vec4(corner, 0.0f, 1.0f));
        // The first corner seeds both bounds; starting from zero would stretch the box to the
        // world origin.
        lo = first ? w : glm::min(lo, w);
        hi = first ? w : glm::max(hi, w);
        first = false;
    }
    return Rect::MinMax(lo, hi);
}

}  // namespace engine
