/*
 * Builds the wording shared by scene-data messages. got and inQuotes describe the offending value,
 * while didYouMean runs a bounded edit distance over the known names and keeps the nearest.
 */
#include "platform/data/DataMessages.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform::blueprint {

namespace {

// Edit distance, giving up (returning limit + 1) once it must exceed `limit`.
size_t editDistance(std::string_view a, std::string_view b, size_t limit) {
  // The distance is at least the difference in length, so such pairs need no table.
  if (a.size() > b.size() + limit || b.size() > a.size() + limit) return limit + 1;
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // One row serves the whole table: `diag` holds the previous row's value up and to the left,
    // which row[j] is about to overwrite.
    size_t diag = row[0], best = ++row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
      best = std::min(best, row[j]);
    }
    // Later rows never fall below the minimum of this one, so the result is already past the
    // limit.
    if (best > limit) return limit + 1;
  }
  return row[b.size()];
}

}  // namespace

std::string jsonTypeName(const nlohmann::json& v) {
  // Integers also satisfy is_number, so they must be tested first.
  if (v.is_number_integer()) return "integer";
  if (v.is_number()) return "number";
  return v.type_name();
}

std::string got(const nlohmann::json& v) {
  return ", got " + jsonTypeName(v);
}

std::string inQuotes(std::string_view s) {
  constexpr size_t kMax = 80;
  // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "'" + std::string.
  std::string out(1, '\'');
  if (s.size() <= kMax) {
    out.append(s);
  } else {
    // Cut on a UTF-8 character boundary so the message stays valid text.
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    out.append(s.substr(0, cut));
    out.append("...");
  }
  out.push_back('\'');
  return out;
}

std::string didYouMean(std::string_view name, const std::vector<std::string_view>& known) {
  if (name.size() > 100) return {};
  // Short names allow one edit: "tga" is two edits from "tag" and gets no suggestion, while "laye"
  // finds "layer". On a tie the earlier name wins.
  const size_t limit = name.size() < 4 ? 1 : 2;
  std::string_view best;
  size_t bestDistance = limit + 1;
  for (std::string_view k : known) {
    const size_t d = editDistance(name, k, limit);
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best.empty() ? std::string() : " (did you mean '" + std::string(best) + "'?)";
}

}  // namespace platform::blueprint
