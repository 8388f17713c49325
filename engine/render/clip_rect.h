#pragma once
// Clips every world renderer at or below its object to a rectangle of its object's local XY plane,
// as a reel window clips the tiles of its cylinder. Drawn through the draw list's scissor
// rectangles.
#include "engine/core/object.h"
#include "engine/render/draw_list.h"

namespace eng {

class ClipRect : public Component {
public:
    Vec2 size{1, 1};  // local units
    Vec2 offset{0, 0};

    template <class F>
    void Fields(F& f) {
        f("size", size);
        f("offset", offset);
    }
    template <class R>
    void CheckFields(R& r) const {
        if (size.x < 0 || size.y < 0)
            r.Fail("ClipRect.size", "expected a width and height of 0 or more");
    }

    void OnEnable() override;
    void OnDisable() override;

    // The rectangle on screen, in the list's normalised device coordinates; worked out once per
    // build of the list, since every renderer below the clip asks for it.
    const ScissorRect& Project(const DrawList& list) const;

    // The nearest enabled clip at or above the component's object, or nullptr; free while no clip
    // is enabled in the world.
    static const ClipRect* Enclosing(const Component& c);

private:
    mutable ScissorRect projected_;
    mutable const DrawList* projectedFor_ = nullptr;
    mutable uint64_t projectedGeneration_ = 0;
};

}  // namespace eng
