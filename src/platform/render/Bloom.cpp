#include "platform/render/Bloom.h"

#include <algorithm>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Shader.h"

namespace platform {

namespace {

std::shared_ptr<Material> pass(const char* keyword) {
  auto m =
      std::make_shared<Material>(builtinShader("Hidden/Bloom"), std::string("Bloom ") + keyword);
  m->enableKeyword(keyword);
  return m;
}

}  // namespace

void Bloom::onImageEffect(ImageEffectContext& context) {
  if (!bright_) {
    bright_ = pass("BLOOM_BRIGHT");
    down_ = pass("BLOOM_DOWN");
    up_ = pass("BLOOM_UP");
  }
  if (!bright_->shader()) return;
  bright_->setFloat("_Threshold", Clamp(threshold, 0.0f, 1.0f));
  for (Material* m : {down_.get(), up_.get()}) m->setFloat("_Spread", std::max(0.0f, blurSpread));

  const int steps = Clamp(iterations, 1, 6);
  auto level = [](int i) { return "_BloomDown" + std::to_string(i); };
  // The glow starts at a quarter of the size each way: what a software GL pays for is the
  // pixels of the larger pictures.
  context.addSidePass(bright_, 4, true);
  context.nameCurrent(level(0));
  for (int i = 1; i <= steps; ++i) {
    context.addSidePass(down_, 4 << i, false);
    context.nameCurrent(level(i));
  }
  for (int i = steps - 1; i >= 1; --i)
    context.addSidePass(up_, 4 << i, false, {{"_BloomLevel", level(i)}});
  context.nameCurrent("_BloomUp");
  // The last blur up, back at a quarter of the size, is the bloom's part of the final
  // gather. Each level's sum with the smaller ones below it: the glow is sharp close to a
  // bright spot and wide further out. The sum holds steps + 1 levels.
  Material& gather = context.joinFinalGather("GATHER_BLOOM");
  gather.setFloat("_BloomSpread", std::max(0.0f, blurSpread));
  context.finalGatherInput("_BloomUp", "_BloomUp");
  context.finalGatherInput("_BloomLevel0", level(0));
  Material& blend = context.joinFinalBlend("FINAL_BLOOM");
  blend.setFloat("_BloomIntensity", std::max(0.0f, intensity) / static_cast<float>(steps + 1));
}

}  // namespace platform
