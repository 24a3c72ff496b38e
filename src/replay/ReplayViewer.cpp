/*
 * Runs the on-screen side of a replay, while ReplayService holds the recording, the speed and the
 * position in it. The service outlives a scene, so onStart asks it whether a replay is under way,
 * then swaps the driving controls for the bar and lays out the cinematic points. From there
 * onLateFrame moves the cinematic camera and the clock until the service stops playing, and then
 * puts the controls back once. The buttons change the service's speed or the camera choice, and
 * each ends in showSpeed, which rewrites the labels.
 */
#include "replay/ReplayViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "camera/CameraManager.h"
#include "camera/SmoothFollow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "replay/ReplayService.h"
#include "vehicle/VehicleController2017.h"

namespace carpark::replay {

using platform::Vec3;

namespace {

// The exact names are tried before the substrings, and a name that matches nothing is shown as it
// is.
std::string cameraName(const std::string& object) {
  if (object == "MainCamera") return "CHASE";
  if (object == "FarCamera") return "FAR";
  if (object == "TopCamera") return "TOP";
  if (object.find("Orbit") != std::string::npos) return "ORBIT";
  if (object.find("Cockpit") != std::string::npos) return "COCKPIT";
  return object;
}

// Fractions are cut off and negative times count as zero: 75.9 gives "1:15". Minutes are not
// carried into hours, so 3600 gives "60:00".
std::string clock(double seconds) {
  const int s = static_cast<int>(std::max(0.0, seconds));
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
  return text;
}

}  // namespace

bool ReplayViewer::watching() const {
  const ReplayService* r = ReplayService::of(const_cast<platform::Engine&>(engine()));
  return r && r->playing();
}

// The service takes the recording by value, so the kept attempt is copied and stays available
// while its copy plays.
void ReplayViewer::Play() {
  ReplayService* replays = ReplayService::of(engine());
  if (!replays || !replays->lastAttempt()) return;
  std::string error;
  if (!replays->play(*replays->lastAttempt(), error)) platform::logWarning("Replay: " + error);
}

void ReplayViewer::onStart() {
  if (!cameras) cameras = scene().findComponent<CameraManager>();
  ReplayService* replays = ReplayService::of(engine());
  shown_ = replays && replays->playing();
  if (bar) bar->setActive(shown_);
  if (!shown_) return;
  // Both settings live in the service and would otherwise carry over from the replay watched
  // before.
  replays->setViewerCameras(false);
  replays->setSpeed(1);
  stepAside(true);
  // Fixed points around what the car drove over, a little outside it.
  const auto& path = replays->playingRecording().path;
  // Without a sampled path points_ stays empty, and cinematicStep then leaves the camera where it
  // is.
  if (!path.empty()) {
    Vec3 lo = path.front().position, hi = lo;
    for (const auto& p : path) {
      lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z)};
      hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z)};
    }
    const float m = pointMargin, y = lo.y + pointHeight;
    const Vec3 c = (lo + hi) * 0.5f;
    // Four corners outside the path's box, then one higher point near its middle. With a margin of
    // 7 and a path spanning x 0 to 20 and z 0 to 10, the corners lie at x -7 and 27, z -7 and 17,
    // and the fifth point at x 6.5, z 5.
    points_ = {{lo.x - m, y, lo.z - m}, {hi.x + m, y, lo.z - m}, {hi.x + m, y, hi.z + m},
               {lo.x - m, y, hi.z + m}, {c.x - m * 0.5f, y + 6.0f, c.z}};
  }
  showSpeed();
}

void ReplayViewer::stepAside(bool aside) {
  // A canvas is switched off rather than hidden: the level shows its driving controls again
  // whenever the car is not parked, and a switched-off canvas stays unseen all the same.
  for (auto& o : hideWhileWatching) {
    if (!o) continue;
    if (auto* canvas = o->getComponent<platform::Canvas>())
      canvas->setEnabled(!aside);
    else
      o->setActive(!aside);
  }
}

void ReplayViewer::TogglePause() {
  ReplayService* replays = ReplayService::of(engine());
  if (!replays) return;
  if (replays->speed() > 0) {
    // Kept so that the next press resumes at the same speed, and so that showSpeed can go on
    // naming it during the pause.
    speedBeforePause_ = replays->speed();
    replays->setSpeed(0);
  } else {
    replays->setSpeed(speedBeforePause_);
  }
  showSpeed();
}

// Like Normal and Faster, this sets the speed outright, so pressing it during a pause also resumes
// the replay.
void ReplayViewer::Slower() {
  if (ReplayService* r = ReplayService::of(engine())) r->setSpeed(0.5);
  showSpeed();
}
void ReplayViewer::Normal() {
  if (ReplayService* r = ReplayService::of(engine())) r->setSpeed(1);
  showSpeed();
}
void ReplayViewer::Faster() {
  if (ReplayService* r = ReplayService::of(engine())) r->setSpeed(2);
  showSpeed();
}

