/*
 * Turns UTF-8 text into glyph quads in two steps. Place decodes the text, breaks it into lines and
 * fixes the scale, the block size and the first baseline; MeasureText stops there, while
 * BuildTextMesh goes on to emit quads line by line. Because both rest on Place, a measured size
 * equals the built one. Line widths are in font pixels and become local units only when multiplied
 * by Placed::scale.
 */
#include "engine/render/text_mesh.h"

#include <algorithm>

#include "engine/render/font.h"

namespace eng {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// The range is half open. The newline or space a line was broken at belongs to no line, so it adds
// no width and shifts no alignment.
struct Line {
    size_t begin, end;  // code point range
    float width;        // in font pixels
};

// The glyph a code point is drawn with: itself, else '?', else nothing.
const Glyph* GlyphFor(const Font& font, uint32_t c) {
    if (const Glyph* g = font.Find(c)) return g;
    return c == ' ' ? nullptr : font.Find('?');
}

// Kerning counts only when the next code point is before `end`, so the last glyph of a line is not
// pulled towards the one that starts the next. With no glyph at all the pen still moves, by a
// quarter of the font size.
float Advance(const Font& font, const std::vector<uint32_t>& text, size_t i, size_t end) {
    const Glyph* g = GlyphFor(font, text[i]);
    float a = g ? g->advance : font.size() * 0.25f;
    if (i + 1 < end) a += font.Kerning(text[i], text[i + 1]);
    return a;
}

float Width(const Font& font, const std::vector<uint32_t>& text, size_t begin, size_t end) {
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += Advance(font, text, i, end);
    return w;
}

// Splits at newlines and, with a width limit (font pixels, > 0), before words that would overflow.
std::vector<Line> BreakLines(const Font& font, const std::vector<uint32_t>& text, float limit) {
    std::vector<Line> lines;
    size_t start = 0;
    // Runs one step past the text so that the last line is closed like the others. Empty text
    // therefore gives one empty line, and Place can subtract 1 from the line count without
    // wrapping around.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n') continue;
        size_t lineStart = start;
        while (limit > 0) {
            // The last space after which the line still fits.
            size_t cut = std::string::npos;
            // With code points 10 wide, no kerning and a limit of 55, "aa bb cc" sets the cut at
            // index 2, then at 5 (width 50), and stops once 60 is exceeding the limit. The first
            // line is "aa bb" and the next starts at index 6, past the space.
            for (size_t k = lineStart; k < i; ++k) {
                if (text[k] == ' ' && Width(font, text, lineStart, k) <= limit) cut = k;
                if (Width(font, text, lineStart, k + 1) > limit) break;
            }
            if (Width(font, text, lineStart, i) <= limit || cut == std::string::npos) break;
            lines.push_back({lineStart, cut, Width(font, text, lineStart, cut)});
            lineStart = cut + 1;
        }
        lines.push_back({lineStart, i, Width(font, text, lineStart, i)});
        start = i + 1;
    }
    return lines;
}

struct Placed {
    std::vector<uint32_t> text;
    std::vector<Line> lines;
    float scale;  // local units per font pixel
    Vec2 size;    // block size in local units
    float firstBaseline;
    float lineStep;
};

