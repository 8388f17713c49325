#pragma once
// Text in the world (a "3D text label"): laid out around the object's origin in a distance-field
// font, drawn with the "sdf_text" material unless given another.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/renderer_component.h"
#include "engine/render/text_mesh.h"

namespace eng {

class TextLabel : public RendererComponent {
public:
    std::string text;
    std::shared_ptr<Font> font;  // none draws nothing
    float size = 1;              // em height in world units
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::MiddleCenter;  // where the origin sits on the block
    float lineSpacing = 1;

    template <class F>
    void Fields(F& f) {
        f("text", text);
        f("font", font);
        f("size", size);
        f("color", color);
        f("alignment", alignment);
        f("lineSpacing", lineSpacing);
        RendererFields(f);
    }

    void Draw(DrawList& list) override;
    // The laid out block's size in local units.
    Vec2 Measure() const;

private:
    struct Key {
        std::string text;
        const Font* font = nullptr;
        TextLayout layout;
        uint32_t color = 0;
        bool mirrored = false;
        bool operator==(const Key&) const = default;
    };
    Key built_;
    std::vector<MeshVertex> vertices_;
    std::vector<uint16_t> indices_;
};

// The material texts use when they name none.
const Material* DefaultTextMaterial();

}  // namespace eng
