// Pieces of the messages scene-data faults are reported with: the kind of value found, a quoted
// name kept short, and a suggestion for a misspelt name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform::blueprint {

/// "integer", "number", "string", "array", ...
std::string jsonTypeName(const nlohmann::json& v);
/// ", got <kind of v>", to follow "expected ...".
std::string got(const nlohmann::json& v);
/// 's' in single quotes, cut after 80 bytes (on a character boundary) with "...".
std::string inQuotes(std::string_view s);
/// " (did you mean 'canControll'?)" when one known name is a near miss of `name`, else "".
std::string didYouMean(std::string_view name, const std::vector<std::string_view>& known);

}  // namespace platform::blueprint
