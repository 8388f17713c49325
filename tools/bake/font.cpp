/*
 * Renders the glyphs of one font as distance fields, packs them into a single page and writes that
 * page with a JSON of metrics. BakeFont sets up FreeType, loads and renders each character, hands
 * the images to PackAtlas and then writes both files. The lists glyphs and entries grow together
 * and placements come back in the same order, so an index means the same glyph in all three.
 */
#include "tools/bake/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/bake/atlas.h"

namespace bake {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Owns the library and the face, so that an exception anywhere in BakeFont releases both.
class FreeType {
public:
    FreeType() {
        if (FT_Init_FreeType(&lib_)) throw std::runtime_error("cannot start FreeType");
    }
    ~FreeType() {
        // The face goes before the library it belongs to; it is still null when BakeFont stopped
        // before opening the font.
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(lib_);
    }
    FT_Library lib() const { return lib_; }
    // Handed out by reference so that FT_New_Face stores the face where the destructor finds it.
    FT_Face& face() { return face_; }

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

// FreeType's 26.6 fixed point counts 64 units to the pixel: 2208 becomes 34.5.
double Px(FT_Pos v) {
    return static_cast<double>(v) / 64.0;
}

struct Glyph {
    unsigned code;
    // Kept because kerning is looked up by glyph index, not by character code.
    FT_UInt index;
    double advance;
    int left, top;
};

}  // namespace

void BakeFont(const FontJob& job) {
    if (job.size < 8 || job.size > 256)
        throw std::runtime_error("font size must be within 8 ... 256");
    if (job.spread < 1 || job.spread > 32)
        throw std::runtime_error("spread must be within 1 ... 32");
    FreeType ft;
    FT_Int spread = job.spread;
    // The spread is a property of the renderer, not of the face, so it has to be set before the
    // first glyph is rendered.
    if (FT_Property_Set(ft.lib(), "sdf", "spread", &spread))
        throw std::runtime_error("this FreeType has no distance-field renderer");
    if (FT_New_Face(ft.lib(), job.fontFile.c_str(), 0, &ft.face()))
        throw std::runtime_error(job.fontFile + ": cannot open font");
    FT_Face face = ft.face();
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(job.size)))
        throw std::runtime_error(job.fontFile + ": cannot set size");

    std::vector<unsigned> codes;
    for (unsigned c = 32; c < 127; ++c) codes.push_back(c);
    for (unsigned c = 160; c < 256; ++c) codes.push_back(c);

    std::vector<Glyph> glyphs;
    std::vector<AtlasEntry> entries;
    for (unsigned code : codes) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 is FreeType's answer for a character the font lacks; such a character gets no
        // entry in the JSON.
        if (index == 0) continue;
        // Unhinted outlines: the field is scaled at run time, so grid fitting at one size only
        // harms.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING))
            throw std::runtime_error(job.fontFile + ": glyph " + std::to_string(code));
        FT_GlyphSlot slot = face->glyph;
        Glyph g{code, index, Px(slot->advance.x), 0, 0};
        Bitmap image;
        // A space has an advance but no outline points to render. It still gets a glyph and an
        // entry with an empty image, which keeps the lists in step.
        if (slot->outline.n_points > 0) {
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF))
                throw std::runtime_error(job.fontFile +
                                         ": cannot render the distance field of glyph " +
                                         std::to_string(code));
            // The next load reuses the slot, so the pixels are copied now. Source rows lie pitch
            // bytes apart, with one byte for each pixel.
            const FT_Bitmap& bm = slot->bitmap;
            image = Bitmap(static_cast<int>(bm.width), static_cast<int>(bm.rows));
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    uint8_t* p = image.Pixel(x, y);
                    p[0] = p[1] = p[2] = 255;
                    p[3] = bm.buffer[y * bm.pitch + x];
                }
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
        }
        glyphs.push_back(g);
        // Beyond the field's margin the distance is 0 anyway: no extrusion needed.
        entries.push_back({std::to_string(code), std::move(image), 0});
    }

    std::vector<Placement> placements;
    std::vector<Bitmap> pages = PackAtlas(entries, 2048, 1, placements);
    // The JSON names one texture and its glyphs carry no page number, so a second page could not
    // be described.
    if (pages.size() != 1)
        throw std::runtime_error(job.name +
                                 ": the glyphs need more than one 2048 atlas; bake smaller");

    fs::path dir = fs::path(job.outDir) / "fonts";
    fs::create_directories(dir);
    std::string texture = "fonts/" + job.name + ".png";
    WritePng((fs::path(job.outDir) / texture).string(), pages[0]);

    json jg = json::array();
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const Bitmap& b = entries[i].image;
        jg.push_back({{"code", g.code},
                      {"advance", g.advance},
                      {"rect", {placements[i].x, placements[i].y, b.width, b.height}},
                      {"offset", {g.left, g.top}}});
    }
    json kerning = json::array();
    // Pairs are ordered, left glyph first: the full set of 191 glyphs makes 36481 lookups. Pairs
    // with no horizontal kerning are left out to keep the list short.
    if (FT_HAS_KERNING(face))
        for (const Glyph& a : glyphs)
            for (const Glyph& b : glyphs) {
                FT_Vector k;
                if (FT_Get_Kerning(face, a.index, b.index, FT_KERNING_UNFITTED, &k) == 0 &&
                    k.x != 0)
                    kerning.push_back({a.code, b.code, Px(k.x)});
            }
    json doc = {{"texture", texture},
                {"size", job.size},
                {"spread", job.spread},
                {"ascent", Px(face->size->metrics.ascender)},
                {"descent", Px(face->size->metrics.descender)},
                {"lineHeight", Px(face->size->metrics.height)},
                {"glyphs", jg},
                {"kerning", kerning}};
    std::ofstream out(dir / (job.name + ".json"));
    out << doc.dump() << "\n";
    if (!out) throw std::runtime_error((dir / (job.name + ".json")).string() + ": cannot write");
}

}  // namespace bake
