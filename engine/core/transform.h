#pragma once
// Placement of a game object: local position, rotation and scale under its parent, with the world
// matrix cached and invalidated down the hierarchy on change. The hierarchy itself lives here.
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class GameObject;

enum class Space { Self, World };

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : gameObject_(owner) {}

    GameObject& gameObject() const { return gameObject_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    void SetLocalScale(Vec3 s);

    Vec3 position() const { return LocalToWorld().Translation(); }
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);

    // Turns about an axis of the object's own frame (Self) or of the world.
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);

    const Mat4& LocalToWorld() const;
    // Cached beside the world matrix: placing many children in world coordinates inverts their
    // parent's matrix once, not once per child.
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    Transform* Find(std::string_view path) const;  // "A/B/C" below this transform
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    // Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* other) const;

private:
    friend class World;
    void MarkDirty();

    GameObject& gameObject_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_;
    mutable Mat4 inverse_;
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
};

}  // namespace eng
