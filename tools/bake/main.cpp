// sorvo-bake: build-time baking of the game's art and fonts.
//   sorvo-bake sprites --manifest content/art/atlas.json --art content/art --out DIR
//       [--opaque-jpeg QUALITY]   opaque own textures as JPEG (the browser build)
//       [--detail-tiers 0]        no smaller copies for small screens (the browser build)
//   sorvo-bake font --font FILE.ttf --name NAME [--size 56] [--spread 8] --out DIR
//   sorvo-bake icon --svg FILE --size N --background RRGGBB --out FILE.png
//       the art centred on a square of the background colour, 80 % of its side (the browser
//       build's home-screen icons and favicon)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "tools/bake/bitmap.h"
#include "tools/bake/font.h"
#include "tools/bake/sprites.h"

namespace {

// Returns 2, which main passes on as the exit code, so a command line that names no known command
// can be told from a bake that failed, which exits with 1.
int Usage() {
    std::fprintf(
        stderr,
        "usage: sorvo-bake sprites --manifest FILE --art DIR --out DIR [--opaque-jpeg QUALITY]\n"
        "                          [--detail-tiers 0|1]\n"
        "       sorvo-bake font --font FILE --name NAME [--size N] [--spread N] --out DIR\n"
        "       sorvo-bake icon --svg FILE --size N --background RRGGBB --out FILE.png\n");
    return 2;
}

// Reads the arguments after the command as pairs of "--key value" and files them by key without
// the dashes. The value is taken as it stands, whatever it begins with, and a key given twice
// keeps its last value.
std::map<std::string, std::string> Options(int argc, char** argv) {
    std::map<std::string, std::string> o;
    for (int i = 2; i < argc; ++i) {
        // The second test catches an option at the very end with no value after it; the message
        // then names that option.
        if (std::strncmp(argv[i], "--", 2) != 0 || i + 1 >= argc)
            throw std::runtime_error(std::string("unexpected argument '") + argv[i] + "'");
        // Adding 2 skips the dashes: "--size 56" is stored as "size" with the value "56".
        o[argv[i] + 2] = argv[i + 1];
        ++i;
    }
    return o;
}

// Only absence is an error here: an option given with an empty value is handed on as empty text.
std::string Need(const std::map<std::string, std::string>& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) throw std::runtime_error(std::string("missing --") + key);
    return it->second;
}

// The fallback stands in only for an option that was not given. Text that std::stoi cannot read,
// or a number too large for an int, throws with the option's name instead of quietly using the
// fallback.
int Int(const std::map<std::string, std::string>& o, const char* key, int fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    try {
        return std::stoi(it->second);
    } catch (const std::exception&) {
        throw std::runtime_error(std::string("--") + key + " expects a number, not '" + it->second +
                                 "'");
    }
}

// Blends the art over a square filled with the background, so the written icon has no transparent
// pixel. Both arguments are checked before anything is rasterised or written.
void BakeIcon(const std::string& svg, int size, const std::string& background,
              const std::string& out) {
    if (size < 16 || size > 1024) throw std::runtime_error("--size must be 16 ... 1024");
    // Checked by hand because strtol stops at the first character it cannot use and reports
    // nothing; six hex digits also fit a long everywhere.
    if (background.size() != 6 ||
        background.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw std::runtime_error("--background expects RRGGBB, not '" + background + "'");
    const long rgb = std::strtol(background.c_str(), nullptr, 16);
    // Whole-number division: a size of 192 gives 153, and art 153 wide then starts at x0 = 19,
    // leaving 19 pixels on its left and 20 on its right.
    const int inner = size * 4 / 5;
    bake::Bitmap art = bake::RasteriseSvg(svg, inner, inner);
    bake::Bitmap icon(size, size);
    const int x0 = (size - art.width) / 2, y0 = (size - art.height) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* px = &icon.rgba[(static_cast<size_t>(y) * size + x) * 4];
            // The casts keep only the low byte: for 1A2B3C, shifting by 8 leaves 1A2B, of which 2B
            // is the green.
            const uint8_t bg[3] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                   static_cast<uint8_t>(rgb)};
            const int ax = x - x0, ay = y - y0;
            // Null outside the art, where the blend below then takes alpha 0 and yields the plain
            // background.
            const uint8_t* a = ax >= 0 && ay >= 0 && ax < art.width && ay < art.height
                                   ? &art.rgba[(static_cast<size_t>(ay) * art.width + ax) * 4]
                                   : nullptr;
            const unsigned alpha = a ? a[3] : 0;
            // Straight-alpha blend, rounded down: art 200 at alpha 128 over background 100 gives
            // (25600 + 12700) / 255 = 150.
            for (int c = 0; c < 3; ++c)
                px[c] =
                    static_cast<uint8_t>(((a ? a[c] : 0) * alpha + bg[c] * (255 - alpha)) / 255);
            px[3] = 255;
        }
    bake::WritePng(out, icon);
}

}  // namespace

// Options are parsed before the command is looked at, so a malformed option ends with 1 even when
// the command is unknown too. Errors thrown by the parsing or the bakers end up in the one catch
// below.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string command = argv[1];
    try {
        auto o = Options(argc, argv);
        if (command == "sprites") {
            if (IMG_Init(0) < 0) throw std::runtime_error(IMG_GetError());
            bake::BakeSprites(Need(o, "manifest"), Need(o, "art"), Need(o, "out"),
                              Int(o, "opaque-jpeg", 0), Int(o, "detail-tiers", 1) != 0);
        } else if (command == "font") {
            bake::FontJob job;
            job.fontFile = Need(o, "font");
            job.name = Need(o, "name");
            // The job's own defaults serve as fallbacks, so they are written down only in FontJob.
            job.size = Int(o, "size", job.size);
            job.spread = Int(o, "spread", job.spread);
            job.outDir = Need(o, "out");
            bake::BakeFont(job);
        } else if (command == "icon") {
            if (IMG_Init(0) < 0) throw std::runtime_error(IMG_GetError());
            BakeIcon(Need(o, "svg"), Int(o, "size", 192), Need(o, "background"), Need(o, "out"));
        } else {
            return Usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sorvo-bake %s: %s\n", command.c_str(), e.what());
        return 1;
    }
    return 0;
}
