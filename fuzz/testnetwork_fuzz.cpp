// Fuzzes the ads layer's test-network file: whatever parses must keep every delay inside
// its range and answer for any identifier.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ads/TestNetwork.h"

namespace {
// Both ends of the range pass; NaN and infinity do not.
bool inRange(double s) {
  return std::isfinite(s) && s >= 0 && s <= platform::ads::TestNetwork::kMaxSeconds;
}
}  // namespace

// A refused input must carry an error text. An accepted one is checked for its delays, its number
// of units and its lookups.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto net = platform::ads::TestNetwork::parse(text, error);
  if (!net) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!inRange(net->initSeconds) || !inRange(net->showSeconds) || !inRange(net->rewardSeconds) ||
      !inRange(net->timeoutSeconds) || !inRange(net->defaults.after))
    std::abort();
  if (net->units.size() > platform::ads::TestNetwork::kMaxUnits) std::abort();
  // Looking up a listed identifier must give that entry's own outcome, so a lookup that fell
  // through to a different default is caught.
  for (const auto& [id, b] : net->units) {
    if (id.empty() || !inRange(b.after)) std::abort();
    if (net->behaviourFor(id).outcome != b.outcome) std::abort();
  }
  (void)net->behaviourFor(text.substr(0, 64));
  return 0;
}
