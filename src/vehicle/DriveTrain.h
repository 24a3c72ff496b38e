// The car's drive-train rules as plain functions of numbers: pedal, brake and lamp
// decisions, steering limit, gearbox shift points and engine revs. The controller
// component applies them to its wheels; keeping them free of scene objects lets each rule
// be checked on its own.
#pragma once

namespace carpark {

/// 1 - (1 - factor)^2: rises fast at first, flattens towards 1.
float CurveFactor(float factor);
/// (1 - value) * from + value * to, without clamping.
float ULerp(float from, float to, float value);

/// The throttle counts as released: not below -0.07 in single precision and, widened to
/// double, not above the double 0.07 (so a held +0.07f, slightly above it, is pressed).
bool throttleReleased(float throttle);

/// Motor torque of a driven wheel: enginePower x throttle x gear power, limited to
/// -0.5 x enginePower .. enginePower (reverse gets at most half).
float motorTorque(float enginePower, float throttle, float gearPower);

/// Steer angle of a front wheel, degrees: steer x maxSteer, limited to
/// +-maxSteer / (speedMph / 10) (no limit at a standstill, half of maxSteer at 20 mph).
float steerAngle(float steer, float maxSteer, float speedMph);

/// What the brakes and lamps do this frame.
struct BrakeDecision {
  /// The front wheels keep whatever brake torque they had (handbrake on).
  bool keepFront = false;
  float front = 0;            ///< brake torque of wheels 0 and 1, unless keepFront
  float rear = 0;             ///< brake torque of wheels 2 and 3
  bool braking = false;       ///< brake lamps lit
  bool reverseLamps = false;  ///< reverse lamps lit (and brake lamps off)
};
/// The brake case that applies first: handbrake; pedal released (engine braking, a fifth
/// of brakePower on all four); throttle against the direction of motion (front brakePower
/// x |throttle|, rear half that); otherwise no brakes. Reversing with negative throttle
/// shows the reverse lamps instead of the brake lamps, even under the handbrake.
BrakeDecision decideBrakes(float throttle, bool handBrake, bool reversing, float brakePower);

/// Linear drag of the body: 0.3 from maxSpeed up (a soft top speed), else 0.1.
float dragFor(float speedMph, float maxSpeed);

enum class Shift { None, Up, Down };
/// One gearbox check: down when the speed is below the current band, else up when above it
/// and a higher gear exists. Both tests are strict (a speed on a band edge stays).
Shift shiftFor(float speedMph, int gear, int numberOfGears, float nextGearSpeed);

/// Where the speed sits inside the current gear's band, 0..1.
float gearBandPosition(float speedMph, int gear, int numberOfGears, float nextGearSpeed);
/// Engine revs 0..1 from the gear and the smoothed band position: from CurveFactor(gear /
/// numberOfGears) at the bottom of the band to 1 at its top.
float revsFor(int gear, int numberOfGears, float gearFactor);

}  // namespace carpark
