/*
 * Loads textures, sprites, fonts and materials for Assets, with one loader per type registered
 * during static initialisation. Loading a sprite first loads the shared sprite index, then the
 * texture its entry names; a font likewise loads its atlas through Assets. A loader reports
 * failure by returning null with *error set, and those that read JSON turn exceptions from their
 * helpers into that form. Two variables are shared: the decode flag, which texture loads read, and
 * the art size, which the sprite index load writes.
 */
#include "engine/render/render_assets.h"

#include <fstream>

#include "engine/content/assets.h"
#include "engine/content/content_loader.h"
#include "engine/content/field_reader.h"
#include "engine/render/font.h"
#include "engine/render/image_io.h"
#include "engine/render/material.h"
#include "engine/render/shader_library.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace eng {

namespace {

// Read when a texture loads, so a change reaches only textures loaded afterwards.
bool gDecodePixels = true;
RenderAssets::ArtSize gArtResolution;

// The index the baker writes; loaded once per content root like any asset.
struct SpriteIndex {
    // Keyed by sprite name; an entry holds texture, rect, pivot, pixelsPerUnit and perhaps border.
    nlohmann::json sprites;
    // Keyed by texture ref; an entry holds width and height, and perhaps mipmaps, opaque and
    // variants.
    nlohmann::json textures;
};

// A PNG's size from its header: the signature, then the IHDR chunk with big-endian width and
// height.
bool PngSize(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then 4 each of width and height.
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature, kSignature + 8, b) ||
        std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR")
        return false;
    // Bytes 00 00 02 00 give 2 << 8 = 512.
    auto be = [&](int at) {
        return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]);
    };
    w = be(16);
    h = be(20);
    // A top byte of 0x80 or more makes the int negative, so this also rejects sizes too big for an
    // int.
    return w > 0 && h > 0;
}

std::shared_ptr<Texture> LoadTexture(const std::string& ref, std::string* error) {
    std::string path = Assets::PathOf(ref);
    if (!gDecodePixels || !HasImageCodec()) {
        int w, h;
        if (!PngSize(path, w, h)) {
            *error = "cannot read the PNG header of " + path;
            return nullptr;
        }
        // Built without a decoder, so hasPixels() is false and AddVariants leaves the texture
        // alone.
        return std::make_shared<Texture>(w, h, ref);
    }
    // Checked now, so that a broken file fails the load; decoded when a renderer first needs the
    // pixels and dropped once it has its copy, so that only one atlas at a time is in memory.
    int w = 0, h = 0;
    if (!CheckImageFile(path, w, h, error)) return nullptr;
    // The lambda owns a copy of the path, because it runs after this function has returned.
    return std::make_shared<Texture>(
        w, h, ref, [path](Bitmap& out, std::string* why) { return LoadImageFile(path, out, why); });
}

// A number of an asset file that a float holds; otherwise an error naming it.
float Number(const nlohmann::json& j, const char* what) {
    // Throws instead of filling an error string, so callers must be inside a try block, as the
    // loaders here are.
    if (!FitsFloat(j)) throw std::runtime_error(std::string(what) + ": expected " + kFloatRange);
    return j.get<float>();
}

// The length is not judged here; each caller checks the count it needs.
std::vector<float> Numbers(const nlohmann::json& j, const char* what) {
    if (!j.is_array()) throw std::runtime_error(std::string(what) + ": expected a list of numbers");
    std::vector<float> out;
    for (const auto& e : j) out.push_back(Number(e, what));
    return out;
}

