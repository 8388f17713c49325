#include "engine/render/shader_library.h"

namespace eng {

namespace {
// Alpha pulses between _FadeMin and 1 at _FadeSpeed cycles per second while _FadeEnable is 1.
constexpr ShaderProperty kFade[] = {{"_FadeEnable", 0}, {"_FadeSpeed", 1.5f}, {"_FadeMin", 0.15f}};
// Vertical blur; _Size is the tap spacing in texels, 0 is sharp.
constexpr ShaderProperty kBlur[] = {{"_Size", 0}};
// _OutlineWidth is a fraction of the distance field's spread (0 = no outline).
constexpr ShaderProperty kSdfText[] = {
    {"_OutlineWidth", 0}, {"_OutlineR", 0}, {"_OutlineG", 0}, {"_OutlineB", 0}, {"_OutlineA", 1}};

constexpr ShaderInfo kShaders[] = {
    {"sprite", {}},
    {"fade", kFade, "_FadeEnable"},
    {"blur", kBlur},
    {"sdf_text", kSdfText},
};
}  // namespace

std::span<const ShaderInfo> BuiltInShaders() {
    return kShaders;
}

const ShaderInfo* FindShader(std::string_view name) {
    for (const ShaderInfo& s : kShaders)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace eng
