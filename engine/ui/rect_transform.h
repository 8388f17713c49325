#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle.
//
// Anchors are fractions of the parent rectangle (0 = left/bottom, 1 = right/top). The element's
// size is the distance between its anchors plus sizeDelta; its pivot sits at anchoredPosition from
// the point between the anchors that the pivot names. All of it is in the parent's local units.
//
// The object's Transform stays the truth for where the element is, so tweens and code may move it
// freely: a layout pass only shifts an element by as much as its anchor reference moved (the parent
// was resized, the anchors or pivot changed), which keeps anchoredPosition as it was.
#include <cmath>
#include <limits>

#include "engine/core/object.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    template <class F>
    void Fields(F& f) {
        f("anchorMin", anchorMin);
        f("anchorMax", anchorMax);
        f("pivot", pivot);
        f("sizeDelta", sizeDelta);
        // When absent, the element stays where its object's position put it.
        f("anchoredPosition", initialAnchoredPosition_);
    }

    void Awake() override { UpdateLayout(); }

    // The pivot's offset from the anchor reference point.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);

    // Width and height in local units.
    Vec2 size() const;
    // This element's rectangle in its own local space (the pivot is the origin).
    Rect rect() const;
    // Sets the size along one axis (0 = x, 1 = y) whatever the anchors are.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors and pivot at one point, with the given size and anchored position.
    void SetFixed(Vec2 anchor, Vec2 size, Vec2 anchoredPos, Vec2 pivotAt = {0.5f, 0.5f});
    // Anchors at the parent's corners with insets: the element stretches with its parent.
    void SetStretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // World corners in the order bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 (&corners)[4]) const;
    // Whether a world point (its x, y; the UI's world is screen pixels) falls inside the rectangle
    // as the element's full transform shows it; false for a collapsed (zero-scale) element.
    bool ContainsWorldPoint(Vec2 point) const;

    RectTransform* parentRect() const;

    // Brings this element and every active descendant up to date with their parents' rectangles.
    void UpdateLayout();

    // Set by a root canvas: its size follows the screen instead of anchors.
    void SetDrivenSize(Vec2 size) {
        driven_ = true;
        drivenSize_ = size;
    }

private:
    static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
    // The size and anchor reference point within a parent of the given size: a layout pass walks
    // down the tree with each parent's size instead of climbing to the root for every element.
    Vec2 SizeIn(Vec2 parentSize) const;
    Vec2 ReferenceIn(const RectTransform* parent, Vec2 parentSize) const;
    Rect RectOfSize(Vec2 size) const;
    void LayoutSelf();
    void LayoutSelf(const RectTransform* parent, Vec2 parentSize);
    void LayoutTree(const RectTransform* parent, Vec2 parentSize);
    void EnsureLaidOut() const;

    Vec2 initialAnchoredPosition_{kUnset, kUnset};
    Vec2 lastReference_{};
    Ref<Transform> lastParent_;
    bool laidOut_ = false;
    bool driven_ = false;
    Vec2 drivenSize_{};
};

}  // namespace eng