void ReplayViewer::showSpeed() {
  const ReplayService* r = ReplayService::of(engine());
  const double speed = r ? r->speed() : 1;
  if (pauseText) pauseText->text = speed > 0 ? "PAUSE" : "PLAY";
  if (speedText) {
    char text[16];
    // The two escaped bytes are the multiplication sign in UTF-8, so a speed of 0.5 reads "0.5×".
    std::snprintf(text, sizeof text, "%g\xC3\x97", speed > 0 ? speed : speedBeforePause_);
    speedText->text = text;
  }
  if (cameraText) {
    std::string name = "AS PLAYED";
    CameraManager* cams = cameras.get();
    // Tested first because camera_ then equals the number of cameras, one past the last valid
    // index.
    if (cinematic_)
      name = "CINEMA";
    else if (camera_ >= 0 && cams && camera_ < static_cast<int>(cams->Cams.size()) &&
             cams->Cams[static_cast<size_t>(camera_)])
      name = cameraName(cams->Cams[static_cast<size_t>(camera_)]->object().name());
    cameraText->text = name;
  }
}

void ReplayViewer::NextCamera() {
  CameraManager* cams = cameras.get();
  ReplayService* replays = ReplayService::of(engine());
  if (!cams || cams->Cams.empty() || !replays) return;
  // From the first press the recorded camera switches are ignored; otherwise the next one would
  // undo the viewer's choice.
  replays->setViewerCameras(true);
  const int count = static_cast<int>(cams->Cams.size());
  // -1 (as played) → 0 .. count-1 → cinematic (count) → 0 ...
  camera_ = camera_ >= count ? 0 : camera_ + 1;
  // With five cameras the presses give 0, 1, 2, 3, 4, then 5 for the cinematic one, then 0 again.
  // The cinematic view borrows camera 0, so that one has to be active.
  if (camera_ == count) {
    cams->ActivateCam(0);
    setCinematic(true);
  } else {
    setCinematic(false);
    cams->CameraID = camera_;
    cams->ActivateCam(camera_);
  }
  showSpeed();
}

void ReplayViewer::setCinematic(bool on) {
  cinematic_ = on;
  // Forgetting the current point makes the next cinematicStep choose one at once instead of
  // waiting for a cut to fall due.
  point_ = -1;
  lastCut_ = -1e9;
  CameraManager* cams = cameras.get();
  if (!cams || cams->Cams.empty() || !cams->Cams[0]) return;
  // The main camera keeps its picture effects; it only stops following.
  if (auto* follow = cams->Cams[0]->object().getComponent<SmoothFollow>())
    follow->setEnabled(!on);
}

// shown_ remembers that the controls were put aside, so the clean-up below runs once, on the first
// frame after playing ends.
void ReplayViewer::onLateFrame() {
  if (!shown_) return;
  if (!watching()) {
    // The recording has run out: the scene goes on by itself to its panels.
    shown_ = false;
    if (bar) bar->setActive(false);
    stepAside(false);
    // The main camera follows the car again for the panels that come next.
    if (cinematic_) setCinematic(false);
    return;
  }
  if (cinematic_) cinematicStep();
  if (clockText) {
    // Not null here: watching() has just found the service and seen it playing.
    const ReplayService* r = ReplayService::of(engine());
    const auto& rec = r->playingRecording();
    double done = 0;
    // A frame's real length times its time scale is the game time it covers: 0.02 s at scale 0.5
    // adds 0.01 s. The sum is rebuilt each frame from the frames already handed out.
    for (size_t i = 0; i < r->framePosition() && i < rec.frames.size(); ++i)
      done += rec.frames[i].seconds * rec.frames[i].scaleAtStart;
    clockText->text = clock(done) + " / " + clock(rec.gameSeconds());
  }
}

void ReplayViewer::cinematicStep() {
  CameraManager* cams = cameras.get();
  VehicleController2017* car = VehicleController2017::instance.get();
  if (!cams || cams->Cams.empty() || !cams->Cams[0] || !car || points_.empty()) return;
  platform::Transform& eye = cams->Cams[0]->transform();
  // Aims a little above the car's own position.
  const Vec3 target = car->transform().position() + Vec3{0, 0.6f, 0};
  // Cut to the nearest point when the one in use is much further, or after a while.
  int nearest = 0;
  for (int i = 1; i < static_cast<int>(points_.size()); ++i)
    if (Vec3::distance(points_[static_cast<size_t>(i)], target) <
        Vec3::distance(points_[static_cast<size_t>(nearest)], target))
      nearest = i;
  const double now = time().time();
  const bool stale = now - lastCut_ > cutEvery;
  // The factor 1.4 keeps the view from flickering between two points at similar distances. If the
  // nearest is 10 m from the car, a current point 13 m away is kept, while one 15 m away is left.
  if (point_ < 0 ||
      (nearest != point_ &&
       Vec3::distance(points_[static_cast<size_t>(point_)], target) >
           1.4f * Vec3::distance(points_[static_cast<size_t>(nearest)], target)) ||
      stale) {
    // When time is up but the nearest point is already in use, the next one in the list is taken,
    // wrapping from the last to the first, so that the view still changes.
    int next = nearest;
    if (stale && point_ >= 0 && nearest == point_)
      next = (point_ + 1) % static_cast<int>(points_.size());
    if (next != point_ || point_ < 0) {
      point_ = next;
      lastCut_ = now;
    } else {
      lastCut_ = now;
    }
  }
  eye.setPosition(points_[static_cast<size_t>(point_)]);
  eye.setRotation(platform::Quat::lookRotation(target - points_[static_cast<size_t>(point_)]));
}

}  // namespace carpark::replay
