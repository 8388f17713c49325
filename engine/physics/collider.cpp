#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/registry.h"
#include "engine/core/world.h"

namespace eng {

SORVO_COMPONENT(eng::BoxCollider2D)

namespace {
struct ColliderSet {
    std::vector<BoxCollider2D*> all;
};
}  // namespace

void BoxCollider2D::OnEnable() {
    world().Service<ColliderSet>().all.push_back(this);
}

void BoxCollider2D::OnDisable() {
    auto& all = world().Service<ColliderSet>().all;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool BoxCollider2D::Hit(Vec2 p, float* depth) const {
    const Mat4& m = transform().LocalToWorld();
    Vec3 origin = m.TransformPoint({offset.x, offset.y, 0});
    Vec3 ax = m.TransformVector({1, 0, 0});
    Vec3 ay = m.TransformVector({0, 1, 0});
    // Facing the camera means counter-clockwise once projected, as the draw list culls: an unturned
    // face has Cross(ax, ay) along +Z, and its visible side towards the camera at -Z. That z is
    // also the determinant below, so an edge-on face never divides by zero.
    const float det = Cross(ax, ay).z;
    if (det <= 1e-6f) return false;
    // Solve origin + u*ax + v*ay = (p.x, p.y, z) for u, v in the XY projection.
    float dx = p.x - origin.x, dy = p.y - origin.y;
    float u = (dx * ay.y - dy * ay.x) / det;
    float v = (ax.x * dy - ax.y * dx) / det;
    if (std::fabs(u) > size.x * 0.5f || std::fabs(v) > size.y * 0.5f) return false;
    if (depth) *depth = origin.z + u * ax.z + v * ay.z;
    return true;
}

namespace Physics2D {

std::vector<BoxCollider2D*> OverlapPointAll(Vec2 point) {
    std::vector<std::pair<float, BoxCollider2D*>> hits;
    World* w = World::Current();
    if (!w) return {};
    for (BoxCollider2D* c : w->Service<ColliderSet>().all) {
        float depth;
        if (c->Hit(point, &depth)) hits.push_back({depth, c});
    }
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<BoxCollider2D*> out;
    for (auto& h : hits) out.push_back(h.second);
    return out;
}

BoxCollider2D* OverlapPoint(Vec2 point) {
    // The read points of a spin ask this a hundred times; no list, no sort.
    World* w = World::Current();
    if (!w) return nullptr;
    BoxCollider2D* best = nullptr;
    float bestDepth = 0;
    for (BoxCollider2D* c : w->Service<ColliderSet>().all) {
        float depth;
        if (c->Hit(point, &depth) && (!best || depth < bestDepth)) {
            best = c;
            bestDepth = depth;
        }
    }
    return best;
}

}  // namespace Physics2D

}  // namespace eng
