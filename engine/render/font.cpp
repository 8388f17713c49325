/*
 * Reads a baked font description from JSON into tables that are looked up by character code.
 * FromJson checks values as it fills the font, and an exception on the way discards the
 * half-filled object. Afterwards Find and Kerning answer for unknown characters and pairs with
 * nullptr and 0 instead of throwing.
 */
#include "engine/render/font.h"

#include <stdexcept>

namespace eng {

namespace {
float Number(const nlohmann::json& j, const char* key) {
    // The presence test has to come first: operator[] on a const JSON object requires the key to
    // exist.
    if (!j.contains(key) || !j[key].is_number())
        throw std::runtime_error(std::string("\"") + key + "\": expected a number");
    return j[key].get<float>();
}
}  // namespace

std::shared_ptr<Font> Font::FromJson(const nlohmann::json& doc, std::string name,
                                     std::shared_ptr<Texture> texture, int textureWidth,
                                     int textureHeight) {
    if (!doc.is_object()) throw std::runtime_error("expected a JSON object");
    auto f = std::make_shared<Font>();
    f->name_ = std::move(name);
    f->texture_ = std::move(texture);
    // At least 1, so that dividing by the texture size cannot divide by zero.
    f->textureWidth_ = std::max(1, textureWidth);
    f->textureHeight_ = std::max(1, textureHeight);
    f->size_ = Number(doc, "size");
    f->spread_ = Number(doc, "spread");
    f->ascent_ = Number(doc, "ascent");
    f->descent_ = Number(doc, "descent");
    f->lineHeight_ = Number(doc, "lineHeight");
    if (f->size_ <= 0) throw std::runtime_error("\"size\": must be positive");
    if (!doc.contains("glyphs") || !doc["glyphs"].is_array())
        throw std::runtime_error("\"glyphs\": expected a list");
    for (const auto& g : doc["glyphs"]) {
        if (!g.is_object() || !g.contains("code") || !g["code"].is_number_integer())
            throw std::runtime_error("\"glyphs\": each glyph needs an integer \"code\"");
        auto code = g["code"].get<uint32_t>();
        // Codes beyond the table are skipped, not refused: 255 is stored, 256 is passed over. If a
        // code appears twice, the later glyph overwrites the earlier.
        if (code >= f->glyphs_.size()) continue;
        const auto& rect = g.at("rect");
        const auto& offset = g.at("offset");
        if (!rect.is_array() || rect.size() != 4 || !offset.is_array() || offset.size() != 2)
            throw std::runtime_error("\"glyphs\": glyph " + std::to_string(code) +
                                     " needs \"rect\" [x, y, w, h] and \"offset\"");
        Glyph& out = f->glyphs_[code];
        out.advance = Number(g, "advance");
        out.x = rect[0].get<int>();
        out.y = rect[1].get<int>();
        out.w = rect[2].get<int>();
        out.h = rect[3].get<int>();
        out.left = offset[0].get<float>();
        out.top = offset[1].get<float>();
        out.present = true;
    }
    if (doc.contains("kerning")) {
        for (const auto& k : doc["kerning"]) {
            if (!k.is_array() || k.size() != 3)
                throw std::runtime_error("\"kerning\": expected [left, right, amount] entries");
            // The left code goes into the upper 16 bits and the right into the lower, so the pair
            // 65, 86 has the key 65 * 65536 + 86 = 4259926. Kerning() must pack the same way, and
            // the right code must stay below 65536 or it would spill into the left.
            f->kerning_[k[0].get<uint32_t>() << 16 | k[1].get<uint32_t>()] = k[2].get<float>();
        }
    }
    return f;
}

const Glyph* Font::Find(uint32_t code) const {
    if (code >= glyphs_.size() || !glyphs_[code].present) return nullptr;
    return &glyphs_[code];
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    // Saves hashing each pair for a font without kerning.
    if (kerning_.empty()) return 0;
    auto it = kerning_.find(left << 16 | right);
    return it == kerning_.end() ? 0.0f : it->second;
}

}  // namespace eng
