#pragma once
// 2D point queries against box colliders on objects with full 3D transforms. A collider is a
// rectangle in its object's local XY plane; a query point is a line along Z through (x, y), so a
// tile on a turning reel is found where the player sees it. Faces turned away are skipped.
#include <vector>

#include "engine/core/object.h"

namespace eng {

class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};  // local units
    Vec2 offset{0, 0};

    template <class F>
    void Fields(F& f) {
        f("size", size);
        f("offset", offset);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Where the line through (x, y) along Z meets this face; false when it misses or the face is
    // turned away.
    bool Hit(Vec2 point, float* depth) const;
};

namespace Physics2D {
// Every collider whose face contains the point, front-most (nearest the camera) first.
std::vector<BoxCollider2D*> OverlapPointAll(Vec2 point);
// The front-most one, or nullptr.
BoxCollider2D* OverlapPoint(Vec2 point);
}  // namespace Physics2D

}  // namespace eng
