// Reading JSON from files and memory that may be hostile: size and nesting limits checked
// before parsing, parser exceptions turned into messages, and JSON-pointer paths for
// naming a value in error messages.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

/// Nesting allowed in documents from outside the game (a remote document, its saved copy,
/// ad identifiers, a test-network file): far beyond what any of them needs, far below what
/// would exhaust a stack when the document is later walked or written out.
inline constexpr int kOutsideJsonDepth = 64;

struct JsonLimits {
  size_t maxBytes = 16u << 20;  ///< larger files are refused unread
  int maxDepth = 128;           ///< deepest nesting of arrays and objects
};

/// Parses `text` into `out`. False with `error` ("line 3, column 7: ...") on a syntax
/// error, on text over the size limit or nesting deeper than the limit.
bool parseJson(std::string_view text, nlohmann::json& out, std::string& error,
               const JsonLimits& limits = {});
/// Reads and parses a file. False with `error` when it cannot be read or parsed.
bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                  const JsonLimits& limits = {});
/// One JSON-pointer step: `key` with '~' and '/' escaped, after a '/'.
std::string pointerStep(std::string_view key);
std::string pointerStep(size_t index);

}  // namespace platform
