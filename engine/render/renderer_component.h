#pragma once
// The base of every component that draws in the world (sprites, text labels, particles): material,
// sorting layer and order, and a property block of per-renderer float overrides. Enabled renderers
// of active objects are drawn each frame by the world's FrameRenderer, in the order they were
// enabled when their sorting keys and depth are equal.
#include <memory>

#include "engine/core/object.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"

namespace eng {

class RendererComponent : public Component {
public:
    std::shared_ptr<Material>
        material;  // none: the kind's default ("sprite", or "sdf_text" for text)
    int sortingLayer = 0;
    int sortingOrder = 0;

    // Copies: later changes to the block reach the renderer only through another SetPropertyBlock.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    // Fills `out` with this renderer's overrides (empty when none were set).
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

    // Adds this renderer's triangles to the frame's list.
    virtual void Draw(DrawList& list) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <class F>
    void RendererFields(F& f) {
        f("material", material);
        f("sortingLayer", sortingLayer);
        f("sortingOrder", sortingOrder);
    }
    // The state every item of this renderer shares; `fallback` stands in for a missing material.
    // Clipped by the nearest ClipRect above the renderer, if any.
    DrawState BaseState(const DrawList& list, const Material* fallback = nullptr) const;
    // True when the object's world matrix mirrors (negative determinant), which turns the front
    // side.
    static bool Mirrors(const Mat4& m);

private:
    friend class FrameRenderer;
    MaterialPropertyBlock block_;
    size_t frameSlot_ = 0;  // index in the frame renderer's list while registered
};

}  // namespace eng
