// The screen layer: the 2D quads of canvases and labels over what the cameras drew, in
// runs that share a picture, mode and clip.
#include <algorithm>
#include <iterator>

#include "platform/render/GlBackendImpl.h"
#include "platform/render/GlPassTimes.h"

namespace platform {

using gl::api;

// Copies the scene into the window, then lays the quads over it in list order, so later quads
// cover earlier ones. All corners go up in one buffer, and each run of matching neighbours draws
// its own slice. With an empty list the scene is still copied, because presentScene runs before
// the return.
void GlBackend::drawScreen(const DrawList2D& list, int width, int height) {
  Impl& d = *impl_;
  passtimes::mark("before the screen layer");
  const GLuint layerFbo = d.presentScene();
  passtimes::mark("the frame's copy into the window");
  if (list.quads.empty()) return;
  width = std::max(1, width);
  height = std::max(1, height);
  std::vector<float> vertices;
  vertices.reserve(list.quads.size() * 6 * 8);
  for (const Quad2D& q : list.quads)
    for (int corner : {0, 1, 2, 0, 2, 3})
      vertices.insert(vertices.end(),
                      {q.corners[corner].x, q.corners[corner].y, q.uvs[corner].x, q.uvs[corner].y,
                       q.color.r, q.color.g, q.color.b, q.color.a});
  api.BindFramebuffer(GL_FRAMEBUFFER, layerFbo);
  api.Viewport(0, 0, width, height);
  api.Disable(GL_DEPTH_TEST);
  api.Disable(GL_CULL_FACE);
  api.DepthMask(GL_FALSE);
  api.Enable(GL_BLEND);
  // Alpha adds up as coverage: 0.5 over 0.5 stores 0.5 + 0.5 * 0.5 = 0.75, where the colour
  // factors would store 0.5.
  api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  api.UseProgram(d.screenProgram);
  api.Uniform2f(d.screenSizeLoc, static_cast<float>(width), static_cast<float>(height));
  api.Uniform1i(d.screenTexLoc, 0);
  api.BindVertexArray(d.screenVao);
  api.BindBuffer(GL_ARRAY_BUFFER, d.screenVbo);
  api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
  api.ActiveTexture(GL_TEXTURE0);
  // Runs of quads with the same picture, mode and clip go in one draw.
  const int saveLimit = d.textureLimit;
  // texture() sets the base mipmap level from textureLimit, so zero keeps these pictures at full
  // resolution; the saved limit goes back after the loop.
  d.textureLimit = 0;
  for (size_t i = 0; i < list.quads.size();) {
    const Quad2D& q = list.quads[i];
    size_t j = i + 1;
    while (j < list.quads.size() && list.quads[j].texture == q.texture &&
           list.quads[j].alphaOnly == q.alphaOnly &&
           std::equal(std::begin(q.clip), std::end(q.clip), std::begin(list.quads[j].clip)))
      ++j;
    // texture() gives 0 for a picture with too few pixels, and its quad is then drawn like one
    // without a picture.
    GLuint id = q.texture ? d.texture(q.texture) : 0;
    api.Uniform1i(d.screenModeLoc, id ? (q.alphaOnly ? 2 : 1) : 0);
    api.BindTexture(GL_TEXTURE_2D, id ? id : d.whiteTexture);
    // A negative width or height means no clip, while zero hides the quad. At height 600, a clip
    // at y 100 and 50 high starts 600 - 100 - 50 = 450 from the bottom.
    if (q.clip[2] >= 0 && q.clip[3] >= 0) {
      api.Enable(GL_SCISSOR_TEST);
      // Clip rectangles are given from the top; GL counts from the bottom.
      api.Scissor(static_cast<GLint>(q.clip[0]),
                  static_cast<GLint>(static_cast<float>(height) - q.clip[1] - q.clip[3]),
                  static_cast<GLsizei>(q.clip[2]), static_cast<GLsizei>(q.clip[3]));
    } else {
      api.Disable(GL_SCISSOR_TEST);
    }
    api.DrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), static_cast<GLsizei>((j - i) * 6));
    ++d.drawCalls;
    i = j;
  }
  d.textureLimit = saveLimit;
  // Scissoring also cuts framebuffer copies, so it must not stay on for the next presentScene.
  api.Disable(GL_SCISSOR_TEST);
  api.Disable(GL_BLEND);
  api.Enable(GL_DEPTH_TEST);
  api.DepthMask(GL_TRUE);
  api.BindVertexArray(0);
  passtimes::mark("screen layer");
}

}  // namespace platform