std::shared_ptr<SpriteIndex> LoadSpriteIndex(const std::string& ref, std::string* error) {
    try {
        nlohmann::json doc = ContentLoader::ParseFile(ref);
        // A missing key reads as null and fails the object test. The test of doc itself comes
        // first because value() throws on anything but an object.
        if (!doc.is_object() || !doc.value("sprites", nlohmann::json()).is_object() ||
            !doc.value("textures", nlohmann::json()).is_object()) {
            *error =
                ref + ": expected \"sprites\" and \"textures\" objects (is the content baked?)";
            return nullptr;
        }
        if (doc.contains("artResolution")) {
            auto size = Numbers(doc["artResolution"], "artResolution");
            if (size.size() != 2 || !(size[0] >= 1 && size[1] >= 1))
                throw std::runtime_error("artResolution: expected [width, height] of 1 or more");
            // Fractions are cut off, so 1080.5 becomes 1080. An index without the key leaves the
            // earlier value in place.
            gArtResolution = {static_cast<int>(size[0]), static_cast<int>(size[1])};
        }
        auto index = std::make_shared<SpriteIndex>();
        index->sprites = std::move(doc["sprites"]);
        index->textures = std::move(doc["textures"]);
        return index;
    } catch (const std::exception& e) {
        *error = e.what();
        return nullptr;
    }
}

// The smaller copies the baker wrote of a texture, checked now like the texture itself.
void AddVariants(Texture& texture, const nlohmann::json& variants, const std::string& textureRef) {
    if (!texture.hasPixels() || !variants.is_array()) return;
    for (const nlohmann::json& v : variants) {
        // A missing or mistyped "file" throws, which LoadSprite's catch turns into that sprite's
        // error.
        const std::string file = v.at("file").get<std::string>();
        const std::string path = Assets::PathOf(file);
        int w = 0, h = 0;
        std::string why;
        if (!CheckImageFile(path, w, h, &why))
            throw std::runtime_error("texture '" + textureRef + "': smaller copy " + file + ": " +
                                     why);
        // The size comes from the checked file, not from the index entry.
        texture.AddVariant({w, h, [path](Bitmap& out, std::string* error) {
                                return LoadImageFile(path, out, error);
                            }});
    }
}

std::shared_ptr<Sprite> LoadSprite(const std::string& name, std::string* error) {
    auto index = Assets::Load<SpriteIndex>("sprites.json", error);
    if (!index) return nullptr;
    auto it = index->sprites.find(name);
    if (it == index->sprites.end()) {
        *error = "no sprite '" + name + "' in sprites.json";
        return nullptr;
    }
    try {
        const nlohmann::json& e = *it;
        std::string textureRef = e.at("texture").get<std::string>();
        const nlohmann::json& size = index->textures.at(textureRef);
        float tw = Number(size.at("width"), "width"), th = Number(size.at("height"), "height");
        // Both values divide the rectangle below, so zero must not get through.
        if (!(tw > 0 && th > 0))
            throw std::runtime_error("texture '" + textureRef + "' is listed as " +
                                     size.at("width").dump() + " x " + size.at("height").dump() +
                                     " pixels; expected a width and height above 0");
        auto rect = Numbers(e.at("rect"), "rect");
        auto pivot = Numbers(e.at("pivot"), "pivot");
        // No border means four zeros.
        auto border =
            e.contains("border") ? Numbers(e["border"], "border") : std::vector<float>{0, 0, 0, 0};
        if (rect.size() != 4 || pivot.size() != 2 || border.size() != 4)
            throw std::runtime_error("malformed rect, pivot or border");
        if (rect[2] < 0 || rect[3] < 0)
            throw std::runtime_error("rect: expected a width and height of 0 or more");
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        // Other sprites of the same atlas get this same texture object, so what is set on it below
        // holds for them too.
        sprite->texture = Assets::Load<Texture>(textureRef, error);
        if (!sprite->texture) return nullptr;
        // The flags are only ever switched on here; an absent key leaves the texture as it is.
        if (size.value("mipmaps", false)) sprite->texture->SetWantsMipmaps(true);
        if (size.value("opaque", false)) sprite->texture->SetOpaque(true);
        // Without the hasVariants() test, each further sprite of the atlas would add the same
        // copies again.
        if (size.contains("variants") && !sprite->texture->hasVariants())
            AddVariants(*sprite->texture, size["variants"], textureRef);
        // Rect is x, y, width, height in texels from the top left. In a 512 x 256 texture, {64,
        // 32, 128, 96} gives uvMin (0.125, 0.125) and uvMax (0.375, 0.5).
        sprite->uvMin = {rect[0] / tw, rect[1] / th};
        sprite->uvMax = {(rect[0] + rect[2]) / tw, (rect[1] + rect[3]) / th};
        sprite->pixelSize = {rect[2], rect[3]};
        sprite->pivot = {pivot[0], pivot[1]};
        sprite->pixelsPerUnit = Number(e.at("pixelsPerUnit"), "pixelsPerUnit");
        // Sprite::worldSize() divides by this.
        if (!(sprite->pixelsPerUnit > 0))
            throw std::runtime_error("pixelsPerUnit: expected a number above 0");
        sprite->border = {border[0], border[1], border[2], border[3]};
        return sprite;
    } catch (const std::exception& ex) {
        *error = "sprites.json: sprite '" + name + "': " + ex.what();
        return nullptr;
    }
}

