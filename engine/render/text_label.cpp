#include "engine/render/text_label.h"

#include <utility>

#include "engine/content/registry.h"

namespace eng {

SORVO_COMPONENT(eng::TextLabel)

const Material* DefaultTextMaterial() {
    static const Material kText("sdf_text", "default text");
    return &kText;
}

namespace {
TextLayout LayoutOf(const TextLabel& t) {
    TextLayout l;
    l.size = t.size;
    l.alignment = t.alignment;
    l.lineSpacing = t.lineSpacing;
    return l;
}
}  // namespace

Vec2 TextLabel::Measure() const {
    return font ? MeasureText(*font, text, LayoutOf(*this)) : Vec2{};
}

void TextLabel::Draw(DrawList& list) {
    if (!font || text.empty() || color.a <= 0) return;
    const Mat4& world = transform().LocalToWorld();
    Key key{text, font.get(), LayoutOf(*this), PackColor(color), Mirrors(world)};
    // Laid out again only when something it depends on changed.
    if (!(key == built_)) {
        vertices_.clear();
        indices_.clear();
        BuildTextMesh(*font, text, key.layout, key.color, vertices_, indices_);
        // Under a mirroring transform the front is the other side: wind every triangle the other
        // way.
        if (key.mirrored)
            for (size_t i = 0; i + 2 < indices_.size(); i += 3)
                std::swap(indices_[i + 1], indices_[i + 2]);
        built_ = std::move(key);
    }
    if (indices_.empty()) return;
    DrawState s = BaseState(list, DefaultTextMaterial());
    s.texture = font->texture().get();
    list.AddMesh(s, world, vertices_, indices_);
}

}  // namespace eng
