/*
 * Turns angles in degrees into quaternions and back, and builds, multiplies and inverts 4x4
 * matrices stored column by column. In products of either kind the right factor acts first. Euler
 * and EulerAngles must agree on one order of turns, and both rest on AngleAxis and the quaternion
 * product. Rotate and TRS take their quaternion as it is, so it should have length 1.
 */
#include "engine/core/math.h"

namespace eng {

// The axis may have any length but zero, which gives a default Quat instead of a division by zero.
// 90 degrees about Y has a half angle of 45 and gives {0, 0.7071, 0, 0.7071}.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    float len = axis.Length();
    if (len <= 0) return {};
    axis = axis / len;
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

// Turns about Z first, then X, then Y, all about fixed axes. EulerAngles takes the rotation apart
// in this order, so a change here needs one there.
Quat Quat::Euler(Vec3 d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

static float Wrap360(float deg) {
    // fmod keeps the sign of its input: 450 becomes 90, but -90 stays -90 and needs the added turn
    // to reach 270.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Rounding leaves a turn of -0.00003 as 359.99997; read it as the 0 it is.
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}

Vec3 Quat::EulerAngles() const {
    // Entries of the rotation matrix R = Ry * Rx * Rz:
    // m12 = -sin(x), m02 = sin(y)cos(x), m22 = cos(y)cos(x).
    Quat q = Normalized();
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    // atan2 rather than asin(-m12): asin loses a hundredth of a degree and more near +-90.
    float cx = std::sqrt(m02 * m02 + m22 * m22);
    // cx is never negative, so x lies between -90 and 90 before wrapping. Other inputs come back
    // as an equal rotation with different angles: Euler({100, 0, 0}) reads as about {80, 180,
    // 180}.
    float x = std::atan2(-m12, cx) * kRad2Deg;
    float y;
    // A cosine of 1e-4 is about 0.006 degrees away from +-90. Below it m02 and m22 are too small
    // to give y a reliable direction.
    if (cx > 1e-4f) {
        y = std::atan2(m02, m22) * kRad2Deg;
    } else {
        // Gimbal lock: the turns about Y and Z are one; fold it all into y.
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        float m20 = 2 * (q.x * q.z - q.w * q.y);
        // With z taken as 0, m00 is cos(y) and m20 is -sin(y). At x = 90 this yields the
        // difference of the two turns: {90, 30, 10} reads as {90, 20, 0}.
        y = std::atan2(-m20, m00) * kRad2Deg;
    }
    // z is whatever turn is left after y and x, so that the three angles rebuild q exactly even
    // near the lock, where y and z alone are poorly determined.
    Quat rest = (AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0})).Inverse() * q;
    // The rest is a turn about Z alone, with the sine of half its angle in z and the cosine in w,
    // hence the doubling.
    float z = 2 * std::atan2(rest.z, rest.w) * kRad2Deg;
    return {Wrap360(x), Wrap360(y), Wrap360(z)};
}

Quat Quat::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n <= 0) return {};
    return {x / n, y / n, z / n, w / n};
}

// Gives the same as q * v * inverse(q) for a unit quaternion, with two cross products. For 90
// degrees about Z and v = {1, 0, 0}, t is {0, 1.414, 0}, and the sum is {0, 1, 0}.
Vec3 Quat::Rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
}

// Order matters: a * b turns by b first, then by a.
Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Scales, then rotates, then moves. With scale {2, 1, 1}, 90 degrees about Z and t = {5, 0, 0},
// the point {1, 0, 0} goes to {2, 0, 0}, {0, 2, 0} and finally {5, 2, 0}.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

// Maps each range to -1..1, depth included: with n = 0 and f = 10, z = 5 lands on 0. The two ends
// of a range must differ. Entries not set here keep their default, so a default Mat4 has to be the
// identity.
Mat4 Mat4::Ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.m[0] = 2 / (r - l);
    o.m[5] = 2 / (t - b);
    o.m[10] = 2 / (f - n);  // +Z goes into the screen, so farther points get larger depth
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

// Takes w as 1 and skips the bottom row, so it suits matrices whose bottom row is 0, 0, 0, 1.
Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation, as fits directions and offsets; scale still changes their length.
Vec3 Mat4::TransformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// The result is not divided by its w; that is left to the caller.
Vec4 Mat4::Transform(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Row r of column c sits at c * 4 + r, so row 1 of column 3 is m[13].
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

Mat4 Mat4::Inverse() const {
    // General 4x4 inverse by cofactors.
    const float* a = m;
    Mat4 r;
    float* inv = r.m;
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first row of the cofactor result times the first column of the input gives the
    // determinant.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A matrix that flattens space, such as a TRS with a scale of 0 on one axis, has no inverse
    // and yields the identity. Callers cannot tell this from a real result.
    if (det == 0) return Identity();
    float invDet = 1.0f / det;
    for (float& v : r.m) v *= invDet;
    return r;
}

}  // namespace eng
