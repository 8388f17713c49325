/*
 * Turns a folder of SVG files into texture files and a sprites.json that says where each sprite
 * lies in them. Manifest reads the settings and gives each file a SpriteRecipe; BakeSprites sorts
 * the recipes into shared atlases and own textures, rasterises them, writes the textures and
 * records both in JSON. The order matters: names are resolved before unused manifest entries are
 * looked for, old textures go only after the new ones are written, and the index comes last.
 */
#include "tools/bake/sprites.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tools/bake/atlas.h"
#include "tools/bake/bitmap.h"

namespace bake {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct SpriteRecipe {
    std::string name;
    std::string file;
    std::string atlas;  // empty for its own texture
    double scale = 1;
    // In pixels, with 0 for not given. When both are 0 the size comes from scale; when one is set
    // the other follows the aspect, and scale is not used.
    int width = 0, height = 0;
    double pixelsPerUnit = 100;
    double pivot[2] = {0.5, 0.5};
    double border[4] = {0, 0, 0, 0};
    int extrude = 1;
    bool mipmaps = false;  // drawn much smaller than baked somewhere
};

// The constructor checks the top-level settings, while Resolve checks groups and sprite entries as
// it reaches them. Resolve also notes in used_ which sprite entries were taken, so
// CheckAllSpritesUsed may run only after every file is resolved; earlier it would report valid
// entries as missing.
class Manifest {
public:
    explicit Manifest(std::string path) : path_(std::move(path)) {
        std::ifstream in(path_);
        if (!in) throw std::runtime_error(path_ + ": cannot read");
        try {
            doc_ = json::parse(in);
        } catch (const json::parse_error& e) {
            throw std::runtime_error(path_ + ": " + e.what());
        }
        if (!doc_.is_object()) Fail("", "expected a JSON object");
        maxSize = Int(doc_, "maxSize", 2048, "");
        padding = Int(doc_, "padding", 2, "");
        // A power of two shares no bit with the number below it: 2048 & 2047 is 0, while 1536 &
        // 1535 leaves 1024. The lower limit also keeps out 0 and negative numbers.
        if (maxSize < 64 || (maxSize & (maxSize - 1)) != 0)
            Fail("maxSize", "must be a power of two of at least 64");
        if (padding < 0) Fail("padding", "must not be negative");
        if (!doc_.contains("groups") || !doc_["groups"].is_array())
            Fail("groups", "expected a list of groups");
        if (doc_.contains("artResolution")) {
            const json& r = doc_["artResolution"];
            if (!r.is_array() || r.size() != 2 || !r[0].is_number_integer() ||
                !r[1].is_number_integer() || r[0].get<int>() < 1 || r[1].get<int>() < 1)
                Fail("artResolution", "expected [width, height] in pixels");
            artResolution = r;
        }
        if (doc_.contains("detailTiers")) {
            const json& t = doc_["detailTiers"];
            if (!t.is_array()) Fail("detailTiers", "expected a list of numbers");
            for (const json& v : t) {
                // Both bounds are excluded: a share of 1 would only repeat the texture, and 0
                // would leave nothing of it.
                if (!v.is_number() || !(v.get<double>() > 0 && v.get<double>() < 1))
                    Fail("detailTiers", "expected numbers between 0 and 1");
                detailTiers.push_back(v.get<double>());
            }
        }
    }

    // The recipe of one SVG file: defaults, then its group, then its own entry.
    SpriteRecipe Resolve(const std::string& name, const std::string& file) {
        SpriteRecipe s;
        s.name = name;
        s.file = file;
        s.pixelsPerUnit = Number(doc_, "pixelsPerUnit", 100, "");
        const json* group = nullptr;
        std::string where;
        // The first matching group wins, so narrow patterns must stand before a catch-all such as
        // "*". The loop stops with where still naming the matched group, for the messages below.
        for (size_t i = 0; i < doc_["groups"].size() && !group; ++i) {
            const json& g = doc_["groups"][i];
            where = "groups[" + std::to_string(i) + "]";
            if (!g.is_object() || !g.contains("match") || !g["match"].is_string())
                Fail(where, "each group needs a \"match\" pattern");
            if (WildcardMatch(g["match"].get<std::string>(), name)) group = &g;
        }
        if (!group) Fail("groups", "no group matches '" + name + "' (" + file + ")");
        // A sprite with its own texture keeps an empty atlas name, which is how BakeSprites tells
        // the two kinds apart.
        bool own = group->value("ownTexture", false);
        if (!own) {
            if (!group->contains("atlas") || !(*group)["atlas"].is_string())
                Fail(where, "a group names its \"atlas\" or sets \"ownTexture\"");
            s.atlas = (*group)["atlas"].get<std::string>();
        }
        Apply(*group, s, where);
        // contains is false for a value that is not an object, so a malformed "sprites" passes
        // here and is reported by CheckAllSpritesUsed.
        if (doc_.contains("sprites") && doc_["sprites"].contains(name)) {
            const json& own_entry = doc_["sprites"][name];
            Apply(own_entry, s, "sprites." + name);
            used_.insert(name);
        }
        return s;
    }

