/*
 * Drives a translucent copy of the player's car along a stored best pass and reports the player's
 * gap to it. onStart decides whether there is a ghost at all and takes over the path and start
 * time; build waits for the end of the frame, then clones the car's meshes. From then on
 * onLateFrame poses the copy from the elapsed time and updates the label; until ghost_ is set it
 * returns at once, so an early exit from onStart or build simply leaves the label hidden.
 */
#include "replay/GhostCar.h"

#include <cmath>
#include <cstdio>

#include "level/ParkingManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "replay/GhostPath.h"
#include "replay/ReplayService.h"
#include "state/Keys.h"
#include "vehicle/VehicleController2017.h"

namespace carpark::replay {

namespace {

// Copies the visible parts of `from` (and its children) under `to`, in the same local
// poses, drawn with `look` and casting no shadow. Objects with nothing to draw below them
// are left out.
bool copyLook(const platform::SceneObject& from, platform::SceneObject& to,
              const std::shared_ptr<platform::Material>& look) {
  bool drawn = false;
  if (const auto* r = from.getComponent<platform::MeshRenderer>(); r && r->mesh) {
    auto& copy = to.addComponent<platform::MeshRenderer>();
    copy.mesh = r->mesh;
    copy.materials = {look};
    copy.castShadows = false;
    copy.receiveShadows = false;
    drawn = true;
  }
  for (const platform::SceneObject* child : from.children()) {
    if (!child->activeSelf()) continue;
    platform::SceneObject& c = to.scene().createObject(child->name(), &to);
    c.transform().setLocalPosition(child->transform().localPosition());
    c.transform().setLocalRotation(child->transform().localRotation());
    c.transform().setLocalScale(child->transform().localScale());
    // The copy is made before its subtree is known to draw anything; when neither it nor anything
    // below has a mesh, it is destroyed again.
    if (copyLook(*child, c, look))
      drawn = true;
    else
      c.scene().destroy(c);
  }
  return drawn;
}

}  // namespace

void GhostCar::showLabel(bool shown) {
  if (platform::SceneObject* o = label.get())
    o->setActive(shown);
  else if (deltaText)
    deltaText->object().setActive(shown);
}

void GhostCar::onStart() {
  showLabel(false);
  ReplayService* replays = ReplayService::of(engine());
  const auto* store = engine().find<platform::PreferenceStore>();
  if (!replays || replays->playing() || !store || store->getInt(keys::kGhost) != kYes) return;
  std::optional<Recording> best = replays->bestForShownLevel(scene());
  // One point has no segment to drive along or to measure against.
  if (!best || best->path.size() < 2) return;
  path_ = std::move(best->path);
  startTime_ = replays->attemptStartTime();
  startRoutine(build(), "build");
}

platform::Routine GhostCar::build() {
  // The car is made during the first frame.
  co_await platform::EndOfFrame();
  VehicleController2017* car = VehicleController2017::instance.get();
  if (!car) co_return;
  auto shader = platform::builtinShader("Transparent/Diffuse");
  if (!shader) co_return;
  auto look = std::make_shared<platform::Material>(shader, "Ghost");
  look->setColor(color);
  platform::SceneObject& root = scene().createObject("Ghost");
  // Only scale is copied here; onLateFrame sets position and rotation.
  root.transform().setLocalScale(car->transform().localScale());
  copyLook(car->object(), root, look);
  ghost_ = &root;
  showLabel(true);
  // Poses the ghost and fills the label now rather than at the next late update.
  onLateFrame();
}

void GhostCar::onLateFrame() {
  platform::SceneObject* ghost = ghost_.get();
  if (!ghost) return;
  // Subtracted as doubles, then narrowed, so a long session doesn't coarsen t.
  const float t = static_cast<float>(time().time() - startTime_);
  const PathPoint pose = poseAt(path_, t, cursor_);
  ghost->transform().setPosition(pose.position);
  ghost->transform().setRotation(pose.rotation);

  // The time against the best stops with the attempt.
  const ParkingManager* manager = ParkingManager::instance.get();
  // Latches for good, and a missing manager counts as ended. delta_ then keeps its last value
  // while the ghost drives on.
  if (!frozen_ && (!manager || manager->ended())) frozen_ = true;
  VehicleController2017* car = VehicleController2017::instance.get();
  if (!frozen_ && car) delta_ = timeBehind(path_, car->transform().position(), t, match_);
  if (platform::Text* label = deltaText.get()) {
    if (delta_) {
      char text[32];
      std::snprintf(text, sizeof text, "GHOST %+.1f s", static_cast<double>(*delta_));
      label->text = text;
      // The limit matches the one printed decimal: +0.04 shows as +0.0 in the ahead colour.
      label->color = *delta_ > 0.05f ? behindColor : aheadColor;
    } else {
      label->text = "GHOST";
      label->color = platform::Color(color.r, color.g, color.b, 1.0f);
    }
  }
}

}  // namespace carpark::replay
