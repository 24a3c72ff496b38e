/*
 * Turns text into a double through std::from_chars where the library offers it, and otherwise
 * through a character filter and strtod; `out` is written only on success.
 */
#include "platform/core/ParseNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {

bool parseDouble(std::string_view text, double& out) {
  if (text.empty()) return false;
#ifdef __cpp_lib_to_chars
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use: "12x" yields 12 with ptr at the 'x', so
  // the end test refuses it.
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
#else
  // strtod also takes what from_chars refuses: leading space or '+', hexadecimal, inf, nan.
  if (text.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return false;
  if (text[0] == '+') return false;
  // strtod needs a terminating zero, which a string_view does not promise.
  const std::string word(text);
  char* stop = nullptr;
  const double v = std::strtod(word.c_str(), &stop);
  if (stop != word.c_str() + word.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
#endif
}

}  // namespace platform
