#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

namespace platform {

namespace {

float uniform(std::minstd_rand& r) {
  return static_cast<float>(r() - std::minstd_rand::min()) /
         static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

}  // namespace

void ParticleSystem::onCreate() {
  random_.seed(static_cast<uint32_t>(seed ? seed : 1));
  seeded_ = true;
  renderer_ = object().getComponent<MeshRenderer>();
  if (!renderer_) renderer_ = &object().addComponent<MeshRenderer>();
  mesh_ = std::make_shared<Mesh>("Particles");
  renderer_->mesh = mesh_;
  renderer_->castShadows = false;
  renderer_->receiveShadows = false;
  if (renderer_->materials.empty()) {
    auto m = std::make_shared<Material>(
        builtinShader(additive ? "Particles/Additive" : "Particles/Alpha"), "Particles");
    m->setColor("_TintColor", {0.5f, 0.5f, 0.5f, 0.5f});
    renderer_->materials = {m};
  }
}

void ParticleSystem::onEnable() {
  if (!seeded_) return;
  if (burst > 0) emit(burst);
}

void ParticleSystem::spawn() {
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  const Transform& t = transform();
  // A direction inside the cone: uniform over its cap of the sphere.
  const float half = Clamp(spread, 0.0f, 180.0f) * kDeg2Rad;
  const float cosT = 1.0f - uniform(random_) * (1.0f - std::cos(half));
  const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  const float phi = uniform(random_) * 6.2831853f;
  const Vec3 local{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
  Particle p;
  p.position = t.position();
  p.velocity = t.rotation() * local * speed;
  const float k = colorVariation.a > 0 ? uniform(random_) : 0.0f;
  p.color = Color::lerp(startColor, Color{colorVariation.r, colorVariation.g, colorVariation.b,
                                          startColor.a},
                        k);
  p.spin = uniform(random_) * 6.2831853f;
  // Drawn only when asked for, so systems without a tumble keep their random sequence.
  if (spinSpeed != 0.0f) p.spinRate = (uniform(random_) * 2.0f - 1.0f) * spinSpeed * kDeg2Rad;
  particles_.push_back(p);
}

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::onFrame() {
  const float dt = time().deltaTime();
  const float life = std::max(lifetime, 1e-3f);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y += gravity * dt;
    if (drag > 0) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
    p.position += p.velocity * dt;
    p.spin += p.spinRate * dt;
  }
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= life; });
  if (emitting && rate > 0) {
    owed_ += rate * dt;
    const int n = static_cast<int>(owed_);
    owed_ -= static_cast<float>(n);
    emit(n);
  }
}

void ParticleSystem::onLateFrame() {
  // Built once a frame facing the main camera, which also keeps the renderer's bounds
  // around the particles so that cameras see it.
  if (!mesh_) return;
  // An idle system (no smoke while the tyres grip) costs nothing once its mesh is empty.
  if (particles_.empty() && drawnEmpty_) return;
  drawnEmpty_ = particles_.empty();
  Camera* camera = Camera::main(scene());
  const Quat facing = camera ? camera->transform().rotation() : Quat::identity();
  // Quads facing this camera, in the object's own space (the renderer draws at its pose).
  const Mat4 toLocal = transform().worldToLocal();
  const Vec3 right = facing * Vec3::right(), up = facing * Vec3::up();
  const float life = std::max(lifetime, 1e-3f);
  Mesh& m = *mesh_;
  m.vertices.clear();
  m.uvs.clear();
  m.colors.clear();
  m.normals.clear();
  m.indices.clear();
  for (const Particle& p : particles_) {
    const float k = Clamp(p.age / life, 0.0f, 1.0f);
    const float size = (startSize + (endSize - startSize) * k) * 0.5f;
    Color c = fadeOnly ? p.color : Color::lerp(p.color, endColor, k);
    c.a = startColor.a + (endColor.a - startColor.a) * k;
    // A turn in the camera's plane, so squares do not all line up; a tumbling piece also
    // shows its edge twice a turn (never quite nothing, or it would blink out).
    const float s = std::sin(p.spin) * size, co = std::cos(p.spin) * size;
    const float flip =
        p.spinRate != 0.0f ? 0.15f + 0.85f * std::fabs(std::cos(p.spin * 1.7f)) : 1.0f;
    const Vec3 a = (right * co + up * s) * flip, b = up * co - right * s;
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    const Vec3 corners[4] = {p.position - a - b, p.position + a - b, p.position + a + b,
                             p.position - a + b};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      m.vertices.push_back(toLocal.multiplyPoint(corners[i]));
      m.uvs.push_back(uv[i]);
      m.colors.push_back(c);
      m.normals.push_back(Vec3::back());
    }
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  m.markChanged();
}

}  // namespace platform
