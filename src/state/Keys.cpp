#include "state/Keys.h"

#include <stdexcept>

namespace carpark::keys {

namespace {

// The one place a key is joined from parts.
std::string compose(std::string_view before, int number, std::string_view after) {
  if (number < 0) {
    throw std::invalid_argument("negative number in saved-state key " + std::string(before) +
                                std::to_string(number) + std::string(after));
  }
  std::string key(before);
  key += std::to_string(number);
  key += after;
  return key;
}

std::string compose(int car, std::string_view middle, int part) {
  if (part < 0) {
    throw std::invalid_argument("negative part number in saved-state key " + std::to_string(car) +
                                std::string(middle) + std::to_string(part));
  }
  return compose("", car, std::string(middle) + std::to_string(part));
}

}  // namespace

std::string star(int level) {
  return compose("Star", level, "");
}
std::string minutes(int level) {
  return compose("Minutes", level, "");
}
std::string seconds(int level) {
  return compose("Seconds", level, "");
}

std::string car(int car) {
  return compose("Car", car, "");
}
std::string engine(int car) {
  return compose("Engine", car, "");
}
std::string speed(int car) {
  return compose("Speed", car, "");
}
std::string brake(int car) {
  return compose("Brake", car, "");
}
std::string carColor(int car) {
  return compose(kCarColor, car, "");
}
std::string neonColor(int car) {
  return compose("NeonColor", car, "");
}

std::string ring(int car, int part) {
  return compose(car, "Ring", part);
}
std::string roof(int car, int part) {
  return compose(car, "Roof", part);
}
std::string spoiler(int car, int part) {
  return compose(car, "Spoiler", part);
}
std::string ringId(int car) {
  return compose("", car, "RingID");
}
std::string roofId(int car) {
  return compose("", car, "RoofID");
}
std::string spoilerId(int car) {
  return compose("", car, "SpoilerID");
}
std::string mirror0(int car) {
  return compose("", car, "Mirror0");
}

}  // namespace carpark::keys
