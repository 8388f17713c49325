#pragma once
// The built-in shaders by name and the float properties each one reads, with their defaults. Every
// renderer backend implements exactly these; materials name one of them.
#include <span>
#include <string_view>

namespace eng {

struct ShaderProperty {
    std::string_view name;
    float defaultValue;
};

struct ShaderInfo {
    std::string_view name;
    std::span<const ShaderProperty> properties;
    // The shader changes its output with time while this property is not 0 (empty: never).
    std::string_view animatedWhile = {};
};

// "sprite" (the default), "fade", "blur", "sdf_text".
std::span<const ShaderInfo> BuiltInShaders();
const ShaderInfo* FindShader(std::string_view name);  // nullptr when unknown

}  // namespace eng
