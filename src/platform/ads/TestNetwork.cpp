/*
 * Reads a JSON description of how ad units behave into a table that is looked up by identifier.
 * load fetches the bytes and passes them to parse, which checks every member, using readSeconds
 * for durations and readBehaviour for outcomes. The first problem ends the reading with a message
 * and no table, so a caller never gets a half-filled one. Timeouts are settled last, when all
 * members are known.
 */
#include "platform/ads/TestNetwork.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/data/JsonText.h"

namespace platform::ads {

namespace {

using json = nlohmann::json;

// Writes out only on success, so a refused value leaves the earlier one in place. Both ends of the
// range, 0 and 600, are accepted.
bool readSeconds(const json& v, const std::string& where, double& out, std::string& error) {
  if (!v.is_number()) {
    error = where + ": expected a number of seconds";
    return false;
  }
  const double s = v.get<double>();
  // The isfinite test is needed for NaN, which would pass both comparisons.
  if (!std::isfinite(s) || s < 0.0 || s > TestNetwork::kMaxSeconds) {
    error = where + ": seconds must be from 0 to 600";
    return false;
  }
  out = s;
  return true;
}

// Members that are absent leave out as the caller set it, so an empty object is valid. hasAfter
// tells a missing "after" from one that happens to equal the default of 1, which parse needs for
// timeouts. On failure out may be partly written and must be discarded.
bool readBehaviour(const json& v, const std::string& where, UnitBehaviour& out, bool& hasAfter,
                   std::string& error) {
  if (!v.is_object()) {
    error = where + ": expected an object with \"outcome\" and \"after\"";
    return false;
  }
  hasAfter = false;
  for (const auto& [key, value] : v.items()) {
    if (key == "outcome") {
      if (!value.is_string()) {
        error = where + ".outcome: expected \"fill\", \"fail\", \"timeout\" or \"reject\"";
        return false;
      }
      const std::string o = value.get<std::string>();
      if (o == "fill")
        out.outcome = Outcome::Fill;
      else if (o == "fail")
        out.outcome = Outcome::Fail;
      else if (o == "timeout")
        out.outcome = Outcome::Timeout;
      else if (o == "reject")
        out.outcome = Outcome::Reject;
      else {
        error = where + ".outcome: unknown outcome \"" + o + "\" (fill, fail, timeout or reject)";
        return false;
      }
    } else if (key == "after") {
      if (!readSeconds(value, where + ".after", out.after, error)) return false;
      hasAfter = true;
    } else {
      error = where + ": unknown member \"" + key + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace

const char* outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Fill:
      return "fill";
    case Outcome::Fail:
      return "fail";
    case Outcome::Timeout:
      return "timeout";
    case Outcome::Reject:
      return "reject";
  }
  return "fill";
}

UnitBehaviour TestNetwork::behaviourFor(std::string_view adUnitId) const {
  // The map's transparent comparison lets a string_view be looked up without building a
  // std::string.
  auto it = units.find(adUnitId);
  return it == units.end() ? defaults : it->second;
}

std::optional<TestNetwork> TestNetwork::parse(std::string_view text, std::string& error) {
  if (text.size() > kMaxFileBytes) {
    error = "test network: larger than 1 MiB";
    return std::nullopt;
  }
  json doc;
  std::string why;
  // The depth limit is passed along with the size limit, so the nesting of the document is bounded
  // as well as its length.
  if (!parseJson(text, doc, why, JsonLimits{kMaxFileBytes, kOutsideJsonDepth})) {
    error = "test network: not a JSON object (" + why + ")";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "test network: not a JSON object";
    return std::nullopt;
  }
  TestNetwork net;
  // nlohmann::json iterates object members in key order by default, so "default" is visited before
  // "timeoutSeconds" wherever they stand in the file. These flags remember who gave an "after"
  // until the timeout is known.
  std::map<std::string, bool, std::less<>> unitHasAfter;
  bool defaultHasAfter = false;
  for (const auto& [key, value] : doc.items()) {
    // Lets a document carry a remark under this key, at the top level only; inside a behaviour it
    // is an unknown member.
    if (key == "//") continue;
    if (key == "initSeconds") {
      if (!readSeconds(value, "initSeconds", net.initSeconds, error)) return std::nullopt;
    } else if (key == "showSeconds") {
      if (!readSeconds(value, "showSeconds", net.showSeconds, error)) return std::nullopt;
    } else if (key == "rewardSeconds") {
      if (!readSeconds(value, "rewardSeconds", net.rewardSeconds, error)) return std::nullopt;
    } else if (key == "timeoutSeconds") {
      if (!readSeconds(value, "timeoutSeconds", net.timeoutSeconds, error)) return std::nullopt;
    } else if (key == "adapters") {
      if (!value.is_array() || value.size() > 64) {
        error = "adapters: expected an array of at most 64 adapters";
        return std::nullopt;
      }
      // A given list replaces the built-in adapter instead of adding to it, and an empty array
      // leaves no adapters.
      net.adapters.clear();
      for (size_t i = 0; i < value.size(); ++i) {
        const json& a = value[i];
        const std::string where = "adapters[" + std::to_string(i) + "]";
        // The contains checks must come first, as indexing a const json object with a missing key
        // is undefined. The size check turns away extra members.
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string() ||
            !a.contains("state") || !a["state"].is_number_integer() || a.size() != 2) {
          error = where + ": expected { \"name\": text, \"state\": 0 or 1 }";
          return std::nullopt;
        }
        const std::string name = a["name"].get<std::string>();
        if (name.empty() || name.size() > kMaxIdBytes) {
          error = where + ".name: empty or too long";
          return std::nullopt;
        }
        // Read at 64 bits and range-checked before the cast, so a huge number cannot wrap into a
        // plausible int.
        const int64_t state = a["state"].get<int64_t>();
        if (state < -1000 || state > 1000) {
          error = where + ".state: out of range";
          return std::nullopt;
        }
        net.adapters.emplace_back(name, static_cast<int>(state));
      }
    } else if (key == "default") {
      if (!readBehaviour(value, "default", net.defaults, defaultHasAfter, error))
        return std::nullopt;
    } else if (key == "units") {
      if (!value.is_object() || value.size() > kMaxUnits) {
        error = "units: expected an object of at most 10000 identifiers";
        return std::nullopt;
      }
      for (const auto& [id, b] : value.items()) {
        if (id.empty() || id.size() > kMaxIdBytes) {
          error = "units: an identifier is empty or longer than 512 bytes";
          return std::nullopt;
        }
        // Starts from the built-in behaviour, not from "default". With a default of fail after 3
        // s, a unit that says only "fill" fills after 1 s, not 3.
        UnitBehaviour ub;
        bool hasAfter = false;
        if (!readBehaviour(b, "units." + id, ub, hasAfter, error)) return std::nullopt;
        net.units[id] = ub;
        unitHasAfter[id] = hasAfter;
      }
    } else {
      error = "test network: unknown member \"" + key + "\"";
      return std::nullopt;
    }
  }
  // A timeout without its own time takes the network's timeout, whichever member came first.
  if (net.defaults.outcome == Outcome::Timeout && !defaultHasAfter)
    net.defaults.after = net.timeoutSeconds;
  // With timeoutSeconds at 8, a timeout unit without "after" reports at 8 s instead of the initial
  // 1 s, while one that says 2 keeps 2.
  for (auto& [id, ub] : net.units)
    if (ub.outcome == Outcome::Timeout && !unitHasAfter[id]) ub.after = net.timeoutSeconds;
  return net;
}

std::optional<TestNetwork> TestNetwork::load(const std::filesystem::path& file,
                                             std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  // Up to one byte past the limit, so parse() can tell a file that is too long; read in
  // pieces, since the file is usually a few hundred bytes and this is on the start path.
  std::string text;
  char piece[16384];
  while (text.size() <= kMaxFileBytes && in) {
    // Caps the text at 1048577 bytes. For a 3 MiB file, 64 full pieces give exactly 1048576, the
    // loop runs once more for a single byte, and parse then refuses the size.
    const size_t want = std::min(sizeof piece, kMaxFileBytes + 1 - text.size());
    in.read(piece, static_cast<std::streamsize>(want));
    // The last read usually comes up short and fails the stream, but gcount still gives the bytes
    // that arrived, so they are kept before the loop ends.
    text.append(piece, static_cast<size_t>(in.gcount()));
  }
  auto net = parse(text, error);
  // parse knows nothing of files, so the path is put in front of its message here.
  if (!net) error = file.string() + ": " + error;
  return net;
}

}  // namespace platform::ads
