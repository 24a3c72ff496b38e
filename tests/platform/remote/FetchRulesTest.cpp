// The remote client's rules without a network: answers, Retry-After, the cache, addresses,
// typed reads.
#include <gtest/gtest.h>

#include "platform/remote/FetchRules.h"

using namespace platform::remote;
using Kind = FetchOutcome::Kind;

// In these cases a 200 with a non-empty JSON object inside the size cap succeeds, a 429 means
// throttled, and the rest are errors. The note names the failing row.
TEST(FetchRules, ClassifiesAnswers) {
  struct Case {
    int status;
    const char* retryAfter;
    std::string body;
    Kind kind;
    const char* note;
  };
  const Case cases[] = {
      {200, "", R"({"a": "x", "b": true, "c": 60, "d": null, "e": [1]})", Kind::Success, "object"},
      {200, "", "[1, 2]", Kind::Error, "an array is not an object"},
      {200, "", "<html>oops</html>", Kind::Error, "garbage"},
      {200, "", "", Kind::Error, "empty"},
      {200, "", "{\"a\": \"" + std::string(2000, 'x') + "\"}", Kind::Error, "over the cap"},
      {429, "120", "", Kind::Throttled, "throttled"},
      {500, "", "{}", Kind::Error, "server error"},
      {503, "30", "{}", Kind::Error, "a 503 is an error, not a throttle"},
      {404, "", "{}", Kind::Error, "not found"},
      {200, "", "{\"\": 1}", Kind::Error, "an empty key"},
  };
  for (const Case& c : cases) {
    // The cap of 1024 bytes refuses the 2000-character row, which is otherwise a valid object.
    const FetchOutcome o = classifyResponse(c.status, c.retryAfter, c.body, 1024);
    EXPECT_EQ(o.kind, c.kind) << c.note;
  }
  const FetchOutcome ok = classifyResponse(200, "", cases[0].body, 1024);
  // Values are kept as text: strings without quotes, other types as their JSON form. A null is
  // left out altogether, so a lookup finds no such key.
  EXPECT_EQ(ok.values.at("a"), "x");
  EXPECT_EQ(ok.values.at("b"), "true");
  EXPECT_EQ(ok.values.at("c"), "60");
  EXPECT_EQ(ok.values.at("e"), "[1]");
  EXPECT_EQ(ok.values.count("d"), 0u);
}

TEST(FetchRules, RetryAfterSeconds) {
  struct Case {
    const char* header;
    double seconds;
  };
  // Only whole, non-negative seconds are taken, with blanks around them allowed. Words, dates,
  // fractions and negatives fall back to 60, and huge numbers are cut to the maximum.
  const Case cases[] = {{"120", 120},        {" 5 ", 5}, {"", kDefaultRetryAfterSeconds},
                        {"soon", 60},        {"-3", 60}, {"99999999", kMaxRetryAfterSeconds},
                        {"Wed, 21 Oct", 60}, {"1.5", 60}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(retryAfterSeconds(c.header), c.seconds) << c.header;
}

TEST(FetchRules, CacheIsFreshOnlyWithinItsExpiry) {
  EXPECT_FALSE(cacheFresh(std::nullopt, 10, 60));
  EXPECT_TRUE(cacheFresh(0.0, 59.9, 60));
  // The limit itself is already stale: an age of 60 is not below an expiry of 60.
  EXPECT_FALSE(cacheFresh(0.0, 60, 60));
  EXPECT_FALSE(cacheFresh(0.0, 5, 0)) << "no expiry fetches every time";
}

TEST(FetchRules, OnlyPlainHttpAddresses) {
  struct Case {
    const char* url;
    bool ok;
    const char* origin;
    const char* path;
  };
  // A missing path becomes "/", the query stays and the fragment goes. Other schemes, an empty
  // host, a space or a user name in the address are refused.
  const Case cases[] = {
      {"http://127.0.0.1:8080/config.json", true, "http://127.0.0.1:8080", "/config.json"},
      {"https://example.org", true, "https://example.org", "/"},
      {"http://h/a?b=1#frag", true, "http://h", "/a?b=1"},
      {"ftp://h/x", false, "", ""},
      {"file:///etc/passwd", false, "", ""},
      {"http://", false, "", ""},
      {"http://a b/", false, "", ""},
      {"http://user@host/", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string origin, path;
    EXPECT_EQ(splitUrl(c.url, origin, path), c.ok) << c.url;
    // For a refused address the two outputs are not checked, so callers should go by the result.
    if (c.ok) {
      EXPECT_EQ(origin, c.origin);
      EXPECT_EQ(path, c.path);
    }
  }
}

TEST(FetchRules, TypedReads) {
  EXPECT_TRUE(textAsBool("true"));
  EXPECT_TRUE(textAsBool("TRUE"));
  EXPECT_TRUE(textAsBool("1"));
  EXPECT_FALSE(textAsBool("false"));
  EXPECT_FALSE(textAsBool(""));
  EXPECT_DOUBLE_EQ(textAsDouble("60"), 60);
  EXPECT_DOUBLE_EQ(textAsDouble("2.5"), 2.5);
  EXPECT_DOUBLE_EQ(textAsDouble("sixty"), 0);
  // Too large for a double, and read as 0 like other unusable text instead of as infinity.
  EXPECT_DOUBLE_EQ(textAsDouble("1e999"), 0);
}
