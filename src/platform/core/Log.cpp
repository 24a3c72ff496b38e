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
  bool quiet = false;
  for (LogCapture* c : captures()) {
    c->lines_.push_back({level, std::string(text)});
    quiet = quiet || c->quiet_;
  }
  if (!quiet) {
    std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()),
                 text.data());
  }
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
  std::lock_guard lock(logMutex());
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
}

}  // namespace platform
