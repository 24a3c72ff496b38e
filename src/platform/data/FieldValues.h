// Turning JSON values into field values of each kind. Checking and applying a blueprint share
// these, so a value that passed the check converts the same way when applied. The conversions
// return the fault as text, empty on success.
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/data/FieldType.h"
#include "platform/data/Registry.h"

namespace platform::blueprint {

/// A finite number.
std::string toNumber(const nlohmann::json& v, double& out);
/// A finite number within float range.
std::string toFloat(const nlohmann::json& v, float& out);
/// A whole number within int range (2.0 counts, 2.5 does not).
std::string toInt(const nlohmann::json& v, int& out);
/// An array of exactly `n` floats; `shape` ("[x, y]") names it in the message.
std::string toFloats(const nlohmann::json& v, float* out, size_t n, const char* shape);
/// [r, g, b], [r, g, b, a], "#RRGGBB" or "#RRGGBBAA".
std::string toColor(const nlohmann::json& v, Color& out);
/// [x, y, z].
std::string toVec3(const nlohmann::json& v, Vec3& out);

/// Converts `v` as a field of a kind that needs nothing but the JSON value (Bool, Int, Float,
/// Double, String, Vec2, Vec3, Quat from Euler degrees, Color) and stores it in `dst`, a value of
/// that kind's C++ type, on success; with `dst` nullptr it only checks.
std::string readPlainValue(const nlohmann::json& v, FieldKind kind, void* dst);

/// What a call's "arg" gives its operation: Bool, Int (a whole number), Float, String ("@@x" stands
/// for the text "@x"), Object ("@path") or None (null). False for any other JSON value.
bool callArgKind(const nlohmann::json& arg, ArgKind& kind);

}  // namespace platform::blueprint
