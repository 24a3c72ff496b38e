/*
 * Splits, checks and rewrites the text names that scene data uses for templates, objects and
 * components. The splitting and prefix helpers return views into the caller's text, so that text
 * must outlive them.
 */
#include "platform/data/ScenePaths.h"

namespace platform::blueprint {

bool validTemplatePath(std::string_view p) {
  if (p.empty() || p.size() > 200 || p.front() == '/' || p.back() == '/') return false;
  for (char c : p)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':') return false;
  for (std::string_view seg : splitPath(p))
    if (seg.empty() || seg == "." || seg == "..") return false;
  return true;
}

std::string_view withoutTemplatePrefix(std::string_view s) {
  if (s.substr(0, kTemplatePrefix.size()) == kTemplatePrefix)
    s.remove_prefix(kTemplatePrefix.size());
  return s;
}

std::vector<std::string_view> splitPath(std::string_view p) {
  std::vector<std::string_view> out;
  size_t start = 0;
  // The "<=" allows a pass at start == size, so "" gives one empty segment and "a/" gives "a" and
  // "".
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    out.push_back(p.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool parseTypeSpec(std::string_view spec, std::string& type, int& index) {
  index = 0;
  size_t open = spec.find('[');
  if (open == std::string_view::npos) {
    type = std::string(spec);
    return !type.empty();
  }
  if (spec.back() != ']' || open == 0) return false;
  // For "Type[2]" the size is 7 and open is 4, so the length is 7 - 4 - 2 = 1, leaving "2".
  std::string_view digits = spec.substr(open + 1, spec.size() - open - 2);
  if (digits.empty() || digits.size() > 4) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + (c - '0');
  }
  type = std::string(spec.substr(0, open));
  return true;
}

std::string typeSpecText(const std::string& type, int index) {
  return index ? type + "[" + std::to_string(index) + "]" : type;
}

}  // namespace platform::blueprint
