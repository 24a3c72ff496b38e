// A list of operation calls wired in scene data: a button's onClick, a toggle's change, a
// pointer trigger's entries. Each names a target component, an operation and one argument.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace platform {

struct BoundCall {
  Ref<Component> target;
  std::string call;
  OpArg arg;
};

using Bindings = std::vector<BoundCall>;

/// Calls each entry in order; a destroyed target is skipped. An entry whose argument is
/// empty gets `runtimeArg` instead (a toggle passes its new state, a slider its value).
inline void invokeAll(const Bindings& bindings, const OpArg& runtimeArg = {}) {
  for (const BoundCall& b : bindings) {
    Component* c = b.target.get();
    if (!c) continue;
    c->invoke(b.call, std::holds_alternative<std::monostate>(b.arg) ? runtimeArg : b.arg);
  }
}

}  // namespace platform
