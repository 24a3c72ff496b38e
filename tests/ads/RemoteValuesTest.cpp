// The remote values and the ad-id loader: fallbacks before initialization, the first
// instance kept, the delay test, the "AdIds" table, and a document served over HTTP that
// replaces the identifiers from the next load on.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "AdsFixture.h"
#include "ads/AdsUnitLoader.h"
#include "ads/AdsUnitModel.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/remote/RemoteConfig.h"
#include "support/TempDir.h"

using namespace std::chrono_literals;

namespace {

// One list of three for each unit the document feeds, with a letter of its own per list so that a
// mix-up shows. Tests compare it as a whole string, so its spacing and order matter.
const char* kBuiltIn =
    R"({"_inter":["i0","i1","i2"],"_rewarded":["r0","r1","r2"],"_banner":["b0","b1","b2"],)"
    R"("_rectBanner":["q0","q1","q2"],"_appOpen":["o0","o1","o2"],"_rewardInter":["x0","x1","x2"]})";

}  // namespace

class RemoteValuesTest : public adstest::AdsTest {
 protected:
  // Sets the identifiers before a frame can pass. The component is not initialized yet: a test
  // that wants fetched or default values calls iniliaze() itself.
  carpark::RemoteValues& values(const std::string& adIds = kBuiltIn) {
    auto& v = scene().createObject("Remote").addComponent<carpark::RemoteValues>();
    v.AdIds = adIds;
    return v;
  }
};

TEST_F(RemoteValuesTest, FallbacksBeforeInitializationThenTheDefaults) {
  auto& v = values();
  // Until iniliaze() runs, the getters answer from the component itself and do not touch the
  // remote client, which is why the log must stay empty.
  EXPECT_EQ(v.ReturnAdIds(), kBuiltIn);
  EXPECT_TRUE(v.isFloorIDEnabled());
  EXPECT_TRUE(v.isOpenAdEnabled());
  EXPECT_EQ(v.ModeNumberPos(), 0);
  EXPECT_FALSE(v.isDealayCompleteForAds());
  EXPECT_FALSE(world.log().contains("RemoteConfig::")) << "nothing read, nothing logged";
  v.iniliaze();  // no address set: the fetch fails at once, as an error
  v.iniliaze();
  EXPECT_TRUE(v.is_initialized);
  EXPECT_EQ(world.log().count("RemoteConfig::Fetching data..."), 1) << "a second call does nothing";
  EXPECT_TRUE(world.log().contains("RemoteConfig::Fetch encountered an error."));
  EXPECT_TRUE(world.log().contains("RemoteConfig::Fetch failed for unknown reason"));
  // The failed fetch leaves the defaults in place, so the answers equal those before
  // initialization. What differs is that each value is now read by key and logged.
  EXPECT_EQ(v.ReturnAdIds(), kBuiltIn);
  EXPECT_TRUE(v.isFloorIDEnabled());
  EXPECT_TRUE(v.isOpenAdEnabled());
  EXPECT_EQ(v.ModeNumberPos(), 0);
  EXPECT_TRUE(
      world.log().contains("RemoteConfig::Getting Remote Value for Key: FloorID Value:true"));
}

TEST_F(RemoteValuesTest, DelayIsTrueFirstThenOnlyAfterMoreThanTheDelay) {
  auto& v = values();
  v.iniliaze();
  // No ad time is recorded yet, so the first question is answered yes. That answer also starts the
  // count, as the no after 30 s shows.
  EXPECT_TRUE(v.isDealayCompleteForAds());
  EXPECT_TRUE(world.log().contains("RemoteConfig::Value for Ad Delay is:60"));
  seconds(30);
  EXPECT_FALSE(v.isDealayCompleteForAds());
  // Sets the recorded time by hand to put the elapsed time right on the limit: 60 s is refused,
  // and the 0.1 s added below makes it 60.1 s, which passes.
  carpark::RemoteValues::Time1ForAds = engine().time().realTime() - 60.0;
  EXPECT_FALSE(v.isDealayCompleteForAds()) << "exactly 60 s is not more";
  seconds(0.1);
  EXPECT_TRUE(v.isDealayCompleteForAds());
}

TEST_F(RemoteValuesTest, TheFirstInstanceIsKept) {
  auto& first = values();
  frames(1);
  auto& second = values("{}");
  frames(1);
  // The second component is gone after its frame, so the checks go through the static pointer and
  // the scene and leave the reference alone.
  EXPECT_EQ(carpark::RemoteValues::Instance, &first);
  EXPECT_EQ(scene().findComponents<carpark::RemoteValues>().size(), 1u);
  (void)second;
}

