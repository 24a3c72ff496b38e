#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::mutex& logMutex() {
  static std::mutex m;
  return m;
}

std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> c;
  return c;
}

// The last line written and how many times it came again since (guarded by logMutex).
struct LastLine {
  bool any = false;
  LogLevel level = LogLevel::Info;
  std::string text;
  long repeats = 0;
};

LastLine& lastLine() {
  static LastLine l;
  return l;
}

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void log(LogLevel level, std::string_view text) {
  std::lock_guard lock(logMutex());
  LastLine& last = lastLine();
  if (last.any && last.level == level && last.text == text) {
    ++last.repeats;
    return;
  }
  auto write = [](LogLevel l, std::string_view t) {
    bool quiet = false;
    for (LogCapture* c : captures()) {
      c->add(l, t);
      quiet = quiet || c->quiet_;
    }
    if (!quiet)
      std::fprintf(stderr, "[%s] %.*s\n", logLevelName(l), static_cast<int>(t.size()), t.data());
  };
  if (last.repeats > 0)
    write(last.level, "(the line above came " + std::to_string(last.repeats) + " more times)");
  last.any = true;
  last.level = level;
  last.text.assign(text);
  last.repeats = 0;
  write(level, text);
}

void LogCapture::add(LogLevel level, std::string_view text) {
  if (maxLines_ > 0 && lines_.size() >= maxLines_) {
    // Drop the oldest half at once, so keeping a tail costs little per line.
    const size_t drop = lines_.size() - maxLines_ / 2;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
  }
  lines_.push_back({level, std::string(text)});
}

size_t LogCapture::dropped() const {
  std::lock_guard lock(logMutex());
  return dropped_;
}

// A capture that starts (or starts again) sees the next line even when it repeats the one
// before: what it holds must not depend on what was written before it listened.
void LogCapture::forgetLastLine() {
  LastLine& last = lastLine();
  if (last.repeats > 0) {
    const std::string note =
        "(the line above came " + std::to_string(last.repeats) + " more times)";
    bool quiet = false;
    for (LogCapture* c : captures()) quiet = quiet || c->quiet_;
    if (!quiet) std::fprintf(stderr, "[%s] %s\n", logLevelName(last.level), note.c_str());
  }
  last = LastLine{};
}

LogCapture::LogCapture(bool quiet, size_t maxLines) : quiet_(quiet), maxLines_(maxLines) {
  std::lock_guard lock(logMutex());
  forgetLastLine();
  captures().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(logMutex());
  auto& c = captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(logMutex());
  return lines_;
}

bool LogCapture::contains(std::string_view fragment) const {
  return count(fragment) > 0;
}

int LogCapture::count(std::string_view fragment) const {
  std::lock_guard lock(logMutex());
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

void LogCapture::clear() {
  std::lock_guard lock(logMutex());
  lines_.clear();
  dropped_ = 0;
  forgetLastLine();
}

}  // namespace platform
