#pragma once
// A UI text: a string laid out in its rectangle in a distance-field font, fontSize canvas units per
// em, aligned by alignment (0 ... 8, upper-left to lower-right). Drawn with the "sdf_text" material
// unless given another (an outline material, for instance).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/graphic.h"

namespace eng {

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;  // none draws nothing
    int fontSize = 36;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;  // break lines at spaces to fit the rectangle's width
    float lineSpacing = 1;
    bool shrinkToFit = false;  // draw smaller than fontSize when the text would overflow its box

    template <class F>
    void Fields(F& f) {
        f("text", text);
        f("font", font);
        f("fontSize", fontSize);
        GraphicFields(f);
        f("alignment", alignment);
        f("wrap", wrap);
        f("lineSpacing", lineSpacing);
        f("shrinkToFit", shrinkToFit);
    }

    // The size the text takes at its current settings, in canvas units.
    Vec2 preferredSize() const;

    void Populate(UiMesh& mesh, uint32_t packedColor) const override;
    const Texture* mainTexture() const override;
    const Material* drawMaterial() const override;

private:
    // The layout in the box at fontSize; Layout() is the same shrunk to fit where asked.
    TextLayout BoxLayout() const;
    TextLayout Layout() const;

    // What the mesh depends on: the box's layout before any shrinking, which is measured only
    // when the mesh is built again.
    struct Key {
        std::string text;
        const Font* font = nullptr;
        TextLayout box;
        bool shrink = false;
        uint32_t color = 0;
        bool operator==(const Key&) const = default;
    };
    // Laid out again only when something it depends on changed.
    mutable Key built_;
    mutable UiMesh cache_;
};

}  // namespace eng
