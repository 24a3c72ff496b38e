// Where a frame's time goes on the GL, for tuning on a software GL: with
// CARPARK_GL_PASS_TIMES=N in the environment, the backend waits for the GL to finish
// (glFinish) after each step of a frame (a camera's shadow, opaque, sky and see-through
// draws, each image-effect pass, quads, the screen layer) and sums the wall time under the
// step's name; frames after the first N count, and at exit the table (milliseconds a frame)
// goes to stderr. Waiting serialises the GL's threads, so the sums come out larger than a
// normal frame; the shares are what tell. Without the variable nothing waits.
#pragma once

#include <string_view>

namespace platform::passtimes {

/// Whether the variable was set (read once).
bool enabled();
/// The start of a frame.
void frame();
/// The time since the last mark goes to the step named `what` + `detail`.
void mark(std::string_view what, std::string_view detail = {});

}  // namespace platform::passtimes
