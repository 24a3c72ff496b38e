/*
 * Builds the quoted text byte by byte, so a multi-byte UTF-8 character comes out as several
 * escapes.
 */
#include "platform/core/QuotedText.h"

namespace platform {

std::string quotedForMessage(std::string_view text, size_t maxChars) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  for (size_t i = 0; i < text.size() && i < maxChars; ++i) {
    // As a signed char, 0xe9 would be negative and c >> 4 would index outside kHex.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7f || c == '\\' || c == '\'') {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += "'";
  if (text.size() > maxChars) out += " (" + std::to_string(text.size()) + " bytes, cut)";
  return out;
}

}  // namespace platform
