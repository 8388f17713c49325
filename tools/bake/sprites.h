#pragma once
// Baking the authored SVG art: every file under the art folder is rasterised at the size its
// manifest group gives, packed into atlases (or its own texture) and listed in sprites.json.
//
// Manifest (content/art/atlas.json):
//   { "maxSize": 2048, "padding": 2, "pixelsPerUnit": 50, "artResolution": [1920, 1080],
//     "groups": [ { "match": "symbol_*", "atlas": "symbols", "height": 192, "extrude": 12 },
//                 { "match": "bg_*", "ownTexture": true, "height": 1080 },
//                 { "match": "*", "atlas": "ui" } ],
//     "sprites": { "panel": { "border": [24, 24, 24, 24], "pivot": [0.5, 0.5] } } }
// A file takes the first group whose pattern matches its name (without ".svg"). Size: "height" or
// "width" in pixels (the other follows the aspect), else "scale" times the SVG's own size (1 if
// absent). Group and sprite keys: pixelsPerUnit, pivot ([0,0] bottom left, [1,1] top right),
// extrude, mipmaps (true for art drawn much smaller than baked: its texture gets a mipmap chain, a
// third bigger), and per sprite border (left, bottom, right, top in the SVG's own units, for sliced
// UI). artResolution is the screen size the art is drawn for at one texel per pixel; detailTiers
// (say [0.6667, 0.5], for 720p and 540p screens) has every texture without mipmaps also written at
// those shares of its size (NAME@67.png), for screens smaller than artResolution.
//
// Output: OUT/sprites.json, OUT/atlases/*.png. sprites.json:
//   { "artResolution": [1920, 1080],
//     "textures": { "atlases/symbols_0.png": { "width": 2048, "height": 1024, "mipmaps": true },
//                   "atlases/bg_sky.png": { "width": 1920, "height": 1080, "opaque": true },
//                   "atlases/ui_0.png": { "width": 2044, "height": 1272, "variants":
//                       [ { "detail": 0.6667, "file": "atlases/ui_0@67.png" } ] } },
//     "sprites": { "symbol_cherry": { "texture": "atlases/symbols_0.png", "rect": [x, y, w, h],
//                  "pivot": [0.5, 0.5], "pixelsPerUnit": 50, "border": [l, b, r, t] } } }
// rect is in pixels of the texture, from its top-left corner; border in pixels of the sprite.
// With opaqueJpegQuality (1-100), own textures without any transparent pixel are written as JPEG
// instead: the browser build downloads backgrounds at a fraction of their PNG size.
#include <string>

namespace bake {

// Throws std::runtime_error naming the file and key on bad input.
// smallerCopies false writes none of the detailTiers copies (the browser build downloads all
// files).
void BakeSprites(const std::string& manifestPath, const std::string& artDir,
                 const std::string& outDir, int opaqueJpegQuality = 0, bool smallerCopies = true);

// '*' matches any run of characters, '?' any one.
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace bake
