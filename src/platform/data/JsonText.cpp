/*
 * Turns JSON text or a file into a parsed document under limits on size and nesting. readJsonFile
 * checks the size on disk, loads the bytes and passes them to parseJson, which checks size and
 * depth before the parser runs and turns its exceptions into error text. The pointerStep pair
 * builds the path pieces used to name a value.
 */
#include "platform/data/JsonText.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace platform {

namespace {

// The nesting depth of `text`, stopping early once past `limit`. Brackets inside strings
// do not count; the parser reports whatever else is malformed.
int nestingDepth(std::string_view text, int limit) {
  // Keeps the current and the greatest depth: "[[],{}]" reaches 2, once for each inner pair.
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the character after a backslash, so an escaped quote does not end the string and let
      // later brackets in it be counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > limit) break;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// nlohmann's text is "[json.exception.parse_error.101] parse error at line 1, column 2:
// syntax error ..."; keep the position and the reason.
std::string parseMessage(const std::string& what) {
  const std::string_view marker = "parse error at ";
  size_t at = what.find(marker);
  if (at != std::string::npos) return what.substr(at + marker.size());
  size_t close = what.find("] ");
  return close == std::string::npos ? what : what.substr(close + 2);
}

}  // namespace

bool parseJson(std::string_view text, nlohmann::json& out, std::string& error,
               const JsonLimits& limits) {
  if (text.size() > limits.maxBytes) {
    error = "file is larger than " + std::to_string(limits.maxBytes) + " bytes";
    return false;
  }
  // Counting takes one loop and no recursion, so even very deep text can be measured and refused
  // before a document tree is built.
  if (nestingDepth(text, limits.maxDepth) > limits.maxDepth) {
    error = "nesting deeper than " + std::to_string(limits.maxDepth) + " levels";
    return false;
  }
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::exception& e) {
    error = parseMessage(e.what());
  } catch (const std::exception& e) {
    error = e.what();
  }
  // A failed parse leaves null, not a partial document. The size and depth refusals return earlier
  // and do not touch `out`.
  out = nullptr;
  return false;
}

bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                  const JsonLimits& limits) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot read the file (" + ec.message() + ")";
    return false;
  }
  if (size > limits.maxBytes) {
    error = "file is larger than " + std::to_string(limits.maxBytes) + " bytes";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  // Demands every byte that file_size reported, so a file that shrank in between is an error and
  // not half a document.
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    error = "cannot read the file";
    return false;
  }
  return parseJson(text, out, error, limits);
}

std::string pointerStep(std::string_view key) {
  std::string out = "/";
  // Each character is escaped once in a single pass, so the '~' of a new "~1" is not escaped
  // again: "a/b~c" becomes "/a~1b~0c".
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string pointerStep(size_t index) {
  std::string out(1, '/');
  out.append(std::to_string(index));
  return out;
}

}  // namespace platform