    // Entries for sprites that do not exist are mistakes, not silence.
    void CheckAllSpritesUsed() const {
        if (!doc_.contains("sprites")) return;
        if (!doc_["sprites"].is_object()) Fail("sprites", "expected an object");
        for (auto it = doc_["sprites"].begin(); it != doc_["sprites"].end(); ++it)
            if (!used_.count(it.key())) Fail("sprites." + it.key(), "no SVG file of that name");
    }

    int maxSize = 2048;
    int padding = 2;
    json artResolution;               // the screen size the art is drawn for; null when not given
    std::vector<double> detailTiers;  // smaller copies of each texture, as shares of its size

private:
    [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
        throw std::runtime_error(path_ + (key.empty() ? "" : ": " + key) + ": " + what);
    }
    double Number(const json& j, const char* key, double fallback, const std::string& where) const {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_number()) Fail(where.empty() ? key : where + "." + key, "expected a number");
        return j[key].get<double>();
    }
    int Int(const json& j, const char* key, int fallback, const std::string& where) const {
        if (!j.contains(key)) return fallback;
        // A number written as 2.0 is parsed as floating point and refused.
        if (!j[key].is_number_integer())
            Fail(where.empty() ? key : where + "." + key, "expected an integer");
        return j[key].get<int>();
    }
    void Numbers(const json& j, const char* key, double* out, size_t n,
                 const std::string& where) const {
        // An absent key leaves out untouched, so the default or the group's values stay in force.
        if (!j.contains(key)) return;
        const json& a = j[key];
        if (!a.is_array() || a.size() != n)
            Fail(where + "." + key, "expected " + std::to_string(n) + " numbers");
        for (size_t i = 0; i < n; ++i) {
            if (!a[i].is_number()) Fail(where + "." + key, "expected numbers");
            out[i] = a[i].get<double>();
        }
    }
    void Apply(const json& j, SpriteRecipe& s, const std::string& where) const {
        static const std::set<std::string> known = {"match",  "atlas",   "ownTexture",    "scale",
                                                    "width",  "height",  "pixelsPerUnit", "pivot",
                                                    "border", "extrude", "mipmaps"};
        if (!j.is_object()) Fail(where, "expected an object");
        // A misspelt key would otherwise be ignored without a word.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!known.count(it.key())) Fail(where + "." + it.key(), "unknown key");
        // The three size keys are replaced together, not one by one. If a group sets width 256 and
        // a sprite sets only scale 0.5, width goes back to 0 and the scale takes effect; an
        // inherited width would make Rasterise ignore it. The keys further down are inherited
        // singly.
        if (j.contains("scale") || j.contains("width") || j.contains("height")) {
            s.scale = Number(j, "scale", 1, where);
            s.width = Int(j, "width", 0, where);
            s.height = Int(j, "height", 0, where);
        }
        s.pixelsPerUnit = Number(j, "pixelsPerUnit", s.pixelsPerUnit, where);
        s.extrude = Int(j, "extrude", s.extrude, where);
        if (j.contains("mipmaps")) {
            if (!j["mipmaps"].is_boolean()) Fail(where + ".mipmaps", "expected true or false");
            s.mipmaps = j["mipmaps"].get<bool>();
        }
        Numbers(j, "pivot", s.pivot, 2, where);
        Numbers(j, "border", s.border, 4, where);
        if (s.scale <= 0 || s.width < 0 || s.height < 0) Fail(where, "sizes must be positive");
        if (s.pixelsPerUnit <= 0) Fail(where + ".pixelsPerUnit", "must be positive");
        if (s.extrude < 0 || s.extrude > 64) Fail(where + ".extrude", "must be within 0 ... 64");
    }

