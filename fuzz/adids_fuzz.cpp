// Fuzzes the "AdIds" document (a remote value, so outside input): parsing, then handing
// the lists to identifier lists of three and of one slot, as the ad-id loader does. A list
// must come out whole: its old entries, or three non-empty new ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdRules.h"
#include "ads/AdsUnitModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto model = carpark::AdsUnitModel::parse(text, error);
  if (!model) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::vector<std::string> old = {"a", "b", "c", "d"};
  for (const auto* list : {&model->_inter, &model->_rewarded, &model->_banner,
                           &model->_rectBanner, &model->_appOpen, &model->_rewardInter}) {
    if (list->size() > carpark::AdsUnitModel::kMaxEntries) std::abort();
    std::vector<std::string> target = old;
    const bool replaced = carpark::replaceFirstThree(target, *list);
    if (target.size() != old.size() || target[3] != "d") std::abort();
    if (replaced) {
      for (int i = 0; i < 3; ++i)
        if (target[i].empty() || target[i] != (*list)[i]) std::abort();
    } else if (target != old) {
      std::abort();
    }
    std::vector<std::string> small = {"only"};
    if (carpark::replaceFirstThree(small, *list) || small.size() != 1) std::abort();
  }
  return 0;
}
