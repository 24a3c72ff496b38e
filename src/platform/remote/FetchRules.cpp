/*
 * Turns raw HTTP answers, cache ages, addresses and value texts into decisions, with no I/O and no
 * state kept between calls. classifyResponse() is the main path: it sorts by status, then checks
 * size, JSON shape and keys, and flattens the members to text, which textAsBool() and
 * textAsDouble() later read as types. Bad input comes back as a default, false or an Error outcome
 * with a reason.
 */
#include "platform/remote/FetchRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/ParseNumber.h"
#include "platform/data/JsonText.h"

namespace platform::remote {

double retryAfterSeconds(std::string_view header) {
  while (!header.empty() && header.front() == ' ') header.remove_prefix(1);
  while (!header.empty() && header.back() == ' ') header.remove_suffix(1);
  // The number must fill the whole trimmed header: "120" gives 120, while "12x", "-5", a date or a
  // number too big for long long gives the default. 100000 parses and is cut to 86400.
  long long s = 0;
  auto [p, ec] = std::from_chars(header.data(), header.data() + header.size(), s);
  if (header.empty() || ec != std::errc() || p != header.data() + header.size() || s < 0)
    return kDefaultRetryAfterSeconds;
  return std::min(static_cast<double>(s), kMaxRetryAfterSeconds);
}

FetchOutcome classifyResponse(int status, std::string_view retryAfter, std::string_view body,
                              size_t maxBytes) {
  // The kind starts as Error, so the early returns below need only set the reason.
  FetchOutcome out;
  if (status == 429) {
    out.kind = FetchOutcome::Kind::Throttled;
    out.retryAfterSeconds = retryAfterSeconds(retryAfter);
    return out;
  }
  if (status != 200) {
    out.error = "the server answered " + std::to_string(status);
    return out;
  }
  if (body.size() > maxBytes) {
    out.error = "the document is larger than " + std::to_string(maxBytes) + " bytes";
    return out;
  }
  // Nesting is bounded before anything walks the document: a 64 KiB body nested 30,000
  // deep would overflow the fetch thread's stack when a value is written back out as text.
  nlohmann::json doc;
  std::string why;
  if (!parseJson(body, doc, why, JsonLimits{maxBytes, kOutsideJsonDepth})) {
    out.error = "the document is not JSON (" + why + ")";
    return out;
  }
  if (!doc.is_object()) {
    out.error = "the document is not a JSON object";
    return out;
  }
  if (doc.size() > kMaxKeys) {
    out.error = "the document holds more than 1000 keys";
    return out;
  }
  for (const auto& [key, value] : doc.items()) {
    if (key.empty() || key.size() > kMaxKeyBytes) {
      out.error = "the document holds an empty key or one longer than 256 bytes";
      // Members before the bad key are already stored; clearing them keeps a refused document from
      // handing on half its values.
      out.values.clear();
      return out;
    }
    if (value.is_null()) continue;
    out.values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  out.kind = FetchOutcome::Kind::Success;
  return out;
}

bool cacheFresh(std::optional<double> lastSuccessAt, double now, double cacheSeconds) {
  // With no earlier success, a zero cache time or a clock reading before that success, the answer
  // is false and a fetch goes out.
  return lastSuccessAt && cacheSeconds > 0 && now >= *lastSuccessAt &&
         now - *lastSuccessAt < cacheSeconds;
}

bool splitUrl(std::string_view url, std::string& origin, std::string& path) {
  if (url.empty() || url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  std::string_view rest;
  if (url.starts_with("http://"))
    rest = url.substr(7);
  else if (url.starts_with("https://"))
    rest = url.substr(8);
  else
    return false;
  const size_t slash = rest.find_first_of("/?#");
  std::string_view host = rest.substr(0, slash);
  if (host.empty() || host.find('@') != std::string_view::npos) return false;
  if (host.front() == ':') return false;
  origin = std::string(url.substr(0, url.size() - rest.size())) + std::string(host);
  std::string p = slash == std::string_view::npos ? "" : std::string(rest.substr(slash));
  if (const size_t hash = p.find('#'); hash != std::string::npos) p.resize(hash);
  if (p.empty() || p.front() != '/') p = "/" + p;
  path = p;
  return true;
}

bool textAsBool(std::string_view text) {
  std::string t(text);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  return t == "true" || t == "1" || t == "yes" || t == "on";
}

double textAsDouble(std::string_view text) {
  double v = 0;
  return parseDouble(text, v) ? v : 0.0;
}

}  // namespace platform::remote
