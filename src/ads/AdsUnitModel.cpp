#include "ads/AdsUnitModel.h"

#include <nlohmann/json.hpp>

namespace carpark {

namespace {

std::vector<std::string> listOf(const nlohmann::json& doc, const char* member) {
  std::vector<std::string> out;
  auto it = doc.find(member);
  if (it == doc.end() || !it->is_array()) return out;
  for (const auto& v : *it) {
    if (!v.is_string() || v.get_ref<const std::string&>().size() > AdsUnitModel::kMaxIdBytes)
      return {};
    if (out.size() < AdsUnitModel::kMaxEntries) out.push_back(v.get<std::string>());
  }
  return out;
}

}  // namespace

std::optional<AdsUnitModel> AdsUnitModel::parse(std::string_view text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "the ad-id document is larger than 64 KiB";
    return std::nullopt;
  }
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the ad-id document is not a JSON object";
    return std::nullopt;
  }
  AdsUnitModel m;
  m._inter = listOf(doc, "_inter");
  m._rewarded = listOf(doc, "_rewarded");
  m._banner = listOf(doc, "_banner");
  m._rectBanner = listOf(doc, "_rectBanner");
  m._appOpen = listOf(doc, "_appOpen");
  m._rewardInter = listOf(doc, "_rewardInter");
  return m;
}

}  // namespace carpark
