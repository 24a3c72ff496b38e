/*
 * Binds the string names used by scene data to the members of the camera components. Each add
 * names a type, each field exposes a data member and each op a method that can be called by name.
 * The strings are the contract with the scenes: a member can be renamed in C++ as long as its
 * string stays the same.
 */
#include "camera/CameraComponents.h"

#include "camera/CameraManager.h"
#include "camera/CameraMove.h"
#include "camera/CameraSwitch.h"
#include "camera/DragCamera.h"
#include "camera/GarageCamera.h"
#include "camera/MenuCamera.h"
#include "camera/SmoothFollow.h"
#include "camera/SmoothFollow2.h"
#include "platform/data/Registry.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace carpark {

void registerCameraComponents(platform::Registry& registry) {
  // Fields only: no method of this camera can be called by name.
  registry.add<SmoothFollow>("SmoothFollow")
      .field("currentCamera", &SmoothFollow::currentCamera)
      .field("target", &SmoothFollow::target)
      .field("distance", &SmoothFollow::distance)
      .field("height", &SmoothFollow::height)
      .field("heightDamping", &SmoothFollow::heightDamping)
      .field("rotationDamping", &SmoothFollow::rotationDamping)
      .field("offset", &SmoothFollow::offset)
      .field("carRigidBody", &SmoothFollow::carRigidBody)
      .field("minFov", &SmoothFollow::minFov)
      .field("maxFov", &SmoothFollow::maxFov)
      .field("trailerDistance", &SmoothFollow::trailerDistance)
      .field("trailerHeight", &SmoothFollow::trailerHeight)
      .field("speed", &SmoothFollow::speed)
      .field("speedDamp", &SmoothFollow::speedDamp);

  registry.add<SmoothFollow2>("SmoothFollow2")
      .field("target", &SmoothFollow2::target)
      .field("distance", &SmoothFollow2::distance)
      .field("height", &SmoothFollow2::height)
      .field("damping", &SmoothFollow2::damping)
      .field("smoothRotation", &SmoothFollow2::smoothRotation)
      .field("followBehind", &SmoothFollow2::followBehind)
      .field("rotationDamping", &SmoothFollow2::rotationDamping);

  // Cams and canChangeCamera do not keep a value set in a scene, because onStart empties the list
  // and sets the flag to true. The list is then filled from camerasName, so that is the field to
  // edit; CameraID picks the camera shown first.
  registry.add<CameraManager>("CameraManager")
      .field("Cams", &CameraManager::Cams)
      .field("camerasName", &CameraManager::camerasName)
      .field("canChangeCamera", &CameraManager::canChangeCamera)
      .field("CameraID", &CameraManager::CameraID)
      .op("NextCam", &CameraManager::NextCam)
      .op("ActivateCam", &CameraManager::ActivateCam);

  // mainCamera is overwritten at start by the object found as "Main Camera", and so is entry 0 of
  // cameras. Scene data should therefore put its own cameras from entry 1 on.
  registry.add<CameraSwitch>("CameraSwitch")
      .field("mainCamera", &CameraSwitch::mainCamera)
      .field("cameras", &CameraSwitch::cameras)
      .field("currentCamera", &CameraSwitch::currentCamera)
      .op("NextCamera", &CameraSwitch::NextCamera)
      .op("SelectCamera", &CameraSwitch::SelectCamera);

  // SwitchTarget is the one method of this camera reachable by name; the rest is tuning data and
  // references.
  registry.add<GarageCamera>("GarageCamera")
      .field("target", &GarageCamera::target)
      .field("currentTarget", &GarageCamera::currentTarget)
      .field("smoothTime", &GarageCamera::smoothTime)
      .field("points", &GarageCamera::points)
      .field("frameCar", &GarageCamera::frameCar)
      .field("covers", &GarageCamera::covers)
      .field("keepTop", &GarageCamera::keepTop)
      .field("margin", &GarageCamera::margin)
      .field("minDistance", &GarageCamera::minDistance)
      .field("maxDistance", &GarageCamera::maxDistance)
      .field("roomMin", &GarageCamera::roomMin)
      .field("roomMax", &GarageCamera::roomMax)
      .op("SwitchTarget", &GarageCamera::SwitchTarget);

  // Registered without fields or ops, so scene data can name the type but set nothing on it.
  registry.add<MenuCamera>("MenuCamera");

  using M = CameraMove;
  // Some of these are running state: x is replaced by newXValue 0.3 seconds after start and y is
  // read from the object's own pitch, so a starting yaw belongs in newXValue. A target set here
  // lasts only with isGarage on. lastDist and curDist are rewritten by each pinch.
  registry.add<M>("CameraMove")
      .field("target", &M::target)
      .field("distance", &M::distance)
      .field("cameraSpeed", &M::cameraSpeed)
      .field("xSpeed", &M::xSpeed)
      .field("ySpeed", &M::ySpeed)
      .field("pinchSpeed", &M::pinchSpeed)
      .field("lastDist", &M::lastDist)
      .field("curDist", &M::curDist)
      .field("yMinLimit", &M::yMinLimit)
      .field("yMaxLimit", &M::yMaxLimit)
      .field("minDistance", &M::minDistance)
      .field("maxDistance", &M::maxDistance)
      .field("x", &M::x)
      .field("y", &M::y)
      .field("canDrag", &M::canDrag)
      .field("isGarage", &M::isGarage)
      .field("newXValue", &M::newXValue)
      .field("yOffset", &M::yOffset);

  // A cm set here is kept; DragCamera searches for the orbit camera only when it is empty.
  // EnableDrag is the op through which UI events reach canDrag.
  registry.add<DragCamera>("DragCamera")
      .field("cm", &DragCamera::cm)
      .op("EnableDrag", &DragCamera::EnableDrag);
}

}  // namespace carpark