// Each row feeds one document to the loader and compares two lists, to show that a bad list is
// dropped by itself while a good neighbour in the same document is still taken.
TEST_F(RemoteValuesTest, AdIdsTable) {
  struct Case {
    const char* name;
    std::string doc;
    // What _inter and _banner hold afterwards (the rig's lists start as PREFIX-0..2).
    std::vector<std::string> inter, banner;
  };
  // Four entries, one more than a document can fill, so that a replacement shows it writes the
  // first three slots and leaves the rest.
  const std::vector<std::string> keptInter = {"inter-0", "inter-1", "inter-2", "inter-extra"};
  const std::vector<std::string> keptBanner = {"top-0", "top-1", "top-2"};
  // In the rows that change nothing, the "_inter" list itself is good: the document fails for its
  // missing closing brace, its outer array or its depth. The last row nests 100 arrays under a
  // member nobody reads, so the depth alone rejects it.
  const Case cases[] = {
      {"five entries: the first three",
       R"({"_inter":["a","b","c","d","e"],"_banner":["f","g","h","i","j"]})",
       {"a", "b", "c", "inter-extra"},
       {"f", "g", "h"}},
      {"a missing member keeps that list",
       R"({"_inter":["a","b","c"]})",
       {"a", "b", "c", "inter-extra"},
       keptBanner},
      {"two entries keep the list whole",
       R"({"_inter":["a","b"],"_banner":["f","g","h"]})",
       keptInter,
       {"f", "g", "h"}},
      {"an empty string keeps the list whole",
       R"({"_inter":["a","","c"],"_banner":["f","g","h"]})",
       keptInter,
       {"f", "g", "h"}},
      {"not a string keeps the list", R"({"_inter":["a",2,"c"]})", keptInter, keptBanner},
      {"not JSON changes nothing", R"({"_inter":["a","b","c"])", keptInter, keptBanner},
      {"not an object changes nothing", R"(["a","b","c"])", keptInter, keptBanner},
      {"nesting past 64 levels changes nothing",
       R"({"_inter":["a","b","c"],"x":)" + std::string(100, '[') + std::string(100, ']') + "}",
       keptInter, keptBanner},
  };
  build();
  auto& v = values();
  auto& loader = scene().createObject("Loader").addComponent<carpark::AdsUnitLoader>();
  for (const Case& c : cases) {
    // Both lists are put back before each row; otherwise a kept list could be the result of the
    // row before.
    rig.inter->AdUnitID = keptInter;
    rig.banner->AdUnitID = keptBanner;
    v.AdIds = c.doc;
    loader.ReteriveAdIds();
    EXPECT_EQ(rig.inter->AdUnitID, c.inter) << c.name;
    EXPECT_EQ(rig.banner->AdUnitID, c.banner) << c.name;
    EXPECT_EQ(rig.cp->AdUnitID, std::vector<std::string>{"cp-0"}) << c.name << ": never fed";
  }
  // A unit with fewer than three slots keeps its list.
  rig.rewarded->AdUnitID = {"only"};
  v.AdIds = kBuiltIn;
  loader.ReteriveAdIds();
  EXPECT_EQ(rig.rewarded->AdUnitID, std::vector<std::string>{"only"});
  // The same document still reaches the other units: a list that is too short holds back only its
  // own unit.
  EXPECT_EQ(rig.appOpen->AdUnitID, (std::vector<std::string>{"o0", "o1", "o2"}));
}

TEST_F(RemoteValuesTest, ADocumentServedOverHttpReplacesTheIdentifiersFromTheNextLoadOn) {
  httplib::Server server;
  // The identifiers travel as a string inside the outer JSON document, so they are parsed a second
  // time when the loader reads them.
  const std::string remote =
      R"({"_inter":["net-0","net-1","net-2"],"_rewarded":["net-r0","net-r1","net-r2"],)"
      R"("_banner":["nb0","nb1","nb2"],"_rectBanner":["nq0","nq1","nq2"],)"
      R"("_appOpen":["no0","no1","no2"],"_rewardInter":["nx0","nx1","nx2"]})";
  server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    nlohmann::json doc = {{"AdIds", remote}, {"AdDelay", 90}};
    res.set_content(doc.dump(), "application/json");
  });
  // The port is bound before the thread starts, so its number is known for the URL and parallel
  // runs do not collide.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);

  platform::remote::RemoteConfig::Settings settings;
  settings.url = "http://127.0.0.1:" + std::to_string(port) + "/config";
  // The address has to be set before iniliaze() below, which starts the fetch.
  platform::remote::RemoteConfig::of(engine()).configure(settings);
  build();
  // Runs before the loader exists, so the first interstitial is requested under the rig's
  // "inter-0". That makes the later "net-0" proof of a replaced list.
  initialize();
  auto& v = values();
  auto& loader = scene().createObject("Loader").addComponent<carpark::AdsUnitLoader>();
  v.iniliaze();
  // The fetch runs on its worker; the game goes on meanwhile (real HTTP, real waiting).
  for (int i = 0; i < 300 && !world.log().contains("Remote data loaded and ready"); ++i)
    std::this_thread::sleep_for(10ms);
  // The wait above is at most 300 rounds of 10 ms, about 3 s of real time. It does not step the
  // engine, so the loader's 5 s have not begun to run down.
  ASSERT_TRUE(world.log().contains("RemoteConfig::Fetch completed successfully!"));
  seconds(5.1);  // the loader hands the document out 5 s after it started
  EXPECT_EQ(rig.inter->AdUnitID, (std::vector<std::string>{"net-0", "net-1", "net-2"}));
  EXPECT_EQ(loader._model._appOpen[0], "no0");
  // New identifiers do not touch an ad that is already loaded; it takes a fresh load to ask for
  // "net-0".
  rig.inter->LoadAd();
  EXPECT_EQ(ads().loads().back().adUnitId, "net-0");
  EXPECT_EQ(v.getRemoteValue("AdDelay").doubleValue(), 90);
  server.stop();
  serving.join();
}