    std::string path_;
    json doc_;
    std::set<std::string> used_;
};

// Rasterises at the recipe's size; returns the scale from SVG units to pixels.
Bitmap Rasterise(const SpriteRecipe& s, double& pixelsPerSvgUnit) {
    double w, h;
    // SvgSize returns only with both sides above zero, so the divisions below are defined.
    SvgSize(s.file, w, h);
    int pw = s.width, ph = s.height;
    if (pw == 0 && ph == 0) {
        pw = static_cast<int>(std::lround(w * s.scale));
        ph = static_cast<int>(std::lround(h * s.scale));
    } else if (pw == 0) {
        pw = static_cast<int>(std::lround(w * ph / h));
    } else if (ph == 0) {
        ph = static_cast<int>(std::lround(h * pw / w));
    }
    // Taken from the rounded height, so it is the scale really drawn: a height of 33 at scale 0.5
    // becomes 17 pixels and a factor of about 0.515. This one factor serves both axes of the
    // border.
    pixelsPerSvgUnit = static_cast<double>(ph) / h;
    Bitmap b = RasteriseSvg(s.file, pw, ph);
    // The factor above and the size written to the index hold only for the size asked for, so any
    // other result stops the bake.
    if (b.width != pw || b.height != ph)
        throw std::runtime_error(s.file + ": rasterised at " + std::to_string(b.width) + "x" +
                                 std::to_string(b.height) + " instead of " + std::to_string(pw) +
                                 "x" + std::to_string(ph));
    return b;
}

json Rect(int x, int y, int w, int h) {
    return json::array({x, y, w, h});
}

bool Opaque(const Bitmap& b) {
    // Alpha is the fourth byte of each pixel. A bitmap without pixels counts as opaque.
    for (size_t i = 3; i < b.rgba.size(); i += 4)
        if (b.rgba[i] != 255) return false;
    return true;
}

}  // namespace

bool WildcardMatch(const std::string& p, const std::string& n) {
    // star remembers the last "*" and mark the end of the text it has swallowed. On a mismatch the
    // star takes one more character and matching resumes behind it. For "a*c" and "abcbc" the
    // first c matches too early, so mark moves on from 1 to 4, the star covers "bcb" and the last
    // c matches. Going back to earlier stars is not needed, as the last one can take up whatever
    // they would.
    size_t pi = 0, ni = 0, star = std::string::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // Anything but stars left over in the pattern means that the name ended too soon.
    return pi == p.size();
}

