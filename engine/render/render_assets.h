#pragma once
// The render layer's asset kinds, loaded through eng::Assets (loaders register at start-up):
//   Texture   "atlases/ui_0.png"        a PNG of the baked content
//   Sprite    "symbol_cherry"           by name, from the baked sprites.json
//   Font      "fonts/lato_black.json"   a baked distance-field font
//   Material  "materials/blur.json"     { "shader": "blur", "floats": { "_Size": 0 } }
// A material file names a built-in shader (engine/render/shader_library.h) and may set its floats.
namespace eng::RenderAssets {

// Headless runs need only sizes: textures then read just their PNG header. Default: decoded, when
// the build has an image codec (see engine/render/image_io.h).
void SetDecodePixels(bool decode);
bool decodePixels();

// The screen size the baked art is drawn for, one texel per pixel ("artResolution" in
// sprites.json); 0 x 0 until a sprite index that gives it has loaded.
struct ArtSize {
    int width = 0, height = 0;
};
ArtSize ArtResolution();

}  // namespace eng::RenderAssets