TEST(RemoteDocumentFault, NamesTheKeyWhoseShapeIsWrong) {
  // The values are text, as the remote client hands them over, numbers and booleans included. The
  // accepted rows show the tolerance: "TRUE" in capitals, a negative fraction, a document with
  // only some of the lists, and an unknown key.
  const struct {
    std::map<std::string, std::string> values;
    const char* fault;  // empty: accepted
  } cases[] = {
      {{{"AdDelay", "90"}, {"FloorID", "false"}, {"OpenAd", "TRUE"}, {"ModeNumberPos", "-2.5"}},
       ""},
      {{{"AdIds", kBuiltIn}}, ""},
      {{{"AdIds", R"({"_inter":["a","b","c"]})"}, {"Unknown", "{}"}}, ""},
      {{{"AdIds", R"({"_inter":7})"}}, R"("AdIds" has the wrong shape (its "_inter")"},
      {{{"AdIds", R"({"_banner":["a",2,"c"]})"}}, R"("AdIds" has the wrong shape (its "_banner")"},
      {{{"AdIds", "[1,2]"}}, R"("AdIds" has the wrong shape (it is not a JSON object))"},
      {{{"AdIds", "{"}}, R"("AdIds" has the wrong shape (it is not JSON)"},
      {{{"AdDelay", "soon"}}, R"("AdDelay" has the wrong shape (not a number))"},
      {{{"ModeNumberPos", "{\"a\":1}"}}, R"("ModeNumberPos" has the wrong shape)"},
      {{{"FloorID", "[true]"}}, R"("FloorID" has the wrong shape (not true or false))"},
      {{{"OpenAd", "maybe"}}, R"("OpenAd" has the wrong shape)"},
  };
  for (const auto& c : cases) {
    const std::string fault = carpark::remoteDocumentFault(c.values);
    // The expected text is only the start of the message. An empty one needs its own branch,
    // because every string starts with the empty string and the prefix test would let any fault
    // through.
    if (*c.fault == '\0')
      EXPECT_EQ(fault, "") << c.values.begin()->first;
    else
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
  }
}

// A good document, then one whose "AdIds" is an object of the wrong shape, from a real
// server: the second is not activated, the log says which key was wrong, and the good
// identifiers are still there at the next start.
TEST(RemoteDocumentFault, AWrongShapeNeverReplacesGoodValuesOverHttp) {
  httplib::Server server;
  std::string body = nlohmann::json{{"AdIds", kBuiltIn}, {"AdDelay", 45}}.dump();
  // The handler reads the body on the server's thread while the test replaces it from its own.
  std::mutex bodyMutex;
  server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(bodyMutex);
    res.set_content(body, "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);

  testsupport::TempDir dir;
  platform::remote::RemoteConfig::Settings settings;
  settings.url = "http://127.0.0.1:" + std::to_string(port) + "/config";
  settings.storageFile = dir.path() / "remote-config.json";
  // Each call stands for a new start of the game: a fresh client on the same storage file, with
  // the document check in place before anything is fetched.
  auto start = [&] {
    auto c = std::make_unique<platform::remote::RemoteConfig>(settings);
    c->setDocumentCheck(carpark::remoteDocumentFault);
    return c;
  };
  {
    auto client = start();
    auto task = client->fetch(0s);
    task->wait();
    ASSERT_FALSE(task->isFaulted()) << client->info().lastError;
    ASSERT_TRUE(client->activate());
  }
  {
    // The lock ends with this block. Held across the fetch below, it would block the handler while
    // wait() waits for the handler's answer.
    std::lock_guard lock(bodyMutex);
    // The delay of 5 is well formed by itself, but one bad key rejects the whole document, so the
    // last check still expects 45.
    body = R"({"AdIds":{"_inter":7},"AdDelay":5})";
  }
  {
    // Capturing begins before the client exists, so nothing it logs is missed.
    platform::LogCapture log;
    auto client = start();
    auto task = client->fetch(0s);
    task->wait();
    EXPECT_TRUE(task->isFaulted());
    EXPECT_FALSE(client->activate());
    EXPECT_TRUE(log.contains(R"("AdIds" has the wrong shape (its "_inter")")) << "names the key";
    // This client has activated nothing itself; the value comes from what the first one stored.
    EXPECT_EQ(client->getValue("AdIds").stringValue(), kBuiltIn);
  }
  // No fetch this time: both values can only come from the storage file, which the rejected
  // document must not have overwritten.
  auto next = start();
  EXPECT_EQ(next->getValue("AdIds").stringValue(), kBuiltIn) << "kept for the next start";
  EXPECT_EQ(next->getValue("AdDelay").doubleValue(), 45);
  server.stop();
  serving.join();
}