Placed Place(const Font& font, std::string_view utf8, const TextLayout& layout) {
    Placed p;
    p.text = DecodeUtf8(utf8);
    p.scale = layout.size / font.size();
    float boxWidth = layout.boxMax.x - layout.boxMin.x;
    // The box width is converted to font pixels to match BreakLines; 0 turns wrapping off, also
    // for a point box.
    p.lines = BreakLines(font, p.text, layout.wrap && boxWidth > 0 ? boxWidth / p.scale : 0);
    p.lineStep = font.lineHeight() * layout.lineSpacing * p.scale;
    float widest = 0;
    for (const Line& l : p.lines) widest = std::max(widest, l.width);
    // One ascent-to-descent span plus a line step for each further line. With ascent 80, descent
    // -20, scale 0.01 and a step of 1.2, three lines take 1 + 2.4 = 3.4.
    float height = (font.ascent() - font.descent()) * p.scale +
                   p.lineStep * static_cast<float>(p.lines.size() - 1);
    p.size = {widest * p.scale, height};
    // The enum order is the arithmetic: MiddleRight is 5, so 5 / 3 gives row 1 and BuildTextMesh's
    // 5 % 3 gives column 2. Reordering the values would break both.
    int row = static_cast<int>(layout.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    float top = row == 0   ? layout.boxMax.y
                : row == 1 ? (layout.boxMin.y + layout.boxMax.y + height) * 0.5f
                           : layout.boxMin.y + height;
    p.firstBaseline = top - font.ascent() * p.scale;
    return p;
}

}  // namespace

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // Guards the continuation loop below, which reads up to s[i + extra] without a check of
        // its own.
        bool truncated = extra > 0 && i + static_cast<size_t>(extra) >= s.size();
        if (extra < 0 || truncated) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For E2 82 AC, extra is 2, the mask is 0x0F and
        // c grows from 0x2 to 0x82 to 0x20AC.
        uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cont = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok &= (cont & 0xC0) == 0x80;
            c = c << 6 | (cont & 0x3F);
        }
        out.push_back(ok ? c : kReplacement);
        // After a bad continuation byte only the lead is skipped, so the bytes behind it are read
        // afresh: E2 41 42 gives U+FFFD, 'A', 'B'.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

Vec2 MeasureText(const Font& font, std::string_view utf8, const TextLayout& layout) {
    return Place(font, utf8, layout).size;
}

Vec2 BuildTextMesh(const Font& font, std::string_view utf8, const TextLayout& layout,
                   uint32_t color, std::vector<MeshVertex>& vertices,
                   std::vector<uint16_t>& indices) {
    Placed p = Place(font, utf8, layout);
    int column = static_cast<int>(layout.alignment) % 3;  // 0 left, 1 centre, 2 right
    float texW = static_cast<float>(font.textureWidth()),
          texH = static_cast<float>(font.textureHeight());
    float baseline = p.firstBaseline;
    for (const Line& line : p.lines) {
        float w = line.width * p.scale;
        float x = column == 0   ? layout.boxMin.x
                  : column == 1 ? (layout.boxMin.x + layout.boxMax.x - w) * 0.5f
                                : layout.boxMax.x - w;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph* g = GlyphFor(font, p.text[i]);
            // Glyphs without a picture still advance the pen below. The limit counts vertices
            // already in the vector and keeps the highest index at 65535, which is all a uint16_t
            // holds; glyphs beyond it are left out.
            if (g && g->w > 0 && g->h > 0 && vertices.size() + 4 <= 65536) {
                float x0 = x + g->left * p.scale, y1 = baseline + g->top * p.scale;
                float x1 = x0 + static_cast<float>(g->w) * p.scale,
                      y0 = y1 - static_cast<float>(g->h) * p.scale;
                float u0 = static_cast<float>(g->x) / texW,
                      u1 = static_cast<float>(g->x + g->w) / texW;
                float vTop = static_cast<float>(g->y) / texH,
                      vBottom = static_cast<float>(g->y + g->h) / texH;
                // The vectors may already hold other quads, so indices start from the current
                // vertex count.
                auto base = static_cast<uint16_t>(vertices.size());
                vertices.push_back({{x0, y0, 0}, {u0, vBottom}, color});
                vertices.push_back({{x1, y0, 0}, {u1, vBottom}, color});
                vertices.push_back({{x1, y1, 0}, {u1, vTop}, color});
                vertices.push_back({{x0, y1, 0}, {u0, vTop}, color});
                for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + k));
            }
            x += Advance(font, p.text, i, line.end) * p.scale;
        }
        baseline -= p.lineStep;
    }
    return p.size;
}

}  // namespace eng
