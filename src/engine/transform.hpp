// Placement of a scene object: local position, rotation and scale relative to its parent, the parent and
// the children in sibling order. World values are derived from the parent chain on demand, and the
// local-to-world matrix is kept until the transform or one of its ancestors changes: every change marks
// the transform and its descendants stale (stopping at one already stale, since a fresh matrix needs a
// fresh parent). Board cells never move, so the navigation grid reads their positions without walking
// the chain each time.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    /// The first direct child with this name, or null.
    Transform* Find(std::string_view name) const;
    /// Position among the parent's children (or among the scene's root objects).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Makes this a child of `parent` (null: a root object). With `worldPositionStays` the world
    /// position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* other) const;

    // Local placement.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        MarkStale();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q;
        MarkStale();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        MarkStale();
    }
    void SetLocalScale(float s) { SetLocalScale(Vec3(s)); }

    // World placement.
    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    Quat rotation() const;
    void SetRotation(Quat worldRotation);
    /// The world scale, ignoring skew.
    Vec3 lossyScale() const;
    Mat4 localToWorldMatrix() const;
    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    /// Turns to look at a world point.
    void LookAt(Vec3 worldTarget, Vec3 up = kWorldUp);

private:
    friend class GameObject;
    friend class ObjectStore;
    void DetachFromParent();
    /// Forgets the cached matrix of this transform and of every descendant.
    void MarkStale();
    /// The kept local-to-world matrix, made fresh first if needed.
    const Mat4& WorldMatrix() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = IdentityQuat();
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.0f};  ///< local-to-world, valid while worldFresh_
    mutable bool worldFresh_ = false;
};

}  // namespace engine
