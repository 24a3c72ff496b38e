// What a windowed test does when no window opens: skipped on a developer's machine, a
// failure under CI, so CI cannot pass its GL tests by skipping them all.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/NeedsWindow.h"

namespace {

// Sets CI for one scope and puts the old value back.
class CiVariable {
 public:
  explicit CiVariable(const char* value) {
    if (const char* old = std::getenv("CI")) old_ = old;
    if (value)
      setenv("CI", value, 1);
    else
      unsetenv("CI");
  }
  ~CiVariable() {
    if (old_)
      setenv("CI", old_->c_str(), 1);
    else
      unsetenv("CI");
  }

 private:
  std::optional<std::string> old_;
};

void withoutWindow() {
  CARPARK_NO_WINDOW("the display is gone");
}

}  // namespace

TEST(NoWindow, OnlyACiSettingOtherThanOffRequiresTheWindow) {
  const struct {
    const char* value;
    bool required;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"false", false},
               {"true", true},   {"1", true}, {"yes", true}};
  for (const auto& c : cases) {
    CiVariable ci(c.value);
    EXPECT_EQ(testsupport::windowRequired(), c.required) << (c.value ? c.value : "(unset)");
  }
}

TEST(NoWindow, FailsUnderCi) {
  CiVariable ci("true");
  EXPECT_FATAL_FAILURE(withoutWindow(),
                       "no window under CI (a GL test must run here): the display is gone");
}
