/*
 * Quaternion and 4x4 matrix arithmetic for rotations, model transforms and camera projections. A
 * rotation becomes a matrix by turning the three unit axes with the quaternion and using the
 * results as columns; lookRotation() goes the other way through fromBasis(). Matrices act on
 * column vectors, so in a product the right-hand factor applies first and a translation sits in
 * the fourth column.
 */
#include "platform/core/Math.h"

namespace platform {

namespace {

// Expects unit, mutually perpendicular, right-handed axes. Each branch solves first for a
// component that is not small, and s is four times it, so the divisions stay accurate. A half turn
// about y has trace -1 and takes the m11 branch: s is 4 and y is 1.
Quat fromBasis(Vec3 x, Vec3 y, Vec3 z) {
  // Columns x, y, z of a rotation matrix to a quaternion (Shepperd's method).
  float m00 = x.x, m01 = y.x, m02 = z.x;
  float m10 = x.y, m11 = y.y, m12 = z.y;
  float m20 = x.z, m21 = y.z, m22 = z.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative angle plus 360 rounds to exactly 360 in float, and this brings it back to 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

}  // namespace

Vec3 Quat::eulerAngles() const {
  // R = Ry * Rx * Rz; R(1,2) = -sin(x), R(0,2) = sin(y)cos(x), R(2,2) = cos(y)cos(x),
  // R(1,0) = cos(x)sin(z), R(1,1) = cos(x)cos(z).
  Quat q = normalized();
  Vec3 col0 = q * Vec3::right();
  Vec3 col1 = q * Vec3::up();
  Vec3 col2 = q * Vec3::forward();
  float r12 = col2.y;
  float ex, ey, ez;
  // Near a pitch of 90 degrees either way, cos(x) is almost 0 and yaw and roll turn about the same
  // axis. Roll is then fixed at 0 and yaw, read from the rotated right axis, carries both.
  if (std::fabs(r12) < 0.99999f) {
    ex = std::asin(Clamp(-r12, -1.0f, 1.0f));
    ey = std::atan2(col2.x, col2.z);
    ez = std::atan2(col0.y, col1.y);
  } else {
    ex = r12 < 0 ? kPi / 2 : -kPi / 2;
    ey = std::atan2(-col0.z, col0.x);
    ez = 0.0f;
  }
  return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 z = forward.normalized();
  if (z.sqrLength() < 1e-10f) return identity();
  Vec3 x = Vec3::cross(up, z);
  if (x.sqrLength() < 1e-10f) {
    // forward parallel to up: pick any perpendicular right axis.
    x = Vec3::cross(std::fabs(z.y) < 0.9f ? Vec3::up() : Vec3::forward(), z);
  }
  x = x.normalized();
  Vec3 y = Vec3::cross(z, x);
  return fromBasis(x, y, z);
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Here sin(theta) nears 0 and the weights would divide by it. The limit is a theta of about 1.8
  // degrees, which is 3.6 degrees of rotation.
  if (d > 0.9995f) return lerp(a, b, t);
  float theta = std::acos(Clamp(d, -1.0f, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

Quat Quat::lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
              a.w + (b.w - a.w) * t}
      .normalized();
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  Vec3 f = from.normalized(), t = to.normalized();
  float d = Vec3::dot(f, t);
  if (d > 0.999999f) return identity();
  // Opposite vectors leave no cross product to turn about, so any perpendicular axis serves; up
  // takes over when from lies along right.
  if (d < -0.999999f) {
    Vec3 axis = Vec3::cross(Vec3::right(), f);
    if (axis.sqrLength() < 1e-6f) axis = Vec3::cross(Vec3::up(), f);
    return angleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::cross(f, t);
  // c has length sin(a) and w is 1 + cos(a), which normalise to the sine and cosine of a/2. For a
  // right angle both are 1 and become 0.707, a 90 degree turn.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quat::angle(Quat a, Quat b) {
  float d = std::fabs(dot(a.normalized(), b.normalized()));
  // Differences below about 0.16 degrees count as 0, as acos is unreliable in float that close to
  // 1.
  return d > 0.999999f ? 0.0f : std::acos(Clamp(d, -1.0f, 1.0f)) * 2.0f * kRad2Deg;
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
  float a = angle(from, to);
  // Snaps to the target, which also avoids dividing by 0. Otherwise 90 degrees apart with a limit
  // of 30 blends a third of the way.
  if (a < 1e-6f) return to;
  return slerp(from, to, std::min(1.0f, maxDegrees / a));
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
      r.at(rr, c) = s;
    }
  return r;
}

// Ignores the bottom row, so it suits affine matrices; projections need multiplyPointProjective().
Vec3 Mat4::multiplyPoint(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::multiplyVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Vec3 Mat4::multiplyPointProjective(Vec3 p) const {
  Vec3 r = multiplyPoint(p);
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  if (std::fabs(w) < 1e-12f) return r;
  return r / w;
}

Mat4 Mat4::transposed() const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) r.at(rr, c) = at(c, rr);
  return r;
}

Mat4 Mat4::inverse() const {
  // Cofactor expansion; general 4x4 so projective matrices invert too.
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A matrix this close to singular yields a default Mat4, which the builders below treat as the
  // identity. A uniform scale of 1e-7 already falls here, its determinant being 1e-21.
  if (std::fabs(det) < 1e-20f) return r;
  float id = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * id;
  return r;
}

Mat4 Mat4::translation(Vec3 t) {
  Mat4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

namespace {

// The upper-left 3x3 block from three column vectors: the images of the local axes.
void setAxes(Mat4& r, Vec3 x, Vec3 y, Vec3 z) {
  const Vec3 cols[3] = {x, y, z};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = cols[c].x;
    r.at(1, c) = cols[c].y;
    r.at(2, c) = cols[c].z;
  }
}

}  // namespace

Mat4 Mat4::rotation(Quat q) {
  Mat4 r;
  setAxes(r, q * Vec3::right(), q * Vec3::up(), q * Vec3::forward());
  return r;
}

Mat4 Mat4::scaling(Vec3 s) {
  Mat4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

// Equals translation(t) * rotation(q) * scaling(s) without the multiplications: scale acts first,
// then rotation, then translation.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  setAxes(r, q * Vec3::right() * s.x, q * Vec3::up() * s.y, q * Vec3::forward() * s.z);
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

// fovY is the full vertical angle in degrees, and n and f are positive distances that must differ.
// Depth maps to -1..1 after the divide by w, which is -z: with n = 1 and f = 3, z = -1 gives -1 /
// 1 and z = -3 gives 3 / 3.
Mat4 Mat4::perspective(float fovY, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  r.at(2, 2) = (f + n) / (n - f);
  r.at(2, 3) = 2.0f * f * n / (n - f);
  r.at(3, 2) = -1.0f;
  r.at(3, 3) = 0.0f;
  return r;
}

// Each pair of bounds must differ. With l = 0 and rt = 800, x = 0 lands on -1 and x = 800 on 1.
Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r.at(0, 0) = 2.0f / (rt - l);
  r.at(1, 1) = 2.0f / (t - b);
  r.at(2, 2) = -2.0f / (f - n);
  r.at(0, 3) = -(rt + l) / (rt - l);
  r.at(1, 3) = -(t + b) / (t - b);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

// Right to left: move the camera to the origin, undo its rotation, flip z. From an unrotated
// camera at z = -10, the world origin comes out at z = -10, in front of the eye.
Mat4 Mat4::view(Vec3 position, Quat orientation) {
  // The camera looks along its +z; OpenGL's eye space looks along -z, hence the flip.
  return scaling({1, 1, -1}) * rotation(orientation.inverse()) * translation(-position);
}

}  // namespace platform
