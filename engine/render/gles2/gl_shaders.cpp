/*
 * Holds the GLSL text that the renderer passes to GlProgram::Build: one vertex stage, and a
 * fragment stage picked by name. The prelude is joined to each fragment source as a string
 * literal, and its varyings must match those the vertex stage writes. Uniforms with a leading
 * underscore are filled by property name from the shader's ShaderInfo, so the two spellings must
 * agree. The #extension line stands before the prelude because GLSL wants it ahead of any ordinary
 * code.
 */
#include "engine/render/gles2/gl_shaders.h"

namespace eng::gles2 {

// Positions pass through with w = 1, so they must already be in normalised device coordinates when
// uploaded.
const char* const kVertexShader = R"(
attribute vec3 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position, 1.0);
}
)";

namespace {

// Every fragment stage starts like this; colours are premultiplied throughout.
#define SORVO_FRAGMENT_PRELUDE            \
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n" \
    "precision highp float;\n"            \
    "#else\n"                             \
    "precision mediump float;\n"          \
    "#endif\n"                            \
    "uniform sampler2D u_texture;\n"      \
    "uniform vec2 u_texelSize;\n"         \
    "uniform float u_time;\n"             \
    "varying vec2 v_uv;\n"                \
    "varying vec4 v_color;\n"

// The product of two premultiplied colours is premultiplied too: texel (0.5, 0, 0, 0.5) under a
// tint of 0.5 in all channels gives (0.25, 0, 0, 0.25).
const char* const kSprite = SORVO_FRAGMENT_PRELUDE R"(
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// k scales alpha along with colour to keep the result premultiplied. With _FadeEnable 1,
// _FadeSpeed 0.5 and _FadeMin 0.2, k is 1 at time 0, 0.6 at 0.5 and 0.2 at 1; with _FadeEnable 0
// it stays 1.
const char* const kFade = SORVO_FRAGMENT_PRELUDE R"(
uniform float _FadeEnable;
uniform float _FadeSpeed;
uniform float _FadeMin;
void main() {
    float wave = 0.5 + 0.5 * cos(6.2831853 * u_time * _FadeSpeed);
    float k = mix(1.0, mix(_FadeMin, 1.0, wave), clamp(_FadeEnable, 0.0, 1.0));
    gl_FragColor = texture2D(u_texture, v_uv) * v_color * k;
}
)";

// A Gaussian of nine taps folded into five bilinear fetches; _Size spaces the taps in texels.
const char* const kBlur = SORVO_FRAGMENT_PRELUDE R"(
uniform float _Size;
void main() {
    vec4 c = texture2D(u_texture, v_uv);
    if (_Size > 0.0) {
        vec2 d1 = vec2(0.0, 1.3846154 * _Size * u_texelSize.y);
        vec2 d2 = vec2(0.0, 3.2307692 * _Size * u_texelSize.y);
        c = c * 0.2270270
          + (texture2D(u_texture, v_uv + d1) + texture2D(u_texture, v_uv - d1)) * 0.3162162
          + (texture2D(u_texture, v_uv + d2) + texture2D(u_texture, v_uv - d2)) * 0.0702703;
    }
    gl_FragColor = c * v_color;
}
)";

// The glyph atlas holds distances in alpha: 0.5 on the outline, more inside. The edge is smoothed
// over about one screen pixel, so glyphs stay sharp at every size.
const char* const kSdfText =
    "#extension GL_OES_standard_derivatives : enable\n" SORVO_FRAGMENT_PRELUDE R"(
uniform float _OutlineWidth;
uniform float _OutlineR;
uniform float _OutlineG;
uniform float _OutlineB;
uniform float _OutlineA;
void main() {
    float d = texture2D(u_texture, v_uv).a;
#ifdef GL_OES_standard_derivatives
    float w = max(fwidth(d) * 0.7, 0.001);
#else
    float w = 0.06;
#endif
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    vec4 color = v_color * fill;
    if (_OutlineWidth > 0.0) {
        float edge = 0.5 - clamp(_OutlineWidth, 0.0, 1.0) * 0.5;
        float outer = smoothstep(edge - w, edge + w, d);
        float a = clamp(_OutlineA, 0.0, 1.0) * v_color.a;
        vec4 outline = vec4(vec3(_OutlineR, _OutlineG, _OutlineB) * a, a);
        color += outline * outer * (1.0 - fill);
    }
    gl_FragColor = color;
}
)";

#undef SORVO_FRAGMENT_PRELUDE

}  // namespace

// Names match exactly. On nullptr the renderer logs an error and draws with the sprite program
// instead, so a new shader needs an entry here as well as in the shader library.
const char* FragmentShader(std::string_view name) {
    if (name == "sprite") return kSprite;
    if (name == "fade") return kFade;
    if (name == "blur") return kBlur;
    if (name == "sdf_text") return kSdfText;
    return nullptr;
}

}  // namespace eng::gles2
