/*
 * Plays back a text script of timed input events. Parsing turns each line into an Event and stops
 * at the first bad line, so a script is accepted whole or not at all. Event times never decrease,
 * which lets playback walk the list once with next_ and stop at the first event that is not yet
 * due. Each frame, the due events are applied to the Input service, or to the engine itself for
 * pause and resume. This has to happen after Input::beginFrame, which would otherwise clear the
 * edges just set.
 */
#include "platform/input/ScriptedInput.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/ParseNumber.h"
#include "platform/core/QuotedText.h"

namespace platform {

namespace {

// The frame clock is a double sum of frame steps; allow for its rounding so an event at
// 0.5 s applies on frame 30 at 60 frames a second, not 31.
constexpr double kTimeSlack = 1e-7;

// The words are views into the line, so they are valid as long as the script text is.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

template <class T>
bool number(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  if constexpr (std::is_floating_point_v<T>) {
    double v = 0;
    // Checked after narrowing to T, so a value such as 1e300 that fits a double but not a float is
    // refused.
    if (!parseDouble(text, v) || !std::isfinite(static_cast<T>(v))) return false;
    out = static_cast<T>(v);
    return true;
  } else {
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used up: "12px" parses as 12 but stops before the end and so fails.
    return ec == std::errc() && ptr == end;
  }
}

// A word of the script as an error message shows it (cut to 40 characters, escaped).
std::string inQuotes(std::string_view s) {
  return quotedForMessage(s, 40);
}

/// Fills `e` from the words after the time; returns an error text, empty when fine.
std::string parseCommand(const std::vector<std::string_view>& w, ScriptedInput::Event& e) {
  using Kind = ScriptedInput::Event::Kind;
  const std::string_view cmd = w[1];
  // Word 0 is the time and word 1 the command. The caller must pass at least two words, or this
  // unsigned subtraction would wrap around.
  const size_t args = w.size() - 2;
  if (cmd == "key") {
    if (args != 2) return "expected 'key NAME down|up'";
    e.kind = Kind::Key;
    e.key = keyFromName(w[2]);
    if (e.key == Key::Unknown) return "unknown key " + inQuotes(w[2]);
    if (w[3] != "down" && w[3] != "up") return "expected down or up, not " + inQuotes(w[3]);
    e.down = w[3] == "down";
    return {};
  }
  if (cmd == "axis") {
    if (args < 2) return "expected 'axis NAME VALUE' or 'axis NAME clear'";
    std::string name;
    // An axis name may contain spaces, so every word between the command and the last one belongs
    // to it: in "1.5 axis Mouse X 0.5" words 2 and 3 give "Mouse X". Several spaces in a row
    // become one, and quotes around the name are optional.
    for (size_t i = 2; i + 1 < w.size(); ++i) {
      if (!name.empty()) name += ' ';
      name += w[i];
    }
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
      name = name.substr(1, name.size() - 2);
    e.axis = std::move(name);
    if (w.back() == "clear") {
      e.kind = Kind::AxisClear;
      return {};
    }
    e.kind = Kind::Axis;
    if (!number(w.back(), e.value)) return "bad axis value " + inQuotes(w.back());
    return {};
  }
  if (cmd == "tilt") {
    if (args != 1) return "expected 'tilt VALUE'";
    e.kind = Kind::Tilt;
    if (!number(w[2], e.value)) return "bad tilt value " + inQuotes(w[2]);
    return {};
  }
  if (cmd == "pointer") {
    if (args != 3 && args != 4) return "expected 'pointer down|move|up X Y [ID]'";
    if (w[2] == "down")
      e.kind = Kind::PointerDown;
    else if (w[2] == "move")
      e.kind = Kind::PointerMove;
    else if (w[2] == "up")
      e.kind = Kind::PointerUp;
    else
      return "expected down, move or up, not " + inQuotes(w[2]);
    if (!number(w[3], e.position.x) || !number(w[4], e.position.y))
      return "bad pointer position " + inQuotes(std::string(w[3]) + " " + std::string(w[4]));
    // Without an ID the event keeps its default finger id.
    if (args == 4 && (!number(w[5], e.fingerId) || e.fingerId < 0))
      return "bad finger id " + inQuotes(w[5]);
    return {};
  }
  if (cmd == "pause" || cmd == "resume") {
    if (args != 0) return "'" + std::string(cmd) + "' takes no arguments";
    e.kind = cmd == "pause" ? Kind::Pause : Kind::Resume;
    return {};
  }
  return "unknown command " + inQuotes(cmd);
}

}  // namespace

std::optional<ScriptedInput> ScriptedInput::parse(std::string_view text, std::string& error) {
  ScriptedInput script;
  int lineNo = 0;
  double previous = 0;
  size_t pos = 0;
  // The "<=" gives text that ends in a newline one more, empty line, which is skipped below.
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNo;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return std::nullopt;
    };
    if (line.size() > kMaxLineBytes)
      return fail("longer than " + std::to_string(kMaxLineBytes) + " bytes");
    std::vector<std::string_view> w = words(line);
    // Blank and comment lines are skipped after lineNo has been counted up, so error messages
    // match the line numbers of the file.
    if (w.empty() || w[0].front() == '#') continue;
    Event e;
    e.line = lineNo;
    if (!number(w[0], e.time) || e.time < 0)
      return fail("expected a time in seconds, not " + inQuotes(w[0]));
    // Equal times are allowed; such events are applied in the order they are written.
    if (e.time < previous)
      return fail("time " + inQuotes(w[0]) + " is before the previous event's");
    if (w.size() < 2) return fail("missing command after the time");
    if (std::string why = parseCommand(w, e); !why.empty()) return fail(why);
    previous = e.time;
    script.events_.push_back(std::move(e));
  }
  error.clear();
  return script;
}

