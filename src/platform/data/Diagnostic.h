// One fault found in scene data: the file, the JSON path of the value (a JSON pointer such
// as "/objects/3/components/0/canControl") and what is wrong.
#pragma once

#include <string>
#include <tuple>

namespace platform {

struct Diagnostic {
  std::string file;
  std::string path;
  std::string message;

  /// "FILE: PATH: message" ("FILE: message" when there is no path).
  std::string text() const {
    return path.empty() ? file + ": " + message : file + ": " + path + ": " + message;
  }
  bool operator<(const Diagnostic& o) const {
    return std::tie(file, path, message) < std::tie(o.file, o.path, o.message);
  }
  bool operator==(const Diagnostic&) const = default;
};

}  // namespace platform
