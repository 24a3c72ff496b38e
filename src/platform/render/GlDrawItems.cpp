// Drawing what a camera culled: runs of one mesh and material in one instanced draw, each
// with the program variant its lamps, shadow and fog call for.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/render/GlBackendImpl.h"

namespace platform {

using gl::api;

void GlBackend::Impl::applyState(const Shader& s, bool invert) {
  switch (s.blend) {
    case BlendMode::Opaque:
      api.Disable(GL_BLEND);
      break;
    case BlendMode::AlphaBlend:
      api.Enable(GL_BLEND);
      api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      api.Enable(GL_BLEND);
      api.BlendFunc(GL_ONE, GL_ONE);
      break;
  }
  api.DepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
  // A mirrored camera turns every triangle's winding on screen: the front is then the
  // other winding, which keeps both the culling and gl_FrontFacing (the lit side) right.
  api.FrontFace(invert ? GL_CCW : GL_CW);
  if (s.cull == CullMode::Off) {
    api.Disable(GL_CULL_FACE);
  } else {
    api.Enable(GL_CULL_FACE);
    api.CullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
}

namespace {

// The camera lamps that reach the item's box, nearest first, at most `limit`: a mask over
// the view's lamp list. Lamps light per object, so a pixel pays only for those near it.
// Nearness is the gap to the box, then (between lamps equally near, as over a long flat
// road) the distance to its centre: judged by the centre alone, a long road took the lamps
// nearest its middle and dropped a car's headlights at its end.
uint32_t lampsFor(const DrawItem& item, const std::vector<LampItem>& lamps, int limit) {
  if (lamps.empty() || !item.mesh) return 0;
  const Bounds box = item.mesh->bounds().transformed(item.model);
  const Vec3 lo = box.center - box.extents, hi = box.center + box.extents;
  struct Near {
    float gap, centre;
    int index;
    bool operator<(const Near& o) const {
      return gap != o.gap ? gap < o.gap : centre != o.centre ? centre < o.centre : index < o.index;
    }
  };
  std::array<Near, kMaxLamps> near{};
  int found = 0;
  for (size_t k = 0; k < lamps.size() && k < kMaxLamps; ++k) {
    const Vec3 p = lamps[k].position;
    const Vec3 closest{Clamp(p.x, lo.x, hi.x), Clamp(p.y, lo.y, hi.y), Clamp(p.z, lo.z, hi.z)};
    const float gap = Vec3::distance(p, closest);
    if (gap >= lamps[k].range) continue;
    near[static_cast<size_t>(found++)] = {gap, Vec3::distance(p, box.center), static_cast<int>(k)};
  }
  std::sort(near.begin(), near.begin() + found);
  uint32_t mask = 0;
  for (int i = 0; i < found && i < limit; ++i) mask |= 1u << near[static_cast<size_t>(i)].index;
  return mask;
}

int lampSlotsFor(uint32_t mask) {
  // Programs come with 0, 1, 2, 4, 8 or 16 lamp slots; the fewest that hold the lamps.
  const int n = std::popcount(mask);
  int slots = 0;
  while (slots < n) slots = slots == 0 ? 1 : slots * 2;
  return slots;
}

}  // namespace

void GlBackend::Impl::drawItems(const std::vector<DrawItem>& items, bool depthOnly) {
  if (items.empty()) return;
  instanceData.resize(items.size() * 16);
  for (size_t i = 0; i < items.size(); ++i)
    std::memcpy(&instanceData[i * 16], items[i].model.m, 16 * sizeof(float));
  api.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                 instanceData.data(), GL_STREAM_DRAW);
  Program* current = nullptr;
  const Material* bound = nullptr;
  lampMasks.assign(items.size(), 0);
  if (!depthOnly && view)
    for (size_t i = 0; i < items.size(); ++i)
      lampMasks[i] = lampsFor(items[i], view->lamps, view->lampsPerObject);
  for (size_t i = 0; i < items.size();) {
    const DrawItem& first = items[i];
    size_t j = i + 1;
    while (j < items.size() && items[j].mesh == first.mesh && items[j].subMesh == first.subMesh &&
           (depthOnly || (items[j].material == first.material && lampMasks[j] == lampMasks[i])))
      ++j;
    const size_t count = j - i;
    const size_t start = i;
    const uint32_t mask = lampMasks[i];
    i = j;
    Mesh::SubMesh part = first.mesh->subMesh(first.subMesh);
    if (part.indexCount == 0) continue;
    Program* p = &depthProgram;
    if (!depthOnly) {
      const Shader* shader = first.material->shader().get();
      Variant variant;
      variant.lamps = lampSlotsFor(mask);
      variant.shadow = shadowOn && first.receiveShadows ? (view->sun.soft ? 2 : 1) : 0;
      variant.fog = view->fogDensity > 0.0f;
      variant.classic = shader && shader->classicWhenAsked && !view->physicalStandard;
      p = shader ? program(*shader, first.material->keywords(), false, variant) : nullptr;
      if (!p) continue;
      if (p != current) {
        api.UseProgram(p->id);
        bindFrame(*p);
        current = p;
        bound = nullptr;
      }
      bindLamps(*p, mask);
      if (bound != first.material) {
        applyState(*shader, view->invertCulling);
        bindMaterial(*p, *first.material);
        bound = first.material;
      }
    } else if (current != p) {
      api.UseProgram(p->id);
      current = p;
    }
    GpuMesh* g = mesh(first.mesh);
    api.BindVertexArray(g->vao);
    api.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint k = 0; k < 4; ++k)
      api.VertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                              reinterpret_cast<void*>((start * 16 + k * 4) * sizeof(float)));
    api.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(part.firstIndex * sizeof(uint32_t)),
                              static_cast<GLsizei>(count));
    ++drawCalls;
  }
  api.BindVertexArray(0);
}

}  // namespace platform
