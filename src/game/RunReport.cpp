/*
 * Builds a JSON summary by reading the engine, its active scene, the log capture and the
 * preference store at the moment of the call. The constructor adds an attempt watcher to the
 * engine and keeps a reference to it; attemptEnded and build then read the result from that
 * watcher.
 */
#include "game/RunReport.h"

#include <memory>

#include "level/AutopilotAttempt.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PreferenceStore.h"
#include "vehicle/TrailerStatus.h"
#include "vehicle/VehicleController2017.h"

namespace carpark {

namespace {

AutopilotAttempt& addWatcher(platform::Engine& engine) {
  auto watcher = std::make_unique<AutopilotAttempt>();
  // The reference is taken before the pointer is moved; it stays valid because the move passes on
  // ownership without relocating the object.
  AutopilotAttempt& attempt = *watcher;
  engine.addModule(std::move(watcher));
  return attempt;
}

}  // namespace

RunReport::RunReport(platform::Engine& engine) : engine_(engine), attempt_(addWatcher(engine)) {}

bool RunReport::attemptEnded() const {
  return attempt_.ended();
}

nlohmann::json RunReport::build(const platform::LogCapture& log, bool withAttempt) const {
  nlohmann::json r;
  r["frames"] = engine_.time().frameCount();
  r["gameTime"] = engine_.time().time();
  r["scene"] = engine_.activeScene().name();
  // Stays null when no object is tagged Player; speed and gear appear only if that object has the
  // controller.
  nlohmann::json player = nullptr;
  if (platform::SceneObject* car = engine_.activeScene().findWithTag("Player")) {
    const platform::Vec3 p = car->transform().position();
    player = {{"name", car->name()}, {"position", {p.x, p.y, p.z}}};
    if (auto* c = car->getComponent<VehicleController2017>()) {
      player["speedMph"] = c->currentSpeed;
      player["gear"] = c->currentGear;
    }
  }
  r["player"] = player;
  // The capture keeps a bounded tail; a line is cut, so one huge message cannot swell it.
  constexpr size_t kMaxLineBytes = 2000;
  nlohmann::json lines = nlohmann::json::array();
  for (const platform::LogLine& l : log.lines()) {
    std::string text = l.text;
    if (text.size() > kMaxLineBytes) {
      // Backs up over UTF-8 continuation bytes so that no character is split, since nlohmann's
      // dump throws on invalid UTF-8 by default. If a three-byte character fills bytes 1999 to
      // 2001, the cut moves from 2000 to 1999 and the whole character is dropped.
      size_t cut = kMaxLineBytes;
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      text = text.substr(0, cut) + "...";
    }
    lines.push_back({{"level", platform::logLevelName(l.level)}, {"text", std::move(text)}});
  }
  r["log"] = lines;
  if (log.dropped() > 0) r["logLinesDropped"] = log.dropped();
  nlohmann::json keys = nlohmann::json::object();
  // Without a store, "keys" remains an empty object rather than null.
  if (auto* store = engine_.find<platform::PreferenceStore>())
    for (const auto& e : store->entries()) {
      if (e.kind == platform::PreferenceStore::Kind::Int)
        keys[e.key] = e.intValue;
      else
        keys[e.key] = e.floatValue;
    }
  r["keys"] = keys;
  if (withAttempt || attempt_.ended()) {
    const AutopilotAttempt::Summary& a = attempt_.summary();
    r["attempt"] = {{"result", a.result},
                    {"collisions", a.collisions},
                    {"stars", a.stars},
                    {"coinsAwarded", a.coinsAwarded},
                    {"timeLeft", a.timeLeft}};
    // The outer test asks whether there is an answer at all, the inner one what it is; with no
    // answer the entry is left out.
    if (auto hitched = trailerHitched(engine_.activeScene()))
      r["attempt"]["trailer"] = *hitched ? "hitched" : "not hitched";
  }
  return r;
}

}  // namespace carpark