void BakeSprites(const std::string& manifestPath, const std::string& artDir,
                 const std::string& outDir, int opaqueJpegQuality, bool smallerCopies) {
    Manifest manifest(manifestPath);
    std::map<std::string, std::string> files;  // sorted by name, so output is reproducible
    // Looks only at the folder itself, not below it. The file name without ".svg" becomes the
    // sprite's name, which the patterns and the "sprites" entries refer to.
    for (const auto& e : fs::directory_iterator(artDir))
        if (e.is_regular_file() && e.path().extension() == ".svg")
            files[e.path().stem().string()] = e.path().string();
    if (files.empty()) throw std::runtime_error(artDir + ": no SVG files");

    std::map<std::string, std::vector<SpriteRecipe>> atlases;
    std::vector<SpriteRecipe> own;
    for (auto& [name, file] : files) {
        SpriteRecipe s = manifest.Resolve(name, file);
        (s.atlas.empty() ? own : atlases[s.atlas]).push_back(s);
    }
    manifest.CheckAllSpritesUsed();

    fs::path atlasDir = fs::path(outDir) / "atlases";
    fs::create_directories(atlasDir);
    // The names of the textures written in this run. They guard against clashes and decide at the
    // end which old files are removed.
    std::set<std::string> written;
    json textures = json::object(), sprites = json::object();
    // Here k is pixels per SVG unit: a border of 12 at a k of 2.5 is stored as 30, while the pivot
    // is stored as given. The rect covers the image alone, without its extruded edges.
    auto describe = [&](const SpriteRecipe& s, const std::string& texture, int x, int y,
                        const Bitmap& b, double k) {
        sprites[s.name] = {{"texture", texture},
                           {"rect", Rect(x, y, b.width, b.height)},
                           {"pivot", {s.pivot[0], s.pivot[1]}},
                           {"pixelsPerUnit", s.pixelsPerUnit},
                           {"border",
                            {std::lround(s.border[0] * k), std::lround(s.border[1] * k),
                             std::lround(s.border[2] * k), std::lround(s.border[3] * k)}}};
    };
    auto writeFile = [&](const std::string& file, const Bitmap& b) {
        // Page 0 of an atlas "ui" and an own texture of a sprite "ui_0" would both be ui_0.png.
        // The test comes before the write, so the first file is not overwritten.
        if (written.count(file))
            throw std::runtime_error(file + ": two textures would share this file name");
        if (file.ends_with(".jpg"))
            WriteJpeg((atlasDir / file).string(), b, opaqueJpegQuality);
        else
            WritePng((atlasDir / file).string(), b);
        written.insert(file);
    };
    auto write = [&](const std::string& file, const Bitmap& b, bool mipmaps) {
        writeFile(file, b);
        json& entry = textures["atlases/" + file] = {{"width", b.width}, {"height", b.height}};
        if (Opaque(b)) entry["opaque"] = true;
        if (mipmaps) {
            entry["mipmaps"] = true;
            return;  // GLES2 mipmaps need power-of-two sizes, which smaller copies would lose
        }
        if (!smallerCopies) return;
        // Smaller screens load these instead: same layout, so the same texture coordinates.
        const size_t dot = file.rfind('.');
        for (double tier : manifest.detailTiers) {
            const auto w = static_cast<int>(std::ceil(b.width * tier));
            const auto h = static_cast<int>(std::ceil(b.height * tier));
            const std::string smaller = file.substr(0, dot) + "@" +
                                        std::to_string(std::lround(tier * 100)) + file.substr(dot);
            writeFile(smaller, eng::ScaleDown(b, w, h));
            entry["variants"].push_back({{"detail", tier}, {"file", "atlases/" + smaller}});
        }
    };

    for (auto& [atlasName, recipes] : atlases) {
        // entries, scales and placements follow the order of recipes, so one index serves all four
        // when the sprites are described.
        std::vector<AtlasEntry> entries;
        std::vector<double> scales;
        for (const SpriteRecipe& s : recipes) {
            double k;
            entries.push_back({s.name, Rasterise(s, k), s.extrude});
            scales.push_back(k);
        }
        // One sprite that asks for mipmaps decides for its whole atlas: the pages get power-of-two
        // sizes and, in write, no smaller copies.
        const bool mipmaps = std::any_of(recipes.begin(), recipes.end(),
                                         [](const SpriteRecipe& s) { return s.mipmaps; });
        std::vector<Placement> placements;
        std::vector<Bitmap> pages =
            PackAtlas(entries, manifest.maxSize, manifest.padding, placements, mipmaps);
        for (size_t p = 0; p < pages.size(); ++p)
            write(atlasName + "_" + std::to_string(p) + ".png", pages[p], mipmaps);
        // The page name is built here a second time and must stay the same as the one given to
        // write, or sprites would point to a texture that is not listed.
        for (size_t i = 0; i < recipes.size(); ++i)
            describe(recipes[i],
                     "atlases/" + atlasName + "_" + std::to_string(placements[i].page) + ".png",
                     placements[i].x, placements[i].y, entries[i].image, scales[i]);
    }
    for (const SpriteRecipe& s : own) {
        double k;
        Bitmap b = Rasterise(s, k);
        // JPEG has no alpha, so it is chosen only for a fully opaque image, and not at all when
        // the quality is 0. Atlas pages are always PNG.
        std::string file = s.name + (opaqueJpegQuality > 0 && Opaque(b) ? ".jpg" : ".png");
        write(file, b, s.mipmaps);
        describe(s, "atlases/" + file, 0, 0, b, k);
    }

    // Pages of an earlier bake that this one no longer has would only mislead.
    for (const auto& e : fs::directory_iterator(atlasDir))
        if ((e.path().extension() == ".png" || e.path().extension() == ".jpg") &&
            !written.count(e.path().filename().string()))
            fs::remove(e.path());

    // Written after the textures, so a bake that throws before this point leaves the previous
    // index in place. The artResolution key is left out when the manifest gives none.
    json index = {{"textures", textures}, {"sprites", sprites}};
    if (!manifest.artResolution.is_null()) index["artResolution"] = manifest.artResolution;
    std::ofstream out(fs::path(outDir) / "sprites.json");
    out << index.dump(1) << "\n";
    if (!out) throw std::runtime_error(outDir + "/sprites.json: cannot write");
}

}  // namespace bake
