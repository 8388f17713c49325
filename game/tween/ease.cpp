// The 31 easing curves of SimpleTweenObject: Robert Penner's equations with the start value left
// out (the tween adds it), and elastic curves of the game's own. Single precision throughout, since
// the tweens' values must come out the same on every build.
#include <cmath>
#include <iterator>

#include "engine/services/log.h"
#include "game/tween/simple_tween.h"
#include "game/tween/simple_tween_object.h"

namespace Sorvo {

namespace {

// The overshoot s = 1.70158 gives the factors s + 1 and s; the in-out form uses s * 1.525.
constexpr float kBackIn = 2.70158f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOutIn = 3.5949094f;
constexpr float kBackInOut = 2.5949094f;

// The bounce shape; the thresholds are 1/2.75, 2/2.75 and 2.5/2.75.
float Bounce(float x) {
    // The arcs are one parabola, shifted and raised so that neighbours meet at 1. At x = 1/2.75
    // the first gives 7.5625 / 7.5625 = 1, and the second starts at 0.25 + 0.75 = 1. The last ends
    // at 0.015625 + 0.984375 = 1 for x = 1.
    if (x < 0.36363637f) return 7.5625f * x * x;
    if (x < 0.72727275f) {
        float y = x - 0.54545456f;
        return 7.5625f * y * y + 0.75f;
    }
    if (x < 0.90909094f) {
        float y = x - 0.8181819f;
        return 7.5625f * y * y + 0.9375f;
    }
    float y = x - 0.9545455f;
    return 7.5625f * y * y + 0.984375f;
}

float Pow2(float e) {
    // The float base and exponent select the float overload of std::pow; a double or integer
    // argument would move the sum to double precision.
    return std::pow(2.0f, e);
}

}  // namespace

// As in the other curves, t is the time elapsed, c the whole change and d the duration, which must
// not be 0. The result is the offset from the start value: t = 0.5, c = 10, d = 2 gives 2.5.
float SimpleTweenObject::EaseLinear(float t, float c, float d) {
    return c * (t / d);
}

float SimpleTweenObject::EaseInSine(float t, float c, float d) {
    float x = t / d;
    return c * (1.0f - std::cos(x * SimpleTween::PId2));
}

float SimpleTweenObject::EaseOutSine(float t, float c, float d) {
    float x = t / d;
    return c * std::sin(x * SimpleTween::PId2);
}

float SimpleTweenObject::EaseInOutSine(float t, float c, float d) {
    float x = t / d;
    return c * ((1.0f - std::cos(x * SimpleTween::PI)) / 2.0f);
}

float SimpleTweenObject::EaseInQuad(float t, float c, float d) {
    float x = t / d;
    return c * (x * x);
}

float SimpleTweenObject::EaseOutQuad(float t, float c, float d) {
    float x = t / d;
    // Equal to 1 - (1 - x)^2, the ease-in curve turned round: halfway it has already covered 0.75
    // of c.
    return c * (x * (2.0f - x));
}

float SimpleTweenObject::EaseInOutQuad(float t, float c, float d) {
    float x = t / d;
    // Both branches give 0.5 at x = 0.5, the second as -1 + 3 * 0.5, so there is no jump where
    // they meet.
    return c * (x < 0.5f ? 2.0f * x * x : -1.0f + (4.0f - 2.0f * x) * x);
}

float SimpleTweenObject::EaseInCubic(float t, float c, float d) {
    float x = t / d;
    return c * (x * x * x);
}

float SimpleTweenObject::EaseOutCubic(float t, float c, float d) {
    // y runs from -1 to 0, so the odd power rises from -1 to 0 and the added 1 lifts it to the
    // range 0 to 1. Halfway the factor is 1 - 0.125 = 0.875.
    float y = t / d - 1.0f;
    return c * (y * y * y + 1.0f);
}

float SimpleTweenObject::EaseInOutCubic(float t, float c, float d) {
    float x = t / d;
    if (x < 0.5f) return c * (4.0f * x * x * x);
    float y = x - 1.0f;
    return c * (4.0f * y * y * y + 1.0f);
}

float SimpleTweenObject::EaseInQuart(float t, float c, float d) {
    float x = t / d;
    return c * (x * x * x * x);
}

float SimpleTweenObject::EaseOutQuart(float t, float c, float d) {
    float y = t / d - 1.0f;
    // The even power is positive for negative y, so it is subtracted here where the cubic and
    // quintic forms add theirs.
    return c * (1.0f - y * y * y * y);
}

float SimpleTweenObject::EaseInOutQuart(float t, float c, float d) {
    float x = t / d;
    // The 8 makes the halves meet: 8 * 0.0625 = 0.5 on this side and 1 - 0.5 on the other.
    if (x < 0.5f) return c * (8.0f * x * x * x * x);
    float y = x - 1.0f;
    return c * (1.0f - 8.0f * y * y * y * y);
}

float SimpleTweenObject::EaseInQuint(float t, float c, float d) {
    float x = t / d;
    return c * (x * x * x * x * x);
}

float SimpleTweenObject::EaseOutQuint(float t, float c, float d) {
    float y = t / d - 1.0f;
    return c * (y * y * y * y * y + 1.0f);
}

float SimpleTweenObject::EaseInOutQuint(float t, float c, float d) {
    float x = t / d;
    // With five factors the scale is 16, as 16 / 32 = 0.5 at the middle.
    if (x < 0.5f) return c * (16.0f * x * x * x * x * x);
    float y = x - 1.0f;
    return c * (16.0f * y * y * y * y * y + 1.0f);
}

float SimpleTweenObject::EaseInExpo(float t, float c, float d) {
    float x = t / d;
    // The formula alone gives 2^-10, about 0.001 of c, at x = 0; the special case makes the tween
    // start exactly at its start value.
    return x == 0.0f ? 0.0f : c * Pow2(10.0f * (x - 1.0f));
}

float SimpleTweenObject::EaseOutExpo(float t, float c, float d) {
    float x = t / d;
    return c * (1.0f - Pow2(-10.0f * x));
}

float SimpleTweenObject::EaseInOutExpo(float t, float c, float d) {
    float x = t / d;
    if (x == 0.0f) return 0.0f;
    float u = 2.0f * x;
    // u counts each half as a whole unit. At u = 1 this branch would reach 1 / 2, and the next one
    // starts at (2 - 1) / 2, the same value.
    if (u < 1.0f) return c * (Pow2(10.0f * (u - 1.0f)) / 2.0f);
    return c * ((2.0f - Pow2(-10.0f * (u - 1.0f))) / 2.0f);
}

float SimpleTweenObject::EaseInCirc(float t, float c, float d) {
    float x = t / d;
    // Needs x no greater than 1: beyond that the root's argument is negative and the result is
    // NaN. For x = 0.6 the factor is 1 - 0.8 = 0.2.
    return c * (1.0f - std::sqrt(1.0f - x * x));
}

float SimpleTweenObject::EaseOutCirc(float t, float c, float d) {
    float y = t / d - 1.0f;
    return c * std::sqrt(1.0f - y * y);
}

float SimpleTweenObject::EaseInOutCirc(float t, float c, float d) {
    float u = 2.0f * (t / d);
    if (u < 1.0f) return c * ((1.0f - std::sqrt(1.0f - u * u)) / 2.0f);
    // v runs from -1 to 0 over the second half, which keeps the root's argument between 0 and 1.
    float v = u - 2.0f;
    return c * ((std::sqrt(1.0f - v * v) + 1.0f) / 2.0f);
}

float SimpleTweenObject::EaseInBack(float t, float c, float d) {
    float x = t / d;
    // Negative while x is below 1.70158 / 2.70158, about 0.63, so the value first moves away from
    // its target: at x = 0.5 the factor is about -0.088. At x = 1 the factors differ by exactly 1.
    float result = c * (x * x * (kBackIn * x - kBack));
    // Runs at each evaluation of this curve, and what it prints as t is the fraction x, not the
    // elapsed time.
    eng::Log("t: " + eng::FormatFloat(x) + " ;c: " + eng::FormatFloat(c) +
             " ;d: " + eng::FormatFloat(d) + " ; return: " + eng::FormatFloat(result));
    return result;
}

float SimpleTweenObject::EaseOutBack(float t, float c, float d) {
    float y = t / d - 1.0f;
    // The mirror of the ease-in form: it passes the target and comes back, with a factor of about
    // 1.088 at half time.
    return c * (y * y * (kBackIn * y + kBack) + 1.0f);
}

float SimpleTweenObject::EaseInOutBack(float t, float c, float d) {
    float u = 2.0f * (t / d);
    if (u < 1.0f) return c * (u * u * (kBackInOutIn * u - kBackInOut) / 2.0f);
    float v = u - 2.0f;
    return c * ((v * v * (kBackInOutIn * v + kBackInOut) + 2.0f) / 2.0f);
}

float SimpleTweenObject::EaseInElastic(float t, float c, float d) {
    float x = t / d;
    // Keeps 1 / x below from dividing by zero; the formula itself tends to 0 there, so the curve
    // stays continuous.
    if (x == 0.0f) return 0.0f;
    return c * (1.0f + 0.04f * (1.0f - 1.0f / x) * std::sin(25.0f * x));
}

float SimpleTweenObject::EaseOutElastic(float t, float c, float d) {
    float x = t / d;
    float y = x - 1.0f;
    return c * (0.04f * x * std::sin(25.0f * y) / y);
}

float SimpleTweenObject::EaseInOutElastic(float t, float c, float d) {
    float z = t / d - 0.5f;
    if (z < 0.0f) return c * ((0.02f + 0.01f / z) * std::sin(50.0f * z));
    // Both neighbouring formulas divide by z and tend to 0.5 as z nears 0, so the middle is given
    // directly.
    if (z == 0.0f) return c * 0.5f;
    return c * (1.0f + (0.02f - 0.01f / z) * std::sin(50.0f * z));
}

float SimpleTweenObject::EaseInBounce(float t, float c, float d) {
    // The bounce-out shape read backwards and upside down: at t = 0 this is 1 - Bounce(1) = 0.
    return c * (1.0f - Bounce(1.0f - t / d));
}

float SimpleTweenObject::EaseOutBounce(float t, float c, float d) {
    return c * Bounce(t / d);
}

float SimpleTweenObject::EaseInOutBounce(float t, float c, float d) {
    float x = t / d;
    // Each half squeezes a full bounce into half the time and half the height, the first mirrored,
    // so they meet at 0.5.
    if (x < 0.5f) return c * ((1.0f - Bounce(1.0f - 2.0f * x)) / 2.0f);
    return c * ((Bounce(2.0f * x - 1.0f) + 1.0f) / 2.0f);
}

SimpleTweenObject::EaseFunction SimpleTweenObject::EaseFunctionOf(EaseAnim ease) {
    // Indexed by the EaseAnim numbers.
    static constexpr EaseFunction kCurves[] = {
        &EaseLinear,     &EaseInSine,     &EaseOutSine,      &EaseInOutSine, &EaseInQuad,
        &EaseOutQuad,    &EaseInOutQuad,  &EaseInCubic,      &EaseOutCubic,  &EaseInOutCubic,
        &EaseInQuart,    &EaseOutQuart,   &EaseInOutQuart,   &EaseInQuint,   &EaseOutQuint,
        &EaseInOutQuint, &EaseInExpo,     &EaseOutExpo,      &EaseInOutExpo, &EaseInCirc,
        &EaseOutCirc,    &EaseInOutCirc,  &EaseInBack,       &EaseOutBack,   &EaseInOutBack,
        &EaseInElastic,  &EaseOutElastic, &EaseInOutElastic, &EaseInBounce,  &EaseOutBounce,
        &EaseInOutBounce};
    // Catches a missing or extra entry, but not two in the wrong order; the table has to follow
    // the enum's numbering.
    static_assert(std::size(kCurves) == 31);
    int index = static_cast<int>(ease);
    // Index 0 is EaseLinear too, so it can share the fallback with negative numbers. The upper
    // bound stops a value such as 31 from reading past the table.
    if (index < 1 || index >= static_cast<int>(std::size(kCurves))) return &EaseLinear;
    return kCurves[index];
}

}  // namespace Sorvo
