// The names scene data uses to point at things: template paths ("cars/Car0"), object paths split at
// '/', and component specs ("Type" or "Type[2]").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::blueprint {

/// What a template reference starts with in field values ("template:cars/Car0").
inline constexpr std::string_view kTemplatePrefix = "template:";

/// "cars/Car0": relative, no "." or ".." segments, no backslashes, colons or control characters, at
/// most 200 bytes.
bool validTemplatePath(std::string_view p);
/// `s` without a leading "template:", if it has one.
std::string_view withoutTemplatePrefix(std::string_view s);
/// The segments between '/'s, empty ones included ("a//b" gives "a", "", "b").
std::vector<std::string_view> splitPath(std::string_view p);
/// Reads "Type" or "Type[index]" (index up to 4 digits; 0 when absent).
bool parseTypeSpec(std::string_view spec, std::string& type, int& index);
/// "Type", or "Type[index]" for an index above 0: the spec as messages show it.
std::string typeSpecText(const std::string& type, int index);

}  // namespace platform::blueprint
