/*
 * Builds the ordered list of passes that the effects of one camera ask for. An ordinary pass
 * becomes the new picture so far; a side pass does not, so the next ordinary pass is pointed back
 * to the earlier picture by a generated name. Effects that share the last blend only collect
 * keywords and inputs, and finish() turns these into passes once all effects have joined.
 */
#include "platform/render/ImageEffect.h"

#include <algorithm>

#include "platform/render/Shader.h"

namespace platform {

namespace {

bool readsMainTex(const std::vector<std::pair<std::string, std::string>>& inputs) {
  return std::any_of(inputs.begin(), inputs.end(),
                     [](const auto& in) { return in.first == "_MainTex"; });
}

}  // namespace

// The name is made only when first needed and attached to the pass that drew the picture:
// "_Picture0" for the camera's own, "_Picture3" for the pass at index 2.
const std::string& ImageEffectContext::pictureSoFar() {
  if (pictureName_.empty()) {
    pictureName_ = "_Picture" + std::to_string(pictureSoFar_ + 1);
    if (pictureSoFar_ < 0)
      sourceNames.push_back(pictureName_);
    else
      passes[static_cast<size_t>(pictureSoFar_)].names.push_back(pictureName_);
  }
  return pictureName_;
}

void ImageEffectContext::addPass(std::shared_ptr<Material> pass, int downsample,
                                 std::vector<std::pair<std::string, std::string>> inputs) {
  if (!pass) return;
  // After side passes the picture so far is an earlier one.
  if (lastIsSide_ && !readsMainTex(inputs)) inputs.emplace_back("_MainTex", pictureSoFar());
  passes.push_back({std::move(pass), std::max(1, downsample), {}, std::move(inputs)});
  pictureSoFar_ = static_cast<int>(passes.size()) - 1;
  pictureScale_ = passes.back().downsample;
  // The old name belongs to the earlier picture; keeping it would send later readers there.
  pictureName_.clear();
  lastIsSide_ = false;
}

void ImageEffectContext::addSidePass(std::shared_ptr<Material> pass, int downsample,
                                     bool fromPicture,
                                     std::vector<std::pair<std::string, std::string>> inputs) {
  if (!pass) return;
  // A later pass in a side chain gets no input here, so it reads the pass just before it.
  if (fromPicture && lastIsSide_ && !readsMainTex(inputs))
    inputs.emplace_back("_MainTex", pictureSoFar());
  passes.push_back({std::move(pass), std::max(1, downsample), {}, std::move(inputs)});
  lastIsSide_ = true;
}

void ImageEffectContext::nameCurrent(std::string name) {
  if (passes.empty())
    sourceNames.push_back(std::move(name));
  else
    passes.back().names.push_back(std::move(name));
}

Material& ImageEffectContext::joinFinalBlend(const std::string& keyword) {
  if (!finalBlend_)
    finalBlend_ = std::make_shared<Material>(builtinShader("Hidden/FinalBlend"), "FinalBlend");
  finalBlend_->enableKeyword(keyword);
  return *finalBlend_;
}

void ImageEffectContext::finalBlendInput(std::string property, std::string picture) {
  finalInputs_.emplace_back(std::move(property), std::move(picture));
}

Material& ImageEffectContext::joinFinalGather(const std::string& keyword) {
  if (!finalGather_)
    finalGather_ = std::make_shared<Material>(builtinShader("Hidden/FinalGather"), "FinalGather");
  finalGather_->enableKeyword(keyword);
  return *finalGather_;
}

void ImageEffectContext::finalGatherInput(std::string property, std::string picture) {
  gatherInputs_.emplace_back(std::move(property), std::move(picture));
}

void ImageEffectContext::finish() {
  // The gather goes first because its picture is an input of the blend, and that list is handed
  // over below. It must be named straight after being added, since nameCurrent names the last
  // pass.
  if (finalGather_) {
    addSidePass(finalGather_, 4, false, std::move(gatherInputs_));
    nameCurrent("_GatherTex");
    finalBlendInput("_GatherTex", "_GatherTex");
    finalGather_.reset();
    gatherInputs_.clear();
  }
  if (!finalBlend_) return;
  // The full-size picture is read texel for texel, unless an earlier pass made it smaller.
  if (pictureScale_ != 1) finalBlend_->enableKeyword("FINAL_SCALED");
  // If the gather was just added, addPass gives the blend "_MainTex" by name, so it blends over
  // the picture so far and not over the gather.
  addPass(std::move(finalBlend_), 1, std::move(finalInputs_));
  finalBlend_.reset();
  finalInputs_.clear();
}

}  // namespace platform
