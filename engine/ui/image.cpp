/*
 * Turns a sprite or a plain colour into triangles in the element's local space. Populate first
 * settles the rectangle to draw in, then takes one of three routes: nine patches, a single quad or
 * a partial fill. The partial routes share one linear map from position to texture coordinates,
 * built over the whole drawn rectangle, so a fill crops the sprite instead of squeezing it.
 * Texture and mesh both go by activeSprite, which keeps them in step during a sprite swap.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/registry.h"
#include "engine/ui/rect_transform.h"

namespace eng {

SORVO_COMPONENT(eng::Image)

namespace {

// Texture coordinates as a linear map of the drawn rectangle (sprite v = 0 is its top row).
struct UvMap {
    Rect r;
    Vec2 uvBottomLeft, uvTopRight;
    Vec2 At(Vec2 p) const {
        // A rectangle with no extent on an axis maps to the bottom-left coordinate there instead
        // of dividing by zero.
        float tx = r.width != 0 ? (p.x - r.x) / r.width : 0;
        float ty = r.height != 0 ? (p.y - r.y) / r.height : 0;
        return {Lerp(uvBottomLeft.x, uvTopRight.x, tx), Lerp(uvBottomLeft.y, uvTopRight.y, ty)};
    }
};

// Where the ray from the centre at this angle leaves the rectangle.
Vec2 EdgePoint(const Rect& r, float degrees) {
    float a = degrees * kDeg2Rad, dx = std::cos(a), dy = std::sin(a);
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // The ray leaves at the nearer of its two crossings. In a 200 by 100 rectangle at 45 degrees
    // they lie at about 141 and 71, so 71 wins and the point is 50 right of and 50 above the
    // centre. The huge fallback drops an axis the ray runs parallel to.
    float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                       std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
    Vec2 c = r.center();
    return {c.x + dx * t, c.y + dy * t};
}

void RadialFill(UiMesh& mesh, const UvMap& map, float amount, int origin, bool clockwise,
                uint32_t color) {
    const Rect& r = map.r;
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[Clamp(origin, 0, 3)];
    float dir = clockwise ? -1.0f : 1.0f;
    float sweep = 360.0f * amount;
    // The fan's edge bends at each corner inside the sweep.
    float corner = std::atan2(r.height, r.width) * kRad2Deg;
    std::vector<float> steps{0};
    for (float c : {corner, 180 - corner, 180 + corner, 360 - corner}) {
        // A corner's distance along the sweep, from 0 up to 360. Adding 720 keeps the argument
        // positive, because fmod keeps its sign. For a square filled clockwise from the top by
        // 0.25, the corner at 45 degrees gives 765, so 45, inside the sweep of 90; the one at 135
        // gives 315 and is left out.
        float rel = std::fmod(dir * (c - start) + 720.0f, 360.0f);
        if (rel > 0 && rel < sweep) steps.push_back(rel);
    }
    steps.push_back(sweep);
    std::sort(steps.begin(), steps.end());
    Vec2 c = r.center();
    uint16_t centre = mesh.AddVertex(c, map.At(c), color);
    // Only a placeholder: the first pass adds no triangle and then sets it.
    uint16_t prev = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        Vec2 p = EdgePoint(r, start + dir * steps[i]);
        uint16_t v = mesh.AddVertex(p, map.At(p), color);
        // Counter-clockwise at the front, whichever way the fill turns.
        if (i > 0 && clockwise) mesh.AddTriangle(centre, v, prev);
        if (i > 0 && !clockwise) mesh.AddTriangle(centre, prev, v);
        prev = v;
    }
}

// Nine patches: corners at their size, edges stretched along, the middle both ways. Borders that
// do not fit the rectangle shrink in proportion.
void Sliced(UiMesh& mesh, const Rect& r, const Sprite& s, uint32_t color) {
    float left = s.border.x, bottom = s.border.y, right = s.border.z, top = s.border.w;
    // Borders of 30 and 30 in a width of 40 give a scale of 2/3, so each takes 20 and the middle
    // column gets nothing.
    float kx = left + right > r.width && left + right > 0 ? r.width / (left + right) : 1;
    float ky = bottom + top > r.height && bottom + top > 0 ? r.height / (bottom + top) : 1;
    float xs[4] = {r.x, r.x + left * kx, r.x + r.width - right * kx, r.x + r.width};
    float ys[4] = {r.y, r.y + bottom * ky, r.y + r.height - top * ky, r.y + r.height};
    float du = s.uvMax.x - s.uvMin.x, dv = s.uvMax.y - s.uvMin.y;
    float w = s.pixelSize.x > 0 ? s.pixelSize.x : 1, h = s.pixelSize.y > 0 ? s.pixelSize.y : 1;
    // The texture cuts use the unshrunk borders, so a squeezed corner still shows all of its art.
    // A border of 16 on a sprite 64 pixels wide cuts a quarter of the way across.
    float us[4] = {s.uvMin.x, s.uvMin.x + du * left / w, s.uvMax.x - du * right / w, s.uvMax.x};
    // Sprite v grows downwards: the bottom row of patches samples the sprite's bottom rows.
    float vs[4] = {s.uvMax.y, s.uvMax.y - dv * bottom / h, s.uvMin.y + dv * top / h, s.uvMin.y};
    // Patches without width or height are skipped.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                             {us[i + 1], vs[j + 1]}, color);
}

}  // namespace

const Texture* Image::mainTexture() const {
    const Sprite* s = activeSprite();
    return s ? s->texture.get() : nullptr;
}

void Image::SetNativeSize() {
    if (const Sprite* s = activeSprite()) {
        RectTransform& r = rectTransform();
        r.SetSizeWithCurrentAnchors(0, s->pixelSize.x);
        r.SetSizeWithCurrentAnchors(1, s->pixelSize.y);
    }
}

void Image::Populate(UiMesh& mesh, uint32_t color) const {
    RectTransform& rt = rectTransform();
    Rect r = rt.rect();
    const Sprite* s = activeSprite();
    if (s && preserveAspect && s->pixelSize.x > 0 && s->pixelSize.y > 0 && r.width > 0 &&
        r.height > 0) {
        // The rectangle shrinks around its pivot, which keeps the same fraction of the width and
        // height. A square sprite in a 200 by 100 rectangle gets a width of 100, and with pivot
        // 0.5 its left edge moves in by 50.
        float aspect = s->pixelSize.x / s->pixelSize.y;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * rt.pivot.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * rt.pivot.y;
            r.height = h;
        }
    }
    UvMap map{r, s ? s->uvBottomLeft() : Vec2{0, 1}, s ? s->uvTopRight() : Vec2{1, 0}};
    float amount = Clamp01(fillAmount);
    if (amount <= 0) return;
    if (imageType == ImageType::Sliced && s && amount >= 1) {
        Sliced(mesh, r, *s, color);
        return;
    }
    if (amount >= 1) {
        mesh.AddQuad(r.min(), r.max(), map.uvBottomLeft, map.uvTopRight, color);
        return;
    }
    // Cuts the quad down along one axis. An origin other than 1 counts as left or bottom.
    Vec2 lo = r.min(), hi = r.max();
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1)
                lo.x = hi.x - r.width * amount;
            else
                hi.x = lo.x + r.width * amount;
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1)
                lo.y = hi.y - r.height * amount;
            else
                hi.y = lo.y + r.height * amount;
            break;
        case FillMethod::Radial360:
            RadialFill(mesh, map, amount, fillOrigin, fillClockwise, color);
            return;
    }
    // Sampling the map at the cut corners holds the picture still: filled to 0.25 from the left,
    // the quad ends a quarter of the way across the sprite too.
    mesh.AddQuad(lo, hi, map.At(lo), map.At(hi), color);
}

}  // namespace eng
