/*
 * Converts JSON values into typed field values, building up from scalars to vectors and colours.
 * The functions up to toVec3 check the JSON type, then the range, then write their output, and
 * hand back fault text that callers pass on or extend. readPlainValue picks the converter for a
 * field kind, converts into a local and copies to the caller's memory only when the text is empty.
 * callArgKind stands apart: it classifies a call argument without converting it.
 */
#include "platform/data/FieldValues.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/data/DataMessages.h"

namespace platform::blueprint {

using nlohmann::json;

namespace {

// Gives -1 for a character that is no hex digit, which toColor tests before combining two digits.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string toNumber(const json& v, double& out) {
  if (!v.is_number()) return "expected a number" + got(v);
  out = v.get<double>();
  // By now `out` has been written, so a caller may use it only when the returned text is empty.
  if (!std::isfinite(out)) return "number out of range";
  return {};
}

std::string toFloat(const json& v, float& out) {
  double d = 0;
  if (auto e = toNumber(v, d); !e.empty()) return e;
  // Casting a double beyond float's range is undefined, so 1e39 has to be refused before the cast.
  if (std::fabs(d) > FLT_MAX) return "number out of range for a float";
  out = static_cast<float>(d);
  return {};
}

std::string toInt(const json& v, int& out) {
  // Unsigned values go first because is_number_integer is true for them too. Read as int64_t,
  // 18446744073709551615 would wrap to -1 and pass the range check below.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return "integer out of range";
    out = static_cast<int>(v.get<uint64_t>());
    return {};
  }
  if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) return "integer out of range";
    out = static_cast<int>(i);
    return {};
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // Infinity equals its own floor, so the isfinite test has to be separate. 2.0 passes and
    // becomes 2, while 2.5 stops here.
    if (!std::isfinite(d) || d != std::floor(d)) return "expected an integer, got a fraction";
    if (d < INT32_MIN || d > INT32_MAX) return "integer out of range";
    out = static_cast<int>(d);
    return {};
  }
  return "expected an integer" + got(v);
}

std::string toFloats(const json& v, float* out, size_t n, const char* shape) {
  if (!v.is_array() || v.size() != n) return std::string("expected ") + shape + got(v);
  // Stops at the first bad entry; the entries before it are already in `out`.
  for (size_t i = 0; i < n; ++i)
    if (auto e = toFloat(v[i], out[i]); !e.empty()) return e + " at entry " + std::to_string(i);
  return {};
}

std::string toColor(const json& v, Color& out) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // The length check keeps the loop in bounds: 7 or 9 characters mean three or four whole pairs
    // after '#', so s[i + 1] exists and k stays below 4.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + inQuotes(s);
    // Alpha starts at 1, so a colour given without it is opaque.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return "bad hex digit in colour " + inQuotes(s);
      // "#FF8000" gives 255, 128 and 0, stored as 1.0, about 0.502 and 0.0.
      c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return {};
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    // Array entries are taken as they stand, neither divided by 255 nor clamped to 0..1.
    if (auto e = toFloats(v, c, v.size(), "[r, g, b] or [r, g, b, a]"); !e.empty()) return e;
    out = Color(c[0], c[1], c[2], c[3]);
    return {};
  }
  return "expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"" + got(v);
}

std::string toVec3(const json& v, Vec3& out) {
  float f[3];
  if (auto e = toFloats(v, f, 3, "[x, y, z]"); !e.empty()) return e;
  out = Vec3(f[0], f[1], f[2]);
  return {};
}

namespace {

// Stores `value` in `dst` when there is one; `e` is passed through.
template <class T>
std::string store(std::string e, void* dst, const T& value) {
  // The cast is unchecked: `dst` must point to a live object of exactly type T, or be null.
  if (e.empty() && dst) *static_cast<T*>(dst) = value;
  return e;
}

}  // namespace

std::string readPlainValue(const json& v, FieldKind kind, void* dst) {
  switch (kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) return "expected true or false" + got(v);
      return store({}, dst, v.get<bool>());
    case FieldKind::Int: {
      int i = 0;
      // `i` is passed by reference and read inside store, after toInt has filled it, so one
      // expression is enough.
      return store(toInt(v, i), dst, i);
    }
    case FieldKind::Float: {
      float f = 0;
      return store(toFloat(v, f), dst, f);
    }
    case FieldKind::Double: {
      double d = 0;
      return store(toNumber(v, d), dst, d);
    }
    case FieldKind::String:
      if (!v.is_string()) return "expected a string" + got(v);
      return store({}, dst, v.get<std::string>());
    case FieldKind::Vec2: {
      float f[2] = {0, 0};
      // Needs its own statement: Vec2 copies f[0] and f[1] while the arguments of store are
      // evaluated, which could otherwise happen before toFloats runs.
      std::string e = toFloats(v, f, 2, "[x, y]");
      return store(std::move(e), dst, Vec2(f[0], f[1]));
    }
    case FieldKind::Vec3: {
      Vec3 x;
      return store(toVec3(v, x), dst, x);
    }
    case FieldKind::Quat: {
      Vec3 e;
      std::string fault = toVec3(v, e);
      return fault.empty() ? store({}, dst, Quat::euler(e)) : fault;
    }
    case FieldKind::Color: {
      Color c;
      return store(toColor(v, c), dst, c);
    }
    default:
      return "not a plain value";
  }
}

bool callArgKind(const json& arg, ArgKind& kind) {
  // None is set first, so a null argument falls through all the branches and keeps it.
  kind = ArgKind::None;
  if (arg.is_boolean()) {
    kind = ArgKind::Bool;
  } else if (arg.is_number_integer()) {
    kind = ArgKind::Int;
  } else if (arg.is_number()) {
    kind = ArgKind::Float;
  } else if (arg.is_string()) {
    const std::string& s = arg.get_ref<const std::string&>();
    const bool escaped = s.size() > 1 && s[0] == '@' && s[1] == '@';
    // "@Car" is an Object, while "@@Car" and the empty string are String. The text itself is not
    // unescaped here.
    kind = !escaped && !s.empty() && s[0] == '@' ? ArgKind::Object : ArgKind::String;
  } else if (!arg.is_null()) {
    return false;
  }
  return true;
}

}  // namespace platform::blueprint
