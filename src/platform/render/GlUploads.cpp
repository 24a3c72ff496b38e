// GPU copies of meshes and pictures, made again when their owner's version moves on and
// freed once nobody holds the owner.
#include <algorithm>
#include <cmath>

#include "platform/render/GlBackendImpl.h"

namespace platform {

using gl::api;

GLuint GlBackend::Impl::makeSolidTexture(uint8_t v) {
  GLuint t = 0;
  api.GenTextures(1, &t);
  api.BindTexture(GL_TEXTURE_2D, t);
  uint8_t px[4] = {v, v, v, 255};
  api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return t;
}

GlBackend::Impl::GpuMesh* GlBackend::Impl::mesh(const std::shared_ptr<Mesh>& m) {
  GpuMesh& g = meshes[m.get()];
  if (g.vao && g.owner.lock() == m && g.version == m->version()) return &g;
  if (!g.vao) {
    api.GenVertexArrays(1, &g.vao);
    api.GenBuffers(1, &g.vbo);
    api.GenBuffers(1, &g.ibo);
  }
  g.owner = m;
  g.version = m->version();
  // Meshes with tangents, a second uv set or colours carry all three (18 floats a vertex);
  // the rest keep 8 and read the slots' constant values.
  const bool extras = !m->tangents.empty() || !m->uvs2.empty() || !m->colors.empty();
  const int stride = extras ? 18 : 8;
  std::vector<float> data;
  data.reserve(m->vertices.size() * static_cast<size_t>(stride));
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    Vec3 p = m->vertices[i];
    Vec3 n = i < m->normals.size() ? m->normals[i] : Vec3::up();
    Vec2 uv = i < m->uvs.size() ? m->uvs[i] : Vec2{};
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    if (!extras) continue;
    std::array<float, 4> t = i < m->tangents.size() ? m->tangents[i] : std::array{1.f, 0.f, 0.f, 1.f};
    Vec2 uv2 = i < m->uvs2.size() ? m->uvs2[i] : Vec2{};
    Color c = i < m->colors.size() ? m->colors[i] : Color::white();
    data.insert(data.end(), {t[0], t[1], t[2], t[3], uv2.x, uv2.y, c.r, c.g, c.b, c.a});
  }
  // Indices past the vertices would read outside the buffer; drop those triangles.
  std::vector<uint32_t> indices;
  indices.reserve(m->indices.size());
  const uint32_t count = static_cast<uint32_t>(m->vertices.size());
  for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
    uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
    if (a < count && b < count && c < count)
      indices.insert(indices.end(), {a, b, c});
    else
      indices.insert(indices.end(), {0, 0, 0});
  }
  api.BindVertexArray(g.vao);
  api.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
  api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  api.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  gl::floatAttribute(0, 3, stride, 0);
  gl::floatAttribute(1, 3, stride, 3);
  gl::floatAttribute(2, 2, stride, 6);
  if (extras) {
    gl::floatAttribute(kTangentAttribute, 4, stride, 8);
    gl::floatAttribute(kUv2Attribute, 2, stride, 12);
    gl::floatAttribute(kColorAttribute, 4, stride, 14);
  } else {
    for (GLuint a : {kTangentAttribute, kUv2Attribute, kColorAttribute})
      api.DisableVertexAttribArray(a);
  }
  // The model matrix comes per instance; drawItems points these at the instance buffer.
  for (GLuint i = 3; i < 7; ++i) {
    api.EnableVertexAttribArray(i);
    api.VertexAttribDivisor(i, 1);
  }
  api.BindVertexArray(0);
  return &g;
}

GLuint GlBackend::Impl::texture(const std::shared_ptr<const Texture>& t) {
  if (!t || t->width() <= 0 || t->height() <= 0 ||
      t->pixels().size() < static_cast<size_t>(t->width()) * t->height() * 4)
    return 0;
  GpuTexture& g = textures[t.get()];
  if (!g.id || g.owner.lock() != t || g.version != t->version()) {
    if (!g.id) api.GenTextures(1, &g.id);
    g.owner = t;
    g.version = t->version();
    api.BindTexture(GL_TEXTURE_2D, g.id);
    // Rows go in bottom first so that v = 0 is the picture's bottom edge.
    const int w = t->width(), h = t->height();
    std::vector<uint8_t> flipped(static_cast<size_t>(w) * h * 4);
    copyRowsFlipped(flipped.data(), t->pixels().data(), static_cast<size_t>(w) * 4, h);
    api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    api.TexImage2D(GL_TEXTURE_2D, 0, t->srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, flipped.data());
    api.GenerateMipmap(GL_TEXTURE_2D);
    gl::setSampling(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT);
    g.levels = 1 + static_cast<int>(std::floor(std::log2(std::max(w, h))));
  }
  api.BindTexture(GL_TEXTURE_2D, g.id);
  // The quality's texture limit skips the largest mipmap levels.
  api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(textureLimit, g.levels - 1));
  if (g.anisotropy != anisotropy) {
    // Ground and road pictures seen at a glancing angle stay sharp along the view.
    api.TexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, anisotropy);
    g.anisotropy = anisotropy;
  }
  return g.id;
}

void GlBackend::Impl::release(const GpuMesh& g) {
  api.DeleteVertexArrays(1, &g.vao);
  api.DeleteBuffers(1, &g.vbo);
  api.DeleteBuffers(1, &g.ibo);
}

void GlBackend::Impl::release(const GpuTexture& g) {
  api.DeleteTextures(1, &g.id);
}

void GlBackend::Impl::release(const Framebuffer& f) {
  if (!f.fbo) return;
  api.DeleteFramebuffers(1, &f.fbo);
  api.DeleteTextures(1, &f.color);
  if (f.depth) api.DeleteRenderbuffers(1, &f.depth);
  if (f.depthTexture) api.DeleteTextures(1, &f.depthTexture);
}

void GlBackend::Impl::collectGarbage() {
  auto expired = [](auto& entry) {
    if (!entry.second.owner.expired()) return false;
    release(entry.second);
    return true;
  };
  std::erase_if(meshes, expired);
  std::erase_if(textures, expired);
  std::erase_if(targets, expired);
}

}  // namespace platform
