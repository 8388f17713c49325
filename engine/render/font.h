#pragma once
// A distance-field font baked by sorvo-bake (fonts/NAME.json with its glyph atlas): glyph metrics
// in pixels at the baked size, scaled to any size when text is laid out.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace eng {

class Texture;

struct Glyph {
    float advance = 0;
    int x = 0, y = 0, w = 0, h = 0;  // rectangle in the atlas, from its top-left corner
    float left = 0, top = 0;  // the bitmap's top-left corner from the pen on the baseline (y up)
    bool present = false;
};

class Font {
public:
    // Reads a baked font file; throws std::runtime_error naming the key on bad input.
    static std::shared_ptr<Font> FromJson(const nlohmann::json& doc, std::string name,
                                          std::shared_ptr<Texture> texture, int textureWidth,
                                          int textureHeight);

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    int textureWidth() const { return textureWidth_; }
    int textureHeight() const { return textureHeight_; }
    float size() const { return size_; }  // em size in pixels the glyphs were baked at
    float spread() const { return spread_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineHeight() const { return lineHeight_; }

    // nullptr for a character the font lacks.
    const Glyph* Find(uint32_t code) const;
    float Kerning(uint32_t left, uint32_t right) const;

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    int textureWidth_ = 1, textureHeight_ = 1;
    float size_ = 1, spread_ = 0, ascent_ = 0, descent_ = 0, lineHeight_ = 1;
    std::array<Glyph, 256> glyphs_{};  // Latin-1 is all the baker writes
    std::unordered_map<uint32_t, float> kerning_;
};

}  // namespace eng
