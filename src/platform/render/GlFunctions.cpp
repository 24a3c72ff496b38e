/*
 * Fills the process-wide tables of GL entry points that the renderer calls through. The required
 * table is replaced only once every entry resolves, so a failed load leaves both tables as they
 * were; the optional one may keep nulls.
 */
#include "platform/render/GlFunctions.h"

namespace platform::gl {

Functions api;
OptionalFunctions optionalApi;

std::string load(ProcLoader loader) {
  Functions f;
// The early return sits inside the macro, so the first row that fails ends load() with its symbol
// name.
#define CARPARK_GL_LOAD(type, name, symbol)        \
  f.name = reinterpret_cast<type>(loader(symbol)); \
  if (!f.name) return symbol;
  CARPARK_GL_FUNCTIONS(CARPARK_GL_LOAD)
#undef CARPARK_GL_LOAD
  api = f;
  OptionalFunctions o;
  o.GetProgramBinary = reinterpret_cast<PFNGLGETPROGRAMBINARYPROC>(loader("glGetProgramBinary"));
  o.ProgramBinary = reinterpret_cast<PFNGLPROGRAMBINARYPROC>(loader("glProgramBinary"));
  o.ProgramParameteri =
      reinterpret_cast<PFNGLPROGRAMPARAMETERIPROC>(loader("glProgramParameteri"));
  optionalApi = o;
  return {};
}

bool hasExtension(std::string_view name) {
  GLint count = 0;
  api.GetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const GLubyte* s = api.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
    if (s && name == reinterpret_cast<const char*>(s)) return true;
  }
  return false;
}

}  // namespace platform::gl
