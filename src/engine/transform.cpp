// Parent chains, sibling order and world placement.
#include "engine/transform.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.hpp"
#include "engine/object_store.hpp"

namespace engine {

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->gameObject()->name() == name)
            return c;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    // Root objects have no parent list, so their order is kept by the store. An object in no store
    // counts as index 0.
    if (ObjectStore* store = owner_->store())
        return store->RootIndex(owner_);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        // Removed before the index is clamped, so the index counts positions in the list without
        // this child. In [A, B, C], moving A to 2 leaves [B, C] and then gives [B, C, A].
        std::erase(list, this);
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else if (ObjectStore* store = owner_->store()) {
        store->SetRootIndex(owner_, index);
    }
}

// A transform counts as a child of itself, which is how SetParent also refuses to make an object
// its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other)
            return true;
    }
    return false;
}

// Leaves the store's list of roots alone; SetParent does that part.
void Transform::DetachFromParent() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
        MarkStale();
    }
}

void Transform::MarkStale() {
    if (!worldFresh_)
        return;  // its descendants are stale already: a fresh matrix is only made from a fresh parent
    worldFresh_ = false;
    for (Transform* c : children_)
        c->MarkStale();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    if (parent && parent->IsChildOf(this))
        return;  // would make a cycle
    // Read before any link changes, since these values come from the old parent chain.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    // A child lives and dies with its parent's store (a scene object put under a kept-alive one is kept
    // alive too): the parent's list of children must never outlive the child.
    if (ObjectStore* from = owner_->store(), *to = parent ? parent->owner_->store() : nullptr;
        from && to && from != to) {
        from->TransferRoot(owner_, *to);
    }
    // Read again, since the transfer may have changed the owner's store.
    ObjectStore* store = owner_->store();
    // Must come before DetachFromParent, which clears parent_: after it, a former child would look
    // like a root here.
    if (!parent_ && store)
        store->RemoveRoot(owner_);
    DetachFromParent();
    parent_ = parent;
    // DetachFromParent marks only a transform that had a parent; a former root gets its matrix
    // dropped here.
    MarkStale();
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (store) {
        store->AddRoot(owner_);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // The local scale is what the new parent's scale must be multiplied by: a world scale of 6
        // under a parent of 2 becomes 3. An axis on which the parent's scale is 0 gets 0 instead
        // of a division by zero.
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
        localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
        MarkStale();
    }
    owner_->OnParentChanged();
}

const Mat4& Transform::WorldMatrix() const {
    if (!worldFresh_) {
        // Applied from right to left: scale, then rotation, then translation.
        const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                           glm::scale(Mat4(1.0f), localScale_);
        // The call freshens the ancestors first, which keeps the rule MarkStale relies on: a fresh
        // matrix has only fresh ones above it.
        world_ = parent_ ? parent_->WorldMatrix() * local : local;
        worldFresh_ = true;
    }
    return world_;
}

Mat4 Transform::localToWorldMatrix() const {
    return WorldMatrix();
}

Vec3 Transform::position() const {
    if (!parent_)
        return localPosition_;
    // The parent's matrix is enough, because a transform's own rotation and scale don't move its
    // origin.
    return Vec3(parent_->WorldMatrix() * Vec4(localPosition_, 1.0f));
}

void Transform::SetPosition(Vec3 worldPosition) {
    if (!parent_) {
        localPosition_ = worldPosition;
    } else {
        localPosition_ = Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(worldPosition, 1.0f));
    }
    MarkStale();
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat worldRotation) {
    // Takes the parent's turn out of the wanted one: with the parent at 90 degrees about Y, a
    // world rotation of 120 degrees about Y is stored as 30.
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation;
    MarkStale();
}

Vec3 Transform::lossyScale() const {
    // Multiplies the scales axis by axis up the chain and leaves the rotations between them out.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 localPoint) const {
    return Vec3(localToWorldMatrix() * Vec4(localPoint, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(worldPoint, 1.0f));
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    SetRotation(LookRotation(worldTarget - position(), up));
}

}  // namespace engine
