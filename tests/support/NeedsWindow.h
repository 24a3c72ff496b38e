// Windowed (GL) tests and a machine that cannot open a window. On a developer's machine
// the test is skipped; under CI (CI set in the environment, as CI services and .ci/run
// do) it fails, so a CI machine whose GL is broken cannot pass the windowed tests by
// skipping every one of them.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

/// True when CI is set to anything but "", "0" or "false".
bool windowRequired();

}  // namespace testsupport

/// Ends the current test (or fixture set-up) because no window opens: a failure under CI,
/// a skip elsewhere. `why` is streamed into the message.
#define CARPARK_NO_WINDOW(why)                                                 \
  do {                                                                         \
    if (::testsupport::windowRequired())                                       \
      GTEST_FAIL() << "no window under CI (a GL test must run here): " << why; \
    else                                                                       \
      GTEST_SKIP() << "no window here: " << why;                               \
  } while (false)
