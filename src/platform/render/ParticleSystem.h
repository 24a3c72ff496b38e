// Particles: small camera-facing quads born at the object (at a rate, or in bursts), flying
// off along its forward within a spread, falling with gravity and fading through a colour
// and a size over their life; drawn additively (smoke's glow, sparks) or alpha-blended
// (confetti, exhaust). Simulated in world space on game time with a seeded random source,
// so runs repeat; the quads are rebuilt each frame facing the main camera.
//
//   { "type": "ParticleSystem", "rate": 12, "lifetime": 1.5, "speed": 0.6, "spread": 25,
//     "gravity": -0.4, "startColor": [0.8, 0.8, 0.8, 0.5], "endColor": [0.9, 0.9, 0.9, 0],
//     "startSize": 0.1, "endSize": 0.5, "additive": false }
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Material;
class Mesh;
class MeshRenderer;

class ParticleSystem : public Component {
 public:
  /// Particles born per second while emitting (0: bursts only).
  float rate = 10.0f;
  /// Particles born at once each time the system is enabled (a celebration's pop).
  int burst = 0;
  /// Seconds a particle lives (> 0).
  float lifetime = 1.0f;
  /// Launch speed, metres per second, along the object's forward.
  float speed = 1.0f;
  /// Half-angle of the launch cone around the forward, degrees (0..180).
  float spread = 20.0f;
  /// Acceleration along the world's up, metres per second squared (-9.8 falls like a
  /// stone; smoke rises a little with a small positive value).
  float gravity = 0.0f;
  /// Slowing of the flight per second (0: none), as air holds back confetti and smoke.
  float drag = 0.0f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  /// Quad side in metres at birth and at death.
  float startSize = 0.1f;
  float endSize = 0.1f;
  /// Added light (true) or see-through paint (false).
  bool additive = false;
  /// Births keep going while true; false stops new ones (living ones finish their life).
  bool emitting = true;
  /// Most particles alive at once.
  int maxParticles = 256;
  /// The random source's seed: the same seed and steps give the same particles.
  int seed = 1;
  /// Each particle's colour picked from startColor towards this one at random (confetti's
  /// many colours); alpha 0 keeps every particle at startColor.
  Color colorVariation = Color::clear();
  /// True: each particle keeps its own colour for life and only endColor's alpha applies
  /// (confetti stays red, yellow and blue while it fades instead of turning one colour).
  bool fadeOnly = false;
  /// Each particle tumbles at a random rate up to this, degrees per second, either way: the
  /// quad turns in the camera's plane and narrows as it flips, as paper does (0: still).
  float spinSpeed = 0.0f;

  /// Adds `count` particles now (bursts from code: a hit, a slide starting).
  void emit(int count);
  /// Particles alive now.
  int count() const { return static_cast<int>(particles_.size()); }
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    Color color;
    float age = 0.0f;
    float spin = 0.0f;
    float spinRate = 0.0f;  ///< radians per second
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void onCreate() override;
  void onEnable() override;
  void onFrame() override;
  void onLateFrame() override;

 private:
  void spawn();
  std::vector<Particle> particles_;
  std::minstd_rand random_;
  float owed_ = 0.0f;
  std::shared_ptr<Mesh> mesh_;
  MeshRenderer* renderer_ = nullptr;
  bool seeded_ = false;
  bool drawnEmpty_ = false;
};

}  // namespace platform
