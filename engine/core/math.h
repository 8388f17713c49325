/*
 * Supplies the value types that placement and drawing code computes with, plus free helpers for
 * products, clamping and interpolation. Default construction gives usable values: zero vectors,
 * opaque white, and identity for quaternions and matrices. Arithmetic returns new values, while +=
 * and -= on Vec3 assign in place. Equality is exact float comparison, so two computations of the
 * same quantity may differ in the last bits and compare unequal.
 */
#pragma once
// Small vector, quaternion and matrix types. Single precision throughout, like the content data.
// Conventions: Y up, the camera looks along +Z, Euler angles in degrees applied Z, then X, then Y.
#include <cmath>
#include <cstdint>

namespace eng {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // There is no check on the divisor: s must be nonzero, or the components become infinite or
    // NaN.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters, since swapping the arguments negates the result. X cross Y gives +Z: with a = (1,
// 0, 0) and b = (0, 1, 0) only a.x * b.y survives.
inline constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quat&) const = default;

    static Quat AngleAxis(float degrees, Vec3 axis);
    // Unity-style Euler: rotation about Z first, then X, then Y (q = qy * qx * qz).
    static Quat Euler(Vec3 degrees);
    // The inverse of Euler, each angle in [0, 360).
    Vec3 EulerAngles() const;
    Quat Normalized() const;
    // Negating x, y and z gives the conjugate, which equals the inverse only for unit length.
    // Normalize first if the quaternion may have drifted.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Vec3 Rotate(Vec3 v) const;
};

// The right operand acts first: a * b rotates by b, then by a, matching the order given for Euler.
Quat operator*(Quat a, Quat b);

// Column-major 4x4 matrix, as OpenGL expects it: m[column * 4 + row].
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformVector(Vec3 v) const;
    Vec4 Transform(Vec4 v) const;
    // The fourth column holds the offset: At(0, 3) is m[3 * 4 + 0] = m[12], with y and z
    // following.
    Vec3 Translation() const { return {m[12], m[13], m[14]}; }
    Mat4 Inverse() const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

// Expects lo <= hi. A NaN fails both comparisons and is returned unchanged.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// t is not clamped, so values outside [0, 1] extrapolate: Lerp(2, 6, 1.5) is 2 + 4 * 1.5 = 8.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

}  // namespace eng
