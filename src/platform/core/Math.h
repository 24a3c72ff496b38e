// Small vector, quaternion and matrix types for the game and the platform layer.
// Conventions: y is up, z is forward, x is right; angles in degrees unless a name says
// radians; Euler rotations are applied z first, then x, then y.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
/// Metres per second to miles per hour.
inline constexpr float kMsToMph = 2.2369363f;

/// Clamp(v, lo, hi): v limited to [lo, hi].
inline float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
/// a + (b - a) * t with t clamped to 0..1.
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
/// a + (b - a) * t without clamping.
inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
/// (v - a) / (b - a) clamped to 0..1; 0 when a == b.
inline float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}
/// The shortest signed difference from angle a to angle b, in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
/// Interpolates angles in degrees along the shorter arc; t clamped to 0..1.
inline float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}
/// Moves current towards target by at most maxDelta.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline float Sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}
/// v wrapped into [0, length).
inline float Repeat(float v, float length) {
  return Clamp(v - std::floor(v / length) * length, 0.0f, length);
}
/// Goes 0 -> length -> 0 as v grows.
inline float PingPong(float v, float length) {
  v = Repeat(v, length * 2.0f);
  return length - std::fabs(v - length);
}

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator-() const { return {-x, -y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  float sqrLength() const { return x * x + y * y; }
  Vec2 normalized() const {
    float l = length();
    return l > 1e-5f ? *this / l : Vec2{};
  }
  static float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
  static Vec2 lerp(Vec2 a, Vec2 b, float t) {
    t = Clamp01(t);
    return a + (b - a) * t;
  }
};
inline Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  bool operator==(const Vec3&) const = default;
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrLength() const { return x * x + y * y + z * z; }
  Vec3 normalized() const {
    float l = length();
    return l > 1e-5f ? *this / l : Vec3{};
  }
  static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
  static Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = Clamp01(t);
    return a + (b - a) * t;
  }
  static Vec3 project(Vec3 v, Vec3 onNormal) {
    float d = dot(onNormal, onNormal);
    return d < 1e-12f ? Vec3{} : onNormal * (dot(v, onNormal) / d);
  }
  static Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) { return v - project(v, planeNormal); }
  /// Unsigned angle between two vectors, degrees.
  static float angle(Vec3 a, Vec3 b) {
    float d = std::sqrt(a.sqrLength() * b.sqrLength());
    if (d < 1e-15f) return 0.0f;
    return std::acos(Clamp(dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
  }
  static Vec3 min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  }
  static Vec3 max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  }
};
inline Vec3 operator*(float s, Vec3 v) {
  return v * s;
}

/// An RGBA colour with components in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  bool operator==(const Color&) const = default;
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  static Color lerp(Color x, Color y, float t) {
    t = Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  bool operator==(const Quat&) const = default;

  Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vec3 operator*(Vec3 v) const {
    // v' = v + 2w(u x v) + 2(u x (u x v))
    Vec3 u{x, y, z};
    Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
  }
  Quat conjugate() const { return {-x, -y, -z, w}; }
  Quat inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n < 1e-20f) return identity();
    return {-x / n, -y / n, -z / n, w / n};
  }
  Quat normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-20f) return identity();
    return {x / n, y / n, z / n, w / n};
  }
  static float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  /// Rotation of `degrees` about `axis`.
  static Quat angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  /// Euler angles in degrees, applied z first, then x, then y.
  static Quat euler(float ex, float ey, float ez) {
    return angleAxis(ey, Vec3::up()) * angleAxis(ex, Vec3::right()) *
           angleAxis(ez, Vec3::forward());
  }
  static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
  /// Euler angles in degrees, each in [0, 360), such that euler(eulerAngles()) == *this.
  Vec3 eulerAngles() const;
  /// Rotation whose forward (z) axis is `forward` and whose up is as close to `up` as can be.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  /// Spherical interpolation along the shorter arc; t clamped to 0..1.
  static Quat slerp(Quat a, Quat b, float t);
  /// Normalised linear interpolation; t clamped to 0..1.
  static Quat lerp(Quat a, Quat b, float t);
  /// Rotation taking direction `from` to direction `to`.
  static Quat fromToRotation(Vec3 from, Vec3 to);
  /// Rotates `from` towards `to` by at most maxDegrees.
  static Quat rotateTowards(Quat from, Quat to, float maxDegrees);
  /// Angle between two rotations, degrees.
  static float angle(Quat a, Quat b);
};

/// Column-major 4x4 matrix (m[col*4 + row]), as OpenGL expects.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 identity() { return {}; }
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& o) const;
  Vec3 multiplyPoint(Vec3 p) const;
  Vec3 multiplyVector(Vec3 v) const;
  /// Full projective transform of a point (divides by w).
  Vec3 multiplyPointProjective(Vec3 p) const;
  Mat4 inverse() const;
  Mat4 transposed() const;
  static Mat4 translation(Vec3 t);
  static Mat4 rotation(Quat q);
  static Mat4 scaling(Vec3 s);
  /// translation * rotation * scale.
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  /// Right-handed-clip perspective for a y-up, z-forward view space (OpenGL depth -1..1).
  static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane);
  /// View matrix of a camera at `position` with `rotation` (looks along its +z).
  static Mat4 view(Vec3 position, Quat rotation);
};

}  // namespace platform
