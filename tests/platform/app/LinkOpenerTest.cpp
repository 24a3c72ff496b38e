// Links: which addresses may open, and that they reach the launcher as one argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/LinkOpener.h"
#include "platform/app/Run.h"
#include "support/World.h"

using namespace platform;

namespace {

// The scheme is checked first, without regard to case: any other scheme, or none, gives NotHttp.
// An http or https address is then malformed if it has no host or contains a space or line break.
// The last check shows a length limit, since 20 + 3000 = 3020 characters are refused.
TEST(LinkOpenerTest, OnlyWellFormedHttpAndHttpsAddressesOpen) {
  const std::pair<const char*, LinkResult> cases[] = {
      {"https://example.com/privacy", LinkResult::Opened},
      {"http://example.com", LinkResult::Opened},
      {"HTTPS://Example.com/a?b=c#d", LinkResult::Opened},
      {"file:///etc/passwd", LinkResult::NotHttp},
      {"javascript:alert(1)", LinkResult::NotHttp},
      {"market://details?id=x", LinkResult::NotHttp},
      {"example.com", LinkResult::NotHttp},
      {"", LinkResult::NotHttp},
      {"https://", LinkResult::Malformed},
      {"https:///path", LinkResult::Malformed},
      {"https://example.com/a b", LinkResult::Malformed},
      {"https://example.com/\n--new-window", LinkResult::Malformed},
  };
  for (auto [url, expected] : cases) EXPECT_EQ(checkLink(url), expected) << url;
  EXPECT_EQ(checkLink("https://example.com/" + std::string(3000, 'a')), LinkResult::Malformed);
}

TEST(LinkOpenerTest, TheAddressIsOneArgumentAndRefusalsAreLogged) {
  testsupport::World world;
  std::vector<std::vector<std::string>> launched;
  LinkOpener opener([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  // It is the space that gets this address refused, not the semicolon: the next one has a
  // semicolon too and opens.
  EXPECT_EQ(opener.open("https://example.com/a;rm -rf"), LinkResult::Malformed);
  EXPECT_EQ(opener.open("https://example.com/a;b&c=$(x)"), LinkResult::Opened);
  // One launch for two calls shows that the refused address never reached the launcher.
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.com/a;b&c=$(x)"}));
  EXPECT_TRUE(world.log().contains("Link not opened (malformed address)"));

  // A launcher that returns false gives its own result, so callers can tell a failed start from a
  // refused address.
  LinkOpener broken([](const std::vector<std::string>&) { return false; });
  EXPECT_EQ(broken.open("https://example.com"), LinkResult::LaunchFailed);
}

TEST(LinkOpenerTest, AHeadlessRunOnlyLogsTheAddress) {
  testsupport::World world;
  installHeadless(world.engine());
  // The result is still Opened although no program is started, so calling code takes the same path
  // as in a windowed run.
  EXPECT_EQ(LinkOpener::of(world.engine()).open("https://example.com/more"), LinkResult::Opened);
  EXPECT_TRUE(world.log().contains("Would open https://example.com/more"));
}

}  // namespace
