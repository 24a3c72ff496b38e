// The OpenGL 3.3 core functions the renderer uses, loaded at run time through the
// window's loader (nothing from libGL is linked). One table per process: load() again
// after making a new context current.
#pragma once

#include <GL/glcorearb.h>

#include <string>
#include <string_view>

namespace platform::gl {

// The single list of required functions: each row gives the pointer type, the member name and the
// symbol to look up. It is expanded twice, by Functions to declare the members and by load() to
// fill them, so adding a row does both. For example, the glFinish row becomes the member Finish
// and a lookup of "glFinish". A row also makes its function mandatory, since load() fails when the
// symbol is missing. Each line but the last must end in a backslash, and a line comment between
// rows would swallow the rows after it.
#define CARPARK_GL_FUNCTIONS(X)                                                                \
  X(PFNGLGETSTRINGPROC, GetString, "glGetString")                                              \
  X(PFNGLGETINTEGERVPROC, GetIntegerv, "glGetIntegerv")                                        \
  X(PFNGLGETFLOATVPROC, GetFloatv, "glGetFloatv")                                              \
  X(PFNGLGETSTRINGIPROC, GetStringi, "glGetStringi")                                           \
  X(PFNGLGETERRORPROC, GetError, "glGetError")                                                 \
  X(PFNGLVIEWPORTPROC, Viewport, "glViewport")                                                 \
  X(PFNGLSCISSORPROC, Scissor, "glScissor")                                                    \
  X(PFNGLENABLEPROC, Enable, "glEnable")                                                       \
  X(PFNGLDISABLEPROC, Disable, "glDisable")                                                    \
  X(PFNGLCLEARPROC, Clear, "glClear")                                                          \
  X(PFNGLCLEARCOLORPROC, ClearColor, "glClearColor")                                           \
  X(PFNGLCLEARDEPTHPROC, ClearDepth, "glClearDepth")                                           \
  X(PFNGLDEPTHFUNCPROC, DepthFunc, "glDepthFunc")                                              \
  X(PFNGLDEPTHMASKPROC, DepthMask, "glDepthMask")                                              \
  X(PFNGLCOLORMASKPROC, ColorMask, "glColorMask")                                              \
  X(PFNGLCULLFACEPROC, CullFace, "glCullFace")                                                 \
  X(PFNGLFRONTFACEPROC, FrontFace, "glFrontFace")                                              \
  X(PFNGLBLENDFUNCPROC, BlendFunc, "glBlendFunc")                                              \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, "glBlendFuncSeparate")                      \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset, "glPolygonOffset")                                  \
  X(PFNGLREADPIXELSPROC, ReadPixels, "glReadPixels")                                           \
  X(PFNGLPIXELSTOREIPROC, PixelStorei, "glPixelStorei")                                        \
  X(PFNGLFINISHPROC, Finish, "glFinish")                                                       \
  X(PFNGLFLUSHPROC, Flush, "glFlush")                                                          \
  X(PFNGLGENBUFFERSPROC, GenBuffers, "glGenBuffers")                                           \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, "glDeleteBuffers")                                  \
  X(PFNGLBINDBUFFERPROC, BindBuffer, "glBindBuffer")                                           \
  X(PFNGLBUFFERDATAPROC, BufferData, "glBufferData")                                           \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData, "glBufferSubData")                                  \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, "glGenVertexArrays")                            \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, "glDeleteVertexArrays")                   \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, "glBindVertexArray")                            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, "glEnableVertexAttribArray")    \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray, "glDisableVertexAttribArray") \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, "glVertexAttribPointer")                \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, "glVertexAttribDivisor")                \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f, "glVertexAttrib4f")                               \
  X(PFNGLCREATESHADERPROC, CreateShader, "glCreateShader")                                     \
  X(PFNGLSHADERSOURCEPROC, ShaderSource, "glShaderSource")                                     \
  X(PFNGLCOMPILESHADERPROC, CompileShader, "glCompileShader")                                  \
  X(PFNGLGETSHADERIVPROC, GetShaderiv, "glGetShaderiv")                                        \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, "glGetShaderInfoLog")                         \
  X(PFNGLDELETESHADERPROC, DeleteShader, "glDeleteShader")                                     \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram, "glCreateProgram")                                  \
  X(PFNGLATTACHSHADERPROC, AttachShader, "glAttachShader")                                     \
  X(PFNGLLINKPROGRAMPROC, LinkProgram, "glLinkProgram")                                        \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv, "glGetProgramiv")                                     \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, "glGetProgramInfoLog")                      \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram, "glDeleteProgram")                                  \
  X(PFNGLUSEPROGRAMPROC, UseProgram, "glUseProgram")                                           \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, "glGetUniformLocation")                   \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, "glBindAttribLocation")                   \
  X(PFNGLUNIFORM1IPROC, Uniform1i, "glUniform1i")                                              \
  X(PFNGLUNIFORM1FPROC, Uniform1f, "glUniform1f")                                              \
  X(PFNGLUNIFORM2FPROC, Uniform2f, "glUniform2f")                                              \
  X(PFNGLUNIFORM3FPROC, Uniform3f, "glUniform3f")                                              \
  X(PFNGLUNIFORM4FPROC, Uniform4f, "glUniform4f")                                              \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv, "glUniform3fv")                                           \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv, "glUniform4fv")                                           \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv, "glUniformMatrix3fv")                         \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, "glUniformMatrix4fv")                         \
  X(PFNGLGENTEXTURESPROC, GenTextures, "glGenTextures")                                        \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures, "glDeleteTextures")                               \
  X(PFNGLBINDTEXTUREPROC, BindTexture, "glBindTexture")                                        \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture, "glActiveTexture")                                  \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D, "glTexImage2D")                                           \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri, "glTexParameteri")                                  \
  X(PFNGLTEXPARAMETERFPROC, TexParameterf, "glTexParameterf")                                  \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, "glGenerateMipmap")                               \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, "glGenFramebuffers")                            \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, "glDeleteFramebuffers")                   \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, "glBindFramebuffer")                            \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, "glFramebufferTexture2D")             \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, "glCheckFramebufferStatus")       \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, "glGenRenderbuffers")                         \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, "glDeleteRenderbuffers")                \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, "glBindRenderbuffer")                         \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, "glRenderbufferStorage")                \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample,                   \
    "glRenderbufferStorageMultisample")                                                        \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, "glFramebufferRenderbuffer")    \
  X(PFNGLDRAWBUFFERPROC, DrawBuffer, "glDrawBuffer")                                           \
  X(PFNGLREADBUFFERPROC, ReadBuffer, "glReadBuffer")                                           \
  X(PFNGLDRAWELEMENTSPROC, DrawElements, "glDrawElements")                                     \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced, "glDrawElementsInstanced")          \
  X(PFNGLDRAWARRAYSPROC, DrawArrays, "glDrawArrays")                                           \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, "glBlitFramebuffer")

