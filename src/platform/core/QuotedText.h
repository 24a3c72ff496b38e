// Outside text (a command-line word, a line of an input file) as an error message quotes it:
// cut to a length, with control, quote, backslash and non-ASCII bytes written as \xNN, so a
// pasted megabyte or a terminal escape stays harmless in a log or a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// `text` in single quotes, at most `maxChars` of it, escaped as above; a cut text is
/// followed by " (N bytes, cut)".
std::string quotedForMessage(std::string_view text, size_t maxChars);

}  // namespace platform
