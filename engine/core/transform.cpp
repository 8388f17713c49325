/*
 * Keeps local placement as the source of truth and derives world matrices from it on demand.
 * Setters store a local value and mark the subtree dirty; the next read rebuilds the matrix,
 * ancestors first, and the inverse is rebuilt separately when asked for. World-space setters
 * convert into the parent's frame and go through the local ones. Parent and child links are
 * changed together, so both sides always agree.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/object.h"

namespace eng {

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quat r) {
    // Kept at unit length because SetRotation and SetParent use the cheap Inverse, which relies on
    // it.
    localRotation_ = r.Normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::MarkDirty() {
    // The subtree of a dirty transform is dirty already: reading any of it cleans its ancestors
    // first, and SetParent marks a moved subtree afresh.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
        inverseDirty_ = true;
    }
    return world_;
}

const Mat4& Transform::WorldToLocal() const {
    // This call must come first: rebuilding the world matrix is what flags the cached inverse as
    // stale.
    const Mat4& world = LocalToWorld();
    if (inverseDirty_) {
        inverse_ = world.Inverse();
        inverseDirty_ = false;
    }
    return inverse_;
}

Quat Transform::rotation() const {
    Quat r = localRotation_;
    // Each ancestor is multiplied on the left, so the object's own rotation applies first and the
    // root's last.
    for (Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
    return r;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Scales multiply axis by axis and ignore rotations between levels, so under a rotated,
    // unevenly scaled parent the result is only approximate.
    for (Transform* p = parent_; p; p = p->parent_) s = Scale(s, p->localScale_);
    return s;
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->WorldToLocal().TransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    Quat q = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        Quat world = q * rotation();
        SetRotation(world);
    }
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first sibling with a matching name wins, and the search never backtracks to a later
        // duplicate. An empty path returns this transform itself.
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, so the size is already one less: among four siblings, 1 << 30
    // becomes 3 and the insert appends.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // World placement is read before relinking, since all three values are computed through the
    // old parent chain.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::find(s.begin(), s.end(), this));
    }
    Transform* old = parent_;
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localRotation_ = parent_ ? (parent_->rotation().Inverse() * wr).Normalized() : wr;
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // A zero parent scale cannot be divided out, so the world value is kept: 6 under 2 gives
        // 3, 6 under 0 stays 6.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        localPosition_ = parent_ ? parent_->WorldToLocal().TransformPoint(wp) : wp;
    }
    dirty_ = false;  // force MarkDirty to walk the subtree
    MarkDirty();
    gameObject().ParentChanged(old);
}

}  // namespace eng
