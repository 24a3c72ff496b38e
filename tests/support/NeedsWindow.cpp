/*
 * Decides from the CI variable, read on each call, whether a missing window is a failure; the
 * match is exact, so "False" counts as set.
 */
#include "support/NeedsWindow.h"

#include <cstdlib>

namespace testsupport {

bool windowRequired() {
  const char* ci = std::getenv("CI");
  if (!ci) return false;
  const std::string value = ci;
  return !value.empty() && value != "0" && value != "false";
}

}  // namespace testsupport
