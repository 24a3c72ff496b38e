/*
 * Turns the ad-id text into six lists, in two degrees of strictness. Both entry points check the
 * size before parsing and require a JSON object. shapeFault then reports the first malformed
 * member it meets, whereas parse reads such a member through listOf as an empty list and goes on.
 */
#include "ads/AdsUnitModel.h"

#include <nlohmann/json.hpp>

#include "platform/data/JsonText.h"

namespace carpark {

namespace {

std::vector<std::string> listOf(const nlohmann::json& doc, const char* member) {
  std::vector<std::string> out;
  auto it = doc.find(member);
  if (it == doc.end() || !it->is_array()) return out;
  for (const auto& v : *it) {
    // The whole list is dropped, not just the bad entry, and entries past the limit are checked
    // too: 70 good identifiers give the first 64, but if the 70th is a number the result is empty.
    if (!v.is_string() || v.get_ref<const std::string&>().size() > AdsUnitModel::kMaxIdBytes)
      return {};
    if (out.size() < AdsUnitModel::kMaxEntries) out.push_back(v.get<std::string>());
  }
  return out;
}

}  // namespace

std::string AdsUnitModel::shapeFault(std::string_view text) {
  std::string error;
  if (text.size() > kMaxBytes) return "it is larger than 64 KiB";
  nlohmann::json doc;
  if (!platform::parseJson(text, doc, error,
                           platform::JsonLimits{kMaxBytes, platform::kOutsideJsonDepth}))
    return "it is not JSON (" + error + ")";
  if (!doc.is_object()) return "it is not a JSON object";
  for (const char* member :
       {"_inter", "_rewarded", "_banner", "_rectBanner", "_appOpen", "_rewardInter"}) {
    auto it = doc.find(member);
    if (it == doc.end()) continue;
    // The type test comes first because get_ref throws on a value that is not a string. The number
    // of entries is not limited here: 100 identifiers pass, and parse keeps 64.
    bool ok = it->is_array();
    if (ok)
      for (const auto& v : *it)
        ok = ok && v.is_string() && v.get_ref<const std::string&>().size() <= kMaxIdBytes;
    if (!ok) return std::string("its \"") + member + "\" is not a list of identifiers";
  }
  return {};
}

std::optional<AdsUnitModel> AdsUnitModel::parse(std::string_view text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "the ad-id document is larger than 64 KiB";
    return std::nullopt;
  }
  nlohmann::json doc;
  std::string why;
  if (!platform::parseJson(text, doc, why,
                           platform::JsonLimits{kMaxBytes, platform::kOutsideJsonDepth})) {
    error = "the ad-id document is not JSON (" + why + ")";
    return std::nullopt;
  }
  if (!doc.is_object()) {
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
