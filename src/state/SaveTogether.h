// One game event's writes to the save (a pass, a failure, a purchase) as one transaction.
#pragma once

#include <optional>

#include "platform/storage/PreferenceStore.h"

namespace carpark {

/// While it lives, every write to `store` belongs to one transaction, committed when it
/// ends: after a crash the save holds the whole event or none of it. Nothing when there
/// is no store (tools and tests without one).
class SaveTogether {
 public:
  explicit SaveTogether(platform::PreferenceStore* store) {
    if (store) transaction_.emplace(*store);
  }

 private:
  std::optional<platform::PreferenceStore::Transaction> transaction_;
};

}  // namespace carpark
