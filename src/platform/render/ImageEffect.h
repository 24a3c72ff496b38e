// What a camera's onImageEffect step receives: the camera whose picture is finished, and
// a list of full-screen passes to run over it. A pass is a material whose "_MainTex" is
// the picture so far; passes run in the order added. A pass may draw into a smaller
// picture (blurs), and a picture may be given a name, so that a later pass reads it under
// a texture property of that name. Every pass may also read the camera's depth as
// "_CameraDepthTexture" (1 where nothing was drawn, the sky) and the size of its
// "_MainTex" as the uniform uMainTexel (1/width, 1/height, width, height).
//
// Side passes make pictures of their own from the picture so far (a bloom's blur, the
// shafts' rays) and leave the picture so far as it was. The effects that end by blending
// such a picture, or a colour change, into every pixel (bloom's add, the shafts' light,
// the colour grading) share one last full-size pass, the final blend (the built-in
// "Hidden/FinalBlend"): each switches its part on with a keyword and sets its values, and
// the parts run in a fixed order (bloom, shafts, grading), whatever the order of the
// components. On a software GL every full-size pass costs a few milliseconds, so three
// effects cost one such pass, not three; and the small pictures it blends in come
// together in one quarter-size pass before it (the final gather), since each magnified
// lookup of a small picture over the whole screen is dear too.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Material.h"

namespace platform {

class Camera;

struct ImageEffectPass {
  std::shared_ptr<Material> material;
  /// The pass draws into a picture this many times smaller each way (1: full size). The
  /// last pass of a camera always draws full size into the camera's target.
  int downsample = 1;
  /// Names later passes of this camera read this pass's picture under.
  std::vector<std::string> names;
  /// Earlier pictures this pass reads under texture properties of other names: property,
  /// then the picture's name (one material serves passes that read different pictures).
  /// "_MainTex" here replaces the previous pass's picture.
  std::vector<std::pair<std::string, std::string>> inputs;
};

struct ImageEffectContext {
  explicit ImageEffectContext(Camera& drawn) : camera(drawn) {}

  Camera& camera;
  std::vector<ImageEffectPass> passes;
  /// Names for the camera's own picture, before any pass.
  std::vector<std::string> sourceNames;

  void addPass(std::shared_ptr<Material> pass, int downsample = 1,
               std::vector<std::pair<std::string, std::string>> inputs = {});
  /// Names the picture of the last pass (the camera's own before any pass).
  void nameCurrent(std::string name);

  /// A side pass: the first of a chain (`fromPicture`) reads the picture so far as its
  /// "_MainTex", the others the pass before them; the picture so far stays as it was.
  void addSidePass(std::shared_ptr<Material> pass, int downsample, bool fromPicture,
                   std::vector<std::pair<std::string, std::string>> inputs = {});

  /// Joins the final blend with the part `keyword` switches on; the effect then sets its
  /// values on the material returned (made on first use).
  Material& joinFinalBlend(const std::string& keyword);
  /// A picture the final blend reads under `property`.
  void finalBlendInput(std::string property, std::string picture);
  /// Joins the final gather, a quarter-size side pass just before the final blend that
  /// makes the one small picture it reads (the bloom's last blur up in its colour, the
  /// shafts' last blur in its alpha), so the full-size pass samples one small picture, not
  /// one per effect. The part `keyword` switches on; returns the material (made on first
  /// use) for the effect's values.
  Material& joinFinalGather(const std::string& keyword);
  /// A picture the final gather reads under `property`.
  void finalGatherInput(std::string property, std::string picture);
  /// Puts the final blend (if any effect joined) at the end of the passes; the renderer
  /// calls it after every effect of the camera has had its step.
  void finish();

 private:
  // The picture so far: the pass that drew it (-1: the camera's own) and the name it was
  // given for later passes ("" until one needs it).
  int pictureSoFar_ = -1;
  std::string pictureName_;
  // Whether the last pass was a side pass (its picture is not the picture so far).
  bool lastIsSide_ = false;
  // The downsampling of the picture so far.
  int pictureScale_ = 1;
  std::shared_ptr<Material> finalBlend_, finalGather_;
  std::vector<std::pair<std::string, std::string>> gatherInputs_;
  std::vector<std::pair<std::string, std::string>> finalInputs_;

  const std::string& pictureSoFar();
};

}  // namespace platform
