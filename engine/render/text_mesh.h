#pragma once
// Lays out text in a distance-field font as glyph quads, for world text labels and UI texts alike.
// Lines break at '\n' and, when asked, at spaces to fit the box's width. Text is UTF-8.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.h"

namespace eng {

class Font;

// Where the text block sits in its box, as a 3x3 grid; the values match content files (0 ... 8).
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
constexpr int EnumValueCount(TextAlignment) {
    return 9;
}  // content outside is rejected

struct TextLayout {
    float size = 1;  // em height in local units (world units for labels, pixels for UI)
    TextAlignment alignment = TextAlignment::MiddleCenter;
    Vec2 boxMin{0, 0};  // the box the block is aligned in; a point (min = max) anchors it there
    Vec2 boxMax{0, 0};
    bool wrap = false;  // break lines at spaces to fit the box's width
    float lineSpacing = 1;
    bool operator==(const TextLayout&) const = default;
};

// Appends the quads (counter-clockwise, local z = 0) and returns the laid out block's size.
Vec2 BuildTextMesh(const Font& font, std::string_view utf8, const TextLayout& layout,
                   uint32_t color, std::vector<MeshVertex>& vertices,
                   std::vector<uint16_t>& indices);

// The size the text would take, without building it.
Vec2 MeasureText(const Font& font, std::string_view utf8, const TextLayout& layout);

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace eng
