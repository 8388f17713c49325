#pragma once
// The base of everything the UI draws (images, texts): a colour, an optional material, and whether
// it catches the pointer. A graphic needs a RectTransform on its object and adds one if missing.
#include <memory>

#include "engine/core/object.h"
#include "engine/ui/ui_mesh.h"

namespace eng {

class Canvas;
class Material;
class RectTransform;
class Texture;

inline Color MultiplyColors(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class Graphic : public Component {
public:
    Color color = Color::White();
    std::shared_ptr<Material> material;  // none: the default sprite material
    bool raycastTarget = true;           // transparent graphics catch the pointer too

    void Awake() override;

    RectTransform& rectTransform() const;
    // The root canvas this graphic draws on, or nullptr when it is on none.
    Canvas* canvas() const;

    // A second colour multiplied in while drawing, not saved; buttons tint their graphic with it.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    // The graphic's triangles in its element's local space, in the given colour.
    virtual void Populate(UiMesh& mesh, uint32_t packedColor) const = 0;
    virtual const Texture* mainTexture() const { return nullptr; }
    virtual const Material* drawMaterial() const { return material.get(); }

    // Whether a screen point falls on this graphic's rectangle.
    bool Contains(Vec2 screenPoint) const;

protected:
    template <class F>
    void GraphicFields(F& f) {
        f("color", color);
        f("material", material);
        f("raycastTarget", raycastTarget);
    }

private:
    Color tint_ = Color::White();
};

}  // namespace eng
