/*
 * Lays a string out in the element's rectangle and hands its triangles to the UI. Populate
 * compares what the mesh depends on with the last build and, when nothing differs, appends the
 * cached triangles. The repeated measuring in Layout therefore runs only for a rebuild or a call
 * of preferredSize.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/content/registry.h"
#include "engine/render/text_label.h"
#include "engine/ui/rect_transform.h"

namespace eng {

SORVO_COMPONENT(eng::Text)

TextLayout Text::BoxLayout() const {
    Rect r = rectTransform().rect();
    TextLayout l;
    l.size = static_cast<float>(fontSize);
    l.alignment = alignment;
    l.boxMin = r.min();
    l.boxMax = r.max();
    l.wrap = wrap;
    l.lineSpacing = lineSpacing;
    return l;
}

TextLayout Text::Layout() const {
    TextLayout l = BoxLayout();
    if (shrinkToFit && font && !text.empty()) {
        const Rect r = rectTransform().rect();
        // Unwrapped, the block scales with the size and one step finds the fit; wrapped lines
        // break again at the smaller size, so a few steps close in on it.
        for (int step = 0; step < 6; ++step) {
            const Vec2 need = MeasureText(*font, text, l);
            float fit = 1;
            // The tighter axis decides: a text 300 wide in a box 200 wide gives 0.667, which takes
            // a size of 36 to 24.
            if (need.x > r.width && need.x > 0) fit = std::min(fit, r.width / need.x);
            if (need.y > r.height && need.y > 0) fit = std::min(fit, r.height / need.y);
            if (fit >= 0.999f) break;
            l.size *= fit;
            if (!wrap) break;
        }
    }
    return l;
}

Vec2 Text::preferredSize() const {
    return font ? MeasureText(*font, text, Layout()) : Vec2{};
}

void Text::Populate(UiMesh& mesh, uint32_t color) const {
    if (!font || text.empty()) return;
    Key key{text, font.get(), BoxLayout(), shrinkToFit, color};
    // A fresh key holds a null font, so the first call that gets here builds the mesh.
    if (!(key == built_)) {
        cache_.Clear();
        BuildTextMesh(*font, text, Layout(), color, cache_.vertices, cache_.indices);
        built_ = std::move(key);
    }
    mesh.vertices.insert(mesh.vertices.end(), cache_.vertices.begin(), cache_.vertices.end());
    // Copied without an offset, the indices are right only if the mesh held no vertices before
    // this call.
    mesh.indices.insert(mesh.indices.end(), cache_.indices.begin(), cache_.indices.end());
}

const Texture* Text::mainTexture() const {
    return font ? font->texture().get() : nullptr;
}

const Material* Text::drawMaterial() const {
    return material ? material.get() : DefaultTextMaterial();
}

}  // namespace eng
