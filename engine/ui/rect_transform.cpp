/*
 * Computes UI rectangles from anchors and keeps the transforms in step with them. Sizes are
 * derived on demand from the parents, while positions live in the transform and are shifted by
 * LayoutSelf, which remembers the last anchor reference and parent. UpdateLayout walks down from
 * one element. Position reads and writes instead refresh the chain above through EnsureLaidOut,
 * because an anchored offset is measured from lastReference_, which must be current.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/content/registry.h"
#include "engine/ui/canvas.h"

namespace eng {

SORVO_COMPONENT(eng::RectTransform)

RectTransform* RectTransform::parentRect() const {
    // Looks one level up only: a parent without a RectTransform ends the chain, and this element
    // is laid out as a root.
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::SizeIn(Vec2 ps) const {
    if (driven_) return drivenSize_;
    // Anchors 0 and 1 in a parent 800 wide with a sizeDelta of -40 give 760; when both anchors
    // coincide, sizeDelta is the size.
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vec2 RectTransform::size() const {
    if (driven_) return drivenSize_;
    RectTransform* p = parentRect();
    return SizeIn(p ? p->size() : Vec2{});
}

Rect RectTransform::RectOfSize(Vec2 s) const {
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::rect() const {
    return RectOfSize(size());
}

Vec2 RectTransform::ReferenceIn(const RectTransform* p, Vec2 ps) const {
    if (!p || driven_) return {};
    const Rect pr = p->RectOfSize(ps);
    // The pivot picks the point between the anchors. With anchors 0 and 0.5 and pivot 0.5 that is
    // 0.25, which in a parent 800 wide with a centred pivot lies at -400 + 200 = -200.
    Vec2 a{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
           anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::LayoutSelf() {
    RectTransform* p = parentRect();
    LayoutSelf(p, p ? p->size() : Vec2{});
}

void RectTransform::LayoutSelf(const RectTransform* parentRect, Vec2 parentSize) {
    if (driven_) {
        laidOut_ = true;
        return;
    }
    Transform* parent = transform().parent();
    Vec2 ref = ReferenceIn(parentRect, parentSize);
    Vec3 p = transform().localPosition();
    if (!laidOut_) {
        laidOut_ = true;
        // NaN means no anchored position was given: the element stays put and only its reference
        // is recorded.
        if (!std::isnan(initialAnchoredPosition_.x)) {
            p.x = ref.x + initialAnchoredPosition_.x;
            p.y = ref.y + initialAnchoredPosition_.y;
            transform().SetLocalPosition(p);
        }
    } else if (lastParent_.Get() == parent && !(ref == lastReference_)) {
        // A re-parented element keeps the place its transform gave it; otherwise it follows its
        // anchors.
        p.x += ref.x - lastReference_.x;
        p.y += ref.y - lastReference_.y;
        transform().SetLocalPosition(p);
    }
    // Recorded after re-parenting too, so the next pass measures from the new parent. An element
    // anchored to the right edge of a centred parent that grows from 800 to 1000 sees its
    // reference go from 400 to 500 and moves by 100.
    lastReference_ = ref;
    lastParent_ = parent;
}

void RectTransform::UpdateLayout() {
    RectTransform* p = parentRect();
    LayoutTree(p, p ? p->size() : Vec2{});
}

void RectTransform::LayoutTree(const RectTransform* parent, Vec2 parentSize) {
    LayoutSelf(parent, parentSize);
    // Derived from the size passed down, so children needn't climb the tree again.
    const Vec2 mine = SizeIn(parentSize);
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        if (auto* r = child->gameObject().GetComponent<RectTransform>()) r->LayoutTree(this, mine);
    }
}

// Queries lay out the chain above them first, like reading a cache that fills on demand.
void RectTransform::EnsureLaidOut() const {
    std::vector<RectTransform*> chain;
    for (RectTransform* r = const_cast<RectTransform*>(this); r; r = r->parentRect())
        chain.push_back(r);
    // Comes before the layout calls, which read the topmost element's size.
    if (Canvas* c = chain.back()->gameObject().GetComponent<Canvas>()) c->PlaceOnScreen();
    // Ancestors are refreshed as well, since the world matrix used by GetWorldCorners includes
    // their positions.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->LayoutSelf();
}

Vec2 RectTransform::anchoredPosition() const {
    EnsureLaidOut();
    Vec3 p = transform().localPosition();
    return {p.x - lastReference_.x, p.y - lastReference_.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    EnsureLaidOut();
    Vec3 p = transform().localPosition();
    transform().SetLocalPosition(
        {lastReference_.x + position.x, lastReference_.y + position.y, p.z});
}

// Solves SizeIn for sizeDelta: a size of 300 under anchors 0 and 1 in a parent 800 wide stores
// -500. A driven size still takes precedence.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float s) {
    RectTransform* p = parentRect();
    Vec2 ps = p ? p->size() : Vec2{};
    if (axis == 0)
        sizeDelta.x = s - ps.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = s - ps.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetFixed(Vec2 anchor, Vec2 s, Vec2 anchoredPos, Vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    sizeDelta = s;
    // Must come last: it lays the element out with the new anchors and pivot before measuring the
    // offset.
    SetAnchoredPosition(anchoredPos);
}

void RectTransform::SetStretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-(left + right), -(bottom + top)};
    // Converts insets to a pivot offset. Insets of 20 left and 60 right with pivot 0.5 give 10 -
    // 30 = -20; in a parent 800 wide the element is 720 wide and spans -380 to 340.
    SetAnchoredPosition(
        {left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y});
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
    EnsureLaidOut();
    Rect r = rect();
    const Mat4& m = transform().LocalToWorld();
    corners[0] = m.TransformPoint({r.x, r.y, 0});
    corners[1] = m.TransformPoint({r.x, r.y + r.height, 0});
    corners[2] = m.TransformPoint({r.x + r.width, r.y + r.height, 0});
    corners[3] = m.TransformPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
    Vec3 c[4];
    GetWorldCorners(c);
    // point = c0 + s * (c3 - c0) + t * (c1 - c0), solved in the screen plane.
    float ax = c[3].x - c[0].x, ay = c[3].y - c[0].y;
    float bx = c[1].x - c[0].x, by = c[1].y - c[0].y;
    float det = ax * by - ay * bx;
    // The edges are parallel or have no length, so there is no area to hit and no solution to
    // divide for.
    if (std::fabs(det) < 1e-6f) return false;
    float px = point.x - c[0].x, py = point.y - c[0].y;
    float s = (px * by - py * bx) / det;
    float t = (ax * py - ay * px) / det;
    // Both are fractions along the element's own edges, so rotation and scale need no special
    // case; the border counts as inside.
    return s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

}  // namespace eng
