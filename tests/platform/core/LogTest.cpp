/*
 * Drives the global log functions while a LogCapture is in scope and checks which lines it holds:
 * how repeats fold into one line with a count, and how a limited capture sheds its oldest lines.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

std::vector<std::string> texts(const LogCapture& log) {
  std::vector<std::string> out;
  for (const LogLine& l : log.lines()) out.push_back(l.text);
  return out;
}

TEST(Log, ARepeatedLineIsWrittenOnceUntilItChanges) {
  LogCapture log;
  logInfo("before");
  for (int i = 0; i < 5000; ++i) logInfo("Cancel");
  logWarning("Cancel");  // another level is another line
  logInfo("after");
  logInfo("after");
  EXPECT_EQ(texts(log), (std::vector<std::string>{"before", "Cancel",
                                                   "(the line above came 4999 more times)",
                                                   "Cancel", "after"}));
  // The repeat of "after" shows up only when a different line arrives: "last" first brings out the
  // count of 1, then itself.
  logInfo("last");
  EXPECT_EQ(texts(log).back(), "last");
  EXPECT_EQ(texts(log)[texts(log).size() - 2], "(the line above came 1 more times)");
}

TEST(Log, ACaptureWithALimitKeepsTheNewestLines) {
  LogCapture all;
  LogCapture tail(true, 100);
  for (int i = 0; i < 1000; ++i) logInfo("line " + std::to_string(i));
  const auto kept = texts(tail);
  ASSERT_FALSE(kept.empty());
  EXPECT_LE(kept.size(), 100u);
  EXPECT_GE(kept.size(), 50u);
  EXPECT_EQ(kept.back(), "line 999");
  EXPECT_EQ(kept.front(), "line " + std::to_string(1000 - kept.size()));
  EXPECT_EQ(tail.dropped() + kept.size(), 1000u);
  EXPECT_EQ(all.lines().size(), 1000u) << "a capture without a limit keeps everything";
  EXPECT_EQ(all.dropped(), 0u);
}

}  // namespace
}  // namespace platform