std::shared_ptr<Font> LoadFont(const std::string& ref, std::string* error) {
    try {
        nlohmann::json doc = ContentLoader::ParseFile(ref);
        if (!doc.is_object() || !doc.value("texture", nlohmann::json()).is_string())
            throw std::runtime_error("\"texture\": expected the glyph atlas's file");
        std::string textureRef = doc["texture"].get<std::string>();
        auto texture = Assets::Load<Texture>(textureRef, error);
        // The texture's loader has filled *error, so it is passed on without this font's ref in
        // front.
        if (!texture) return nullptr;
        texture->SetAlphaOnly(true);  // the text shader reads distances from alpha alone
        // The atlas size is taken from the loaded texture, not from the font's JSON.
        return Font::FromJson(doc, ref, texture, texture->width(), texture->height());
    } catch (const std::exception& e) {
        *error = ref + ": " + e.what();
        return nullptr;
    }
}

std::shared_ptr<Material> LoadMaterial(const std::string& ref, std::string* error) {
    try {
        nlohmann::json doc = ContentLoader::ParseFile(ref);
        if (!doc.is_object()) throw std::runtime_error("expected a JSON object");
        // Unknown keys fail the load, so a misspelt "floats" is reported instead of silently
        // ignored.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "shader" && it.key() != "floats")
                throw std::runtime_error("\"" + it.key() + "\": unknown key");
        if (!doc.value("shader", nlohmann::json()).is_string())
            throw std::runtime_error("\"shader\": expected a shader name");
        std::string shader = doc["shader"].get<std::string>();
        if (!FindShader(shader)) {
            // Lists the valid names for the message: "sprite, fade, blur, sdf_text".
            std::string known;
            for (const ShaderInfo& s : BuiltInShaders())
                known += (known.empty() ? "" : ", ") + std::string(s.name);
            throw std::runtime_error("\"shader\": '" + shader + "' is not a built-in shader (" +
                                     known + ")");
        }
        auto material = std::make_shared<Material>(shader, ref);
        if (doc.contains("floats")) {
            if (!doc["floats"].is_object())
                throw std::runtime_error("\"floats\": expected an object of numbers");
            for (auto it = doc["floats"].begin(); it != doc["floats"].end(); ++it) {
                // The temporary label lives until the whole statement ends, so its c_str() stays
                // valid inside Number. A bad _Size is reported as "floats._Size".
                material->SetFloat(it.key(), Number(*it, ("\"floats." + it.key() + "\"").c_str()));
            }
        }
        return material;
    } catch (const std::exception& e) {
        *error = ref + ": " + e.what();
        return nullptr;
    }
}

// Exists for its initialiser, which registers the loaders without any explicit call. It runs in no
// fixed order against the statics of other source files, so RegisterLoader must already work then.
const bool kRegistered = [] {
    Assets::RegisterLoader<Texture>(LoadTexture);
    Assets::RegisterLoader<SpriteIndex>(LoadSpriteIndex);
    Assets::RegisterLoader<Sprite>(LoadSprite);
    Assets::RegisterLoader<Font>(LoadFont);
    Assets::RegisterLoader<Material>(LoadMaterial);
    return true;
}();

}  // namespace

namespace RenderAssets {
// Call this before loading textures; those already loaded are not converted.
void SetDecodePixels(bool decode) {
    gDecodePixels = decode;
}
bool decodePixels() {
    return gDecodePixels;
}
ArtSize ArtResolution() {
    return gArtResolution;
}
}  // namespace RenderAssets

}  // namespace eng
