// Reads a whole word as a decimal number, the way std::from_chars does ("C" locale, no
// leading '+', no spaces), on every C++ library the game builds with: the browser build's
// library reads integers with from_chars but not floating-point numbers.
#pragma once

#include <string_view>

namespace platform {

/// True when all of `text` is one finite decimal number (digits, optional sign, point and
/// exponent; no hexadecimal, "inf" or "nan"); `out` is then that number.
bool parseDouble(std::string_view text, double& out);

}  // namespace platform
