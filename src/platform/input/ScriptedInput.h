// A timed input file played into the engine's Input (keys, axis overrides, tilt, pointers,
// application pause): repeatable runs for tests, demos and replays. An engine module; add it
// after whatever calls Input::beginFrame (InputModule headless, the window's module
// otherwise; see InputModule.h).
//
// One event a line, "<seconds> <command>":
//   key NAME down|up                 NAME as keyFromName: UpArrow, Space, H, Alpha1, ...
//   axis NAME VALUE | axis NAME clear  override a named axis; NAME may contain spaces
//                                    ("axis Mouse ScrollWheel 0.1")
//   tilt VALUE                       acceleration x in units of gravity
//   pointer down|move|up X Y [ID]    screen pixels, bottom-left origin; finger ID, default 0
//   pause | resume                   application pause (onAppPause)
// Blank lines and lines starting with # are skipped. Seconds count the engine's frame clock
// (real time, so a time scale of 0 does not stop the script) from the start of the module's
// first frame, and may not decrease from one event to the next. An event applies during
// beginFrame of the first frame whose script time is at or past it, in file order.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace platform {

class ScriptedInput : public EngineModule {
 public:
  struct Event {
    enum class Kind {
      Key,
      Axis,
      AxisClear,
      Tilt,
      PointerDown,
      PointerMove,
      PointerUp,
      Pause,
      Resume
    };
    double time = 0;  ///< seconds of script time
    Kind kind = Kind::Key;
    int line = 0;  ///< 1-based line in the file
    Key key = Key::Unknown;
    bool down = false;
    std::string axis;
    float value = 0;  ///< axis value or tilt
    Vec2 position;
    int fingerId = 0;
  };

  /// Scripts larger than this, or with a line longer than kMaxLineBytes, are refused.
  static constexpr size_t kMaxFileBytes = 16u << 20;
  static constexpr size_t kMaxLineBytes = 4096;

  /// The events of `text`; std::nullopt with `error` ("line 3: ...") when any line is wrong.
  /// Words quoted in an error are cut to a few dozen characters, control bytes escaped.
  static std::optional<ScriptedInput> parse(std::string_view text, std::string& error);
  /// Reads and parses a file; the error names the file and, for bad lines, the line. A
  /// folder, or a file (or device) giving more than kMaxFileBytes, is refused unread.
  static std::optional<ScriptedInput> loadFile(const std::filesystem::path& path,
                                               std::string& error);

  const std::vector<Event>& events() const { return events_; }
  /// Every event has been applied.
  bool finished() const { return next_ == events_.size(); }
  /// Seconds of script time the last frame reached (0 before the first frame).
  double scriptTime() const { return now_; }

  /// Counts script time from the next frame again, for a run that spends frames getting
  /// ready before its script is meant to begin.
  void restartClock() { started_ = false; }

  void beginFrame(Engine& engine) override;

 private:
  void apply(const Event& event, Engine& engine, Input* input);

  std::vector<Event> events_;
  size_t next_ = 0;
  bool started_ = false;
  bool warnedNoInput_ = false;
  double origin_ = 0;
  double now_ = 0;
};

}  // namespace platform
