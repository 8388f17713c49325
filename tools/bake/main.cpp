// sorvo-bake: build-time baking of the game's art and fonts.
//   sorvo-bake sprites --manifest content/art/atlas.json --art content/art --out DIR
//       [--opaque-jpeg QUALITY]   opaque own textures as JPEG (the browser build)
//       [--detail-tiers 0]        no smaller copies for small screens (the browser build)
//   sorvo-bake font --font FILE.ttf --name NAME [--size 56] [--spread 8] --out DIR
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "tools/bake/font.h"
#include "tools/bake/sprites.h"

namespace {

// Exit code 2 stands for a missing or unknown command; errors thrown later, malformed options
// included, end with 1.
int Usage() {
    std::fprintf(
        stderr,
        "usage: sorvo-bake sprites --manifest FILE --art DIR --out DIR [--opaque-jpeg QUALITY]\n"
        "                          [--detail-tiers 0|1]\n"
        "       sorvo-bake font --font FILE --name NAME [--size N] [--spread N] --out DIR\n");
    return 2;
}

// Reads the "--key value" pairs after the command, so "--out build" is stored as "build" under
// "out". A key without a value is an error, and a repeated key keeps its last value.
std::map<std::string, std::string> Options(int argc, char** argv) {
    std::map<std::string, std::string> o;
    for (int i = 2; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) != 0 || i + 1 >= argc)
            throw std::runtime_error(std::string("unexpected argument '") + argv[i] + "'");
        o[argv[i] + 2] = argv[i + 1];
        ++i;
    }
    return o;
}

std::string Need(const std::map<std::string, std::string>& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) throw std::runtime_error(std::string("missing --") + key);
    return it->second;
}

int Int(const std::map<std::string, std::string>& o, const char* key, int fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    // stoi throws both for text that does not start with a number and for one outside the range of
    // int; either way the message names the option.
    try {
        return std::stoi(it->second);
    } catch (const std::exception&) {
        throw std::runtime_error(std::string("--") + key + " expects a number, not '" + it->second +
                                 "'");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string command = argv[1];
    try {
        // Parsed inside the try so that a malformed option is reported like a failed bake.
        auto o = Options(argc, argv);
        if (command == "sprites") {
            if (IMG_Init(0) < 0) throw std::runtime_error(IMG_GetError());
            // Without these options the quality is 0, which turns JPEG off, and the smaller copies
            // are on.
            bake::BakeSprites(Need(o, "manifest"), Need(o, "art"), Need(o, "out"),
                              Int(o, "opaque-jpeg", 0), Int(o, "detail-tiers", 1) != 0);
        } else if (command == "font") {
            bake::FontJob job;
            job.fontFile = Need(o, "font");
            job.name = Need(o, "name");
            // The fallbacks are the values FontJob starts with, so the defaults are defined in one
            // place.
            job.size = Int(o, "size", job.size);
            job.spread = Int(o, "spread", job.spread);
            job.outDir = Need(o, "out");
            bake::BakeFont(job);
        } else {
            return Usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sorvo-bake %s: %s\n", command.c_str(), e.what());
        return 1;
    }
    return 0;
}
