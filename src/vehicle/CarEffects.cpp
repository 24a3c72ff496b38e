/*
 * Fits a car's lamps and smoke to the scene's light and the car's motion. Daylight is sampled in
 * onStart and not again: HeadLamps sets its lamps' intensity from it, and both smoke components
 * darken their particle colours. From then on onFrame drives the emission, from the skid marks'
 * state for tyres and from the car's controllability and speed for exhaust.
 */
#include "vehicle/CarEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/SkidMarks.h"
#include "vehicle/VehicleController2017.h"

namespace carpark {

namespace {

// Smoke and exhaust are unlit quads: a grey that reads as smoke by day would glow by night.
void shadeForScene(platform::ParticleSystem& p, const platform::Scene& scene) {
  const float k = smokeShade(daylight(scene), 0.55f);
  // Scales the colours in place, so a second call on the same system would darken it again.
  for (platform::Color* c : {&p.startColor, &p.endColor}) {
    c->r *= k;
    c->g *= k;
    c->b *= k;
  }
}

}  // namespace

float daylight(const platform::Scene& scene) {
  float best = 0.0f;
  for (const platform::Light* l : platform::Light::allLights(scene)) {
    if (l->type != platform::LightType::Directional) continue;
    const platform::Color& c = l->color;
    best = std::max(best, (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b) * l->intensity);
  }
  return best;
}

float exhaustRate(float mph, float idleRate, float fadeSpeed) {
  if (fadeSpeed <= 0.0f) return 0.0f;
  // The absolute value thins the puffs in reverse too: with idleRate 14 and fadeSpeed 20, 10 mph
  // either way gives 7.
  return std::max(0.0f, idleRate * (1.0f - std::fabs(mph) / fadeSpeed));
}

float smokeShade(float light, float floor) {
  return platform::Clamp(light, floor, 1.0f);
}

void HeadLamps::onStart() {
  lit = daylight(scene()) < darkBelow;
  for (auto& lamp : lamps)
    if (lamp) lamp->intensity = lit ? litIntensity : 0.0f;
}

void TyreSmoke::onStart() {
  if (platform::ParticleSystem* p = smoke.get()) {
    shadeForScene(*p, scene());
    p->emitting = false;
  }
}

void TyreSmoke::onFrame() {
  platform::ParticleSystem* p = smoke.get();
  if (!p) return;
  const SkidMarks* s = skid.get();
  p->emitting = s && s->skiding;
}

void ExhaustSmoke::onStart() {
  if (platform::ParticleSystem* p = smoke.get()) shadeForScene(*p, scene());
}

void ExhaustSmoke::onFrame() {
  platform::ParticleSystem* p = smoke.get();
  if (!p) return;
  const VehicleController2017* c = car.get();
  p->emitting = c && c->canControll;
  p->rate = c ? exhaustRate(c->currentSpeed, idleRate, fadeSpeed) : 0.0f;
}

}  // namespace carpark