// Holds nothing but pointers, so assigning one table to another is cheap and replaces the whole
// set at once. load() relies on this: it fills a local table and assigns it to api only when no
// entry is null. Until a load has succeeded the members of api are null, and calling through one
// is undefined behaviour, so load() has to come before any code that draws, compiles shaders or
// asks for extensions.
struct Functions {
// The symbol is not used here, but the macro must still accept it because the list hands three
// arguments to whatever it is given. The row for glFlush turns into a member Flush of type
// PFNGLFLUSHPROC that starts as null. That initial value gives a table no loader has touched a
// defined state instead of stray addresses.
#define CARPARK_GL_DECLARE(type, name, symbol) type name = nullptr;
  // Members are declared in the order of the rows, and load() looks them up in that same order, so
  // the name it reports is the earliest missing row. The helper macro is undefined right after use
  // to keep it from leaking into the files that include this header.
  CARPARK_GL_FUNCTIONS(CARPARK_GL_DECLARE)
#undef CARPARK_GL_DECLARE
};

/// The loaded functions.
extern Functions api;

/// Functions used only when the driver has them (null otherwise): program binaries, which
/// let a later run skip compiling the shaders it built before.
struct OptionalFunctions {
  // Copies a linked program out as driver-specific bytes together with a format number. Both have
  // to be kept, because ProgramBinary needs the same format to take the bytes back; keepProgram()
  // stores the format in front of the bytes for that reason.
  PFNGLGETPROGRAMBINARYPROC GetProgramBinary = nullptr;
  // Turns stored bytes back into a linked program. The call returns nothing, and a driver may
  // refuse bytes it wrote itself, for example after an update, so the caller has to read
  // GL_LINK_STATUS afterwards and be ready to build from source.
  PFNGLPROGRAMBINARYPROC ProgramBinary = nullptr;
  // Used to tell the driver, before linking, that the binary will be asked for. The setting takes
  // effect at the next link, so making the call after LinkProgram would come too late for that
  // program.
  PFNGLPROGRAMPARAMETERIPROC ProgramParameteri = nullptr;
};
// A null member here is not a failure: load() still returns an empty string. Callers must
// therefore test the pointers before use, as programFile() does by giving up on the cache when any
// of the three is null. Present pointers alone are not enough either, since a driver can offer the
// functions and still support no binary format, which is why programFile() also asks for the
// number of formats.
extern OptionalFunctions optionalApi;

using ProcLoader = void* (*)(const char* name);
/// Loads every function; returns the name of the first one missing, or "" when all are there.
std::string load(ProcLoader loader);

/// Whether the current context offers the extension `name` ("GL_EXT_...").
bool hasExtension(std::string_view name);

}  // namespace platform::gl
