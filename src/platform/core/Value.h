// The argument of an operation that a button, a delayed call or a routine names:
// nothing, or one bool, int, float, string or scene object.
#pragma once

#include <string>
#include <variant>

#include "platform/core/Ref.h"

namespace platform {

class SceneObject;

using OpArg = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>>;

}  // namespace platform
