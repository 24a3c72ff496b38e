#include "platform/render/GlFunctions.h"

namespace platform::gl {

Functions api;

std::string load(ProcLoader loader) {
  Functions f;
#define CARPARK_GL_LOAD(type, name, symbol)        \
  f.name = reinterpret_cast<type>(loader(symbol)); \
  if (!f.name) return symbol;
  CARPARK_GL_FUNCTIONS(CARPARK_GL_LOAD)
#undef CARPARK_GL_LOAD
  api = f;
  return {};
}

}  // namespace platform::gl