std::optional<ScriptedInput> ScriptedInput::loadFile(const std::filesystem::path& path,
                                                     std::string& error) {
  std::error_code ec;
  // On some platforms opening a folder as a stream succeeds and just the reading fails, so folders
  // are ruled out first.
  if (std::filesystem::is_directory(path, ec)) {
    error = path.string() + " is a folder, not an input script";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read input script " + path.string();
    return std::nullopt;
  }
  // Read in blocks up to one byte past the limit: the size of a device or a pipe is not
  // known beforehand (/dev/zero would otherwise be read until memory ran out).
  std::string text;
  char block[65536];
  while (in && text.size() <= kMaxFileBytes) {
    in.read(block, sizeof block);
    // The last block is usually short and puts the stream in a failed state, but gcount still
    // tells how many bytes arrived, so they are appended before the loop ends.
    text.append(block, static_cast<size_t>(in.gcount()));
  }
  if (text.size() > kMaxFileBytes) {
    error = path.string() + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    return std::nullopt;
  }
  auto script = parse(text, error);
  if (!script) error = path.string() + ": " + error;
  return script;
}

void ScriptedInput::beginFrame(Engine& engine) {
  const Time& t = engine.time();
  if (!started_) {
    started_ = true;
    // Time zero is the start of the first frame, so now_ in that frame equals its step. At 60
    // frames a second that is 1/60 s, and frame 30 reaches 0.5 s.
    origin_ = t.realTime() - t.unscaledDeltaTime();
  }
  now_ = t.realTime() - origin_;
  Input* input = engine.find<Input>();
  // A long frame can make several events due; they are all applied in this frame, in script order.
  while (next_ < events_.size() && events_[next_].time <= now_ + kTimeSlack)
    apply(events_[next_++], engine, input);
}

void ScriptedInput::apply(const Event& e, Engine& engine, Input* input) {
  using Kind = Event::Kind;
  // Pause and resume go to the engine, so they work even without an Input service and come before
  // the check for it.
  if (e.kind == Kind::Pause || e.kind == Kind::Resume) {
    engine.setApplicationPaused(e.kind == Kind::Pause);
    return;
  }
  if (!input) {
    // The flag limits the warning to one per script instead of one per dropped event.
    if (!warnedNoInput_)
      logWarning("Input script: the engine has no Input service; input events are dropped");
    warnedNoInput_ = true;
    return;
  }
  switch (e.kind) {
    case Kind::Key:
      input->setKey(e.key, e.down);
      break;
    case Kind::Axis:
      input->setAxisOverride(e.axis, e.value);
      break;
    case Kind::AxisClear:
      input->clearAxisOverride(e.axis);
      break;
    case Kind::Tilt:
      input->setTilt(e.value);
      break;
    case Kind::PointerDown:
      input->pointerDown(e.fingerId, e.position);
      break;
    case Kind::PointerMove:
      input->pointerMove(e.fingerId, e.position);
      break;
    case Kind::PointerUp:
      input->pointerUp(e.fingerId, e.position);
      break;
    // Already handled above; listed so that the switch names these kinds too.
    case Kind::Pause:
    case Kind::Resume:
      break;
  }
}

}  // namespace platform
