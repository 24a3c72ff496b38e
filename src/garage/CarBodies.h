// The car bodies by car number: hatch, small hatch, estate, coupe, SUV, pickup, saloon,
// muscle car, van, city car. Lengths stay within the level bays (4.8 x 2.0 m).
// Written by assets/templates/cars/generate.py. Edit SHAPES there and run it again.
#pragma once

#include "garage/CarShapes.h"

namespace carpark {

inline constexpr int kCarBodyCount = 10;
// clang-format off
inline constexpr CarShape kCarBodies[kCarBodyCount] = {
    {4.2f, 1.8f, 0.3f, 0.8f, 0.85f, 0.97f, 1.0f, -1.45f, 0.25f, -1.0f, 1.45f, 0.16f, false},
    {3.7f, 1.72f, 0.3f, 0.82f, 0.9f, 1.0f, 0.85f, -1.5f, 0.15f, -1.35f, 1.52f, 0.14f, false},
    {4.5f, 1.8f, 0.3f, 0.8f, 0.92f, 0.98f, 1.05f, -2.1f, 0.3f, -2.0f, 1.48f, 0.15f, false},
    {4.4f, 1.9f, 0.22f, 0.62f, 0.78f, 0.8f, 0.75f, -1.3f, 0.0f, -0.65f, 1.18f, 0.2f, false},
    {4.6f, 1.95f, 0.42f, 1.02f, 1.08f, 1.18f, 1.05f, -2.1f, 0.45f, -1.95f, 1.78f, 0.12f, false},
    {4.68f, 1.95f, 0.4f, 0.98f, 1.0f, 1.12f, 1.0f, -0.45f, 0.5f, -0.35f, 1.8f, 0.12f, true},
    {4.66f, 1.85f, 0.28f, 0.8f, 0.88f, 0.96f, 0.95f, -1.35f, 0.25f, -0.85f, 1.44f, 0.15f, false},
    {4.66f, 1.95f, 0.26f, 0.78f, 0.86f, 0.92f, 0.55f, -1.5f, -0.15f, -1.0f, 1.3f, 0.18f, false},
    {4.6f, 1.9f, 0.35f, 0.95f, 1.0f, 1.08f, 1.65f, -2.2f, 1.0f, -2.15f, 1.92f, 0.1f, false},
    {3.2f, 1.6f, 0.28f, 0.82f, 0.9f, 0.98f, 0.8f, -1.45f, 0.3f, -1.4f, 1.55f, 0.12f, false},
};
// clang-format on

}  // namespace carpark
