// What a car shows of itself beyond its lamps' switching: headlights lit after dark, smoke
// from a sliding tyre, and exhaust that puffs at idle and thins out with speed.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Light;
class ParticleSystem;
class Scene;
}  // namespace platform

namespace carpark {

class SkidMarks;
class VehicleController2017;

/// How bright the scene's sun is: the brightest directional light's luminance times its
/// intensity (about 1 on a sunny lot, 0.1 under a moon; 0 with no sun at all).
float daylight(const platform::Scene& scene);

/// Exhaust puffs per second at `mph`: `idleRate` standing, falling in a straight line to
/// none at `fadeSpeed` and beyond (the stream is then blown flat and unseen).
float exhaustRate(float mph, float idleRate, float fadeSpeed);

/// A colour's brightness scaled for the scene's light, so grey smoke does not glow at night:
/// full in daylight, down to `floor` of itself in the dark. Alpha is kept.
float smokeShade(float daylight, float floor);

/// The headlights: spot lamps that light the road ahead once the scene is dark. Unlit in
/// daylight, where they would add nothing a player sees and still cost every lit pixel.
class HeadLamps : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Light>> lamps;
  /// The lamps' intensity when lit.
  float litIntensity = 3.0f;
  /// The sun's brightness (see daylight) below which the lamps are lit.
  float darkBelow = 0.4f;
  /// Whether the lamps were lit at start.
  bool lit = false;

  void onStart() override;
};

/// Tyre smoke while this wheel slides: the particle system beside the wheel's skid marks
/// emits exactly while those marks are being laid.
class TyreSmoke : public platform::Component {
 public:
  platform::Ref<SkidMarks> skid;
  platform::Ref<platform::ParticleSystem> smoke;

  void onStart() override;
  void onFrame() override;
};

/// Exhaust from the tail pipe while the engine runs (the car is controllable): a steady
/// trickle at idle, thinning with speed (see exhaustRate).
class ExhaustSmoke : public platform::Component {
 public:
  platform::Ref<VehicleController2017> car;
  platform::Ref<platform::ParticleSystem> smoke;
  /// Puffs per second standing still.
  float idleRate = 14.0f;
  /// Miles per hour from which no more puffs come.
  float fadeSpeed = 20.0f;

  void onStart() override;
  void onFrame() override;
};

}  // namespace carpark
