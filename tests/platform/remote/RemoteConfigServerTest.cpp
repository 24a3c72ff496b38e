// The remote-configuration client against a real HTTP server on 127.0.0.1, started by each
// test: a good document is fetched, activated, kept on disk and back at the next start;
// every failure leaves the values as they were.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "platform/core/Log.h"
#include "platform/remote/RemoteConfig.h"
#include "support/TempDir.h"

using namespace platform::remote;
using namespace std::chrono_literals;

namespace {

// An HTTP server on its own thread for the life of one test. The system picks the port, so tests
// running side by side do not clash.
class LocalServer {
 public:
  LocalServer() {
    // Binding comes before the thread starts, so the port is known by the time url() is called.
    // The constructor then waits until the server runs, so a test's first request finds it
    // listening.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~LocalServer() {
    // Stopping comes first: it makes the listening call return, and without that the join would
    // wait for ever.
    server_.stop();
    thread_.join();
  }
  httplib::Server& server() { return server_; }
  std::string url(const std::string& path = "/config") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class RemoteConfigServerTest : public ::testing::Test {
 protected:
  // Clients built from these settings share one storage file, which lets a second client in the
  // same test find what the first one saved. Time-outs and the body cap are small so that failures
  // come quickly.
  RemoteConfig::Settings settings(const std::string& url) {
    RemoteConfig::Settings s;
    s.url = url;
    s.storageFile = dir.path() / "remote-config.json";
    s.connectTimeout = 1000ms;
    s.readTimeout = 300ms;
    s.maxBodyBytes = 4096;
    return s;
  }
  /// Fetches and waits for the worker (a test may wait; a game frame never does).
  std::shared_ptr<FetchTask> fetchNow(RemoteConfig& client, std::chrono::seconds expiry = 0s) {
    // An expiry of zero, the default here, makes the cache count as stale, so the server is asked
    // each time.
    auto task = client.fetch(expiry);
    task->wait();
    return task;
  }
  void defaults(RemoteConfig& client) {
    client.setDefaults({{"AdDelay", int64_t{60}}, {"OpenAd", true}, {"AdIds", std::string("{}")}});
  }
  // Declared before the server and so destroyed after it: the directory is still there while the
  // server shuts down.
  testsupport::TempDir dir;
  LocalServer server;
};

}  // namespace

TEST_F(RemoteConfigServerTest, SuccessActivatesAndTheValuesComeBackAtTheNextStart) {
  server.server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"AdDelay": 30, "OpenAd": false, "AdIds": {"_inter": ["a", "b", "c"]}})",
                    "application/json");
  });
  {
    // The block ends this client's life before the next one is built, so the second can know the
    // values only from disk.
    RemoteConfig client(settings(server.url()));
    defaults(client);
    EXPECT_EQ(client.getValue("AdDelay").doubleValue(), 60);
    EXPECT_EQ(client.getValue("AdDelay").source, ValueSource::Default);
    auto task = fetchNow(client);
    EXPECT_FALSE(task->isFaulted());
    EXPECT_EQ(client.info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(client.getValue("AdDelay").doubleValue(), 60) << "nothing changes before activation";
    // Fetched values wait until activate() takes them over. It returns true only when there was
    // something new, hence false straight afterwards.
    EXPECT_TRUE(client.activate());
    EXPECT_FALSE(client.activate()) << "nothing new to activate";
    EXPECT_EQ(client.getValue("AdDelay").doubleValue(), 30);
    EXPECT_FALSE(client.getValue("OpenAd").booleanValue());
    // A nested object is handed out as compact text, without the blanks the server sent.
    EXPECT_EQ(client.getValue("AdIds").stringValue(), R"({"_inter":["a","b","c"]})");
    EXPECT_EQ(client.getValue("Missing").source, ValueSource::Static);
  }
  // No temporary file may remain beside the saved one after a good save.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "remote-config.json.tmp"));
  // This client never fetches, so 30 instead of the default 60 has to come from the saved file.
  RemoteConfig again(settings(""));
  defaults(again);
  EXPECT_EQ(again.getValue("AdDelay").doubleValue(), 30);
  EXPECT_EQ(again.getValue("AdDelay").source, ValueSource::Remote);
}

TEST_F(RemoteConfigServerTest, EveryKindOfFailureKeepsWhatWasThere) {
  server.server().Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("this is not json", "text/plain");
  });
  server.server().Get("/array", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("[1, 2, 3]", "application/json");
  });
  server.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"AdDelay\": \"" + std::string(100000, '9') + "\"}", "application/json");
  });
  server.server().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    // A perfectly good document, so the status alone has to refuse it; the slow answer below does
    // the same for the time-out.
    res.set_content("{\"AdDelay\": 1}", "application/json");
  });
  server.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(800ms);  // past the client's 300 ms
    res.set_content("{\"AdDelay\": 1}", "application/json");
  });
  // A port nobody listens on: bound, then closed again.
  int closedPort = 0;
  {
    httplib::Server s;
    // Leaving the block destroys the server and frees the port, so connecting to it should be
    // refused.
    closedPort = s.bind_to_any_port("127.0.0.1");
  }
  const std::string offline = "http://127.0.0.1:" + std::to_string(closedPort) + "/config";
  for (const std::string& url :
       {server.url("/garbage"), server.url("/array"), server.url("/big"), server.url("/broken"),
        server.url("/slow"), offline, std::string("ftp://127.0.0.1/x"), std::string()}) {
    // A new client for each address, all with the same storage file: had one failure saved
    // anything, the clients after it would start from it.
    RemoteConfig client(settings(url));
    defaults(client);
    auto task = fetchNow(client);
    EXPECT_TRUE(task->isFaulted()) << url;
    EXPECT_EQ(client.info().lastFetchStatus, LastFetchStatus::Failure) << url;
    EXPECT_EQ(client.info().lastFetchFailureReason, FetchFailureReason::Error) << url;
    EXPECT_FALSE(client.activate()) << url;
    EXPECT_EQ(client.getValue("AdDelay").doubleValue(), 60) << url;
  }
  // Checked once after all the failures: none of them may create the saved file.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "remote-config.json"));
}

TEST_F(RemoteConfigServerTest, A429ThrottlesUntilItsRetryTime) {
  // Atomic because the handler counts on a server thread while the test reads it here.
  std::atomic<int> requests{0};
  server.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.status = 429;
    res.set_header("Retry-After", "120");
  });
  RemoteConfig client(settings(server.url()));
  defaults(client);
  // Taken before the request, so the end of the throttling lies at least 120 s after it; a second
  // of slack on each side covers rounding.
  const auto before = Clock::now();
  EXPECT_TRUE(fetchNow(client)->isFaulted());
  const FetchInfo info = client.info();
  EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
  EXPECT_GE(info.throttledEndTime, before + 119s);
  EXPECT_LE(info.throttledEndTime, Clock::now() + 121s);
  // Until then a fetch fails at once, without asking the server.
  auto again = client.fetch(0s);
  // Checked without waiting: a refused fetch is already finished when it is returned.
  EXPECT_TRUE(again->isDone());
  EXPECT_EQ(client.info().lastFetchFailureReason, FetchFailureReason::Throttled);
  // Still one request, so the second failure came from the client's own memory of the throttling.
  EXPECT_EQ(requests.load(), 1);
}

TEST_F(RemoteConfigServerTest, AFetchWithinTheCacheExpiryDoesNotAskAgain) {
  std::atomic<int> requests{0};
  server.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(R"({"AdDelay": 30})", "application/json");
  });
  RemoteConfig client(settings(server.url()));
  fetchNow(client, 60s);
  // The copy fetched a moment ago is younger than 60 s, so this succeeds without a request; with
  // an expiry of 0 the next one asks again.
  auto cached = fetchNow(client, 60s);
  EXPECT_FALSE(cached->isFaulted());
  EXPECT_EQ(requests.load(), 1);
  fetchNow(client, 0s);
  EXPECT_EQ(requests.load(), 2);
}

TEST_F(RemoteConfigServerTest, ContinuationsRunOnTheWorkerAndADamagedSaveFallsBack) {
  server.server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"AdDelay": 30})", "application/json");
  });
  RemoteConfig client(settings(server.url()));
  std::atomic<bool> ran{false};
  std::thread::id where;
  auto task = client.fetch(0s);
  task->continueWith([&](const FetchTask& t) {
    where = std::this_thread::get_id();
    EXPECT_TRUE(t.isDone());
    // Set last: the test reads `where` only after seeing this atomic flag, so the write to `where`
    // is complete by then.
    ran = true;
  });
  task->wait();
  // wait() may return before the continuation has run, so the test gives it up to a second more.
  for (int i = 0; i < 200 && !ran; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(ran.load());
  EXPECT_NE(where, std::this_thread::get_id()) << "a plain continuation, on the fetch's worker";

  // The temporary stream closes at the end of the statement, so the damaged text is on disk before
  // the next client reads it.
  std::ofstream(dir.path() / "remote-config.json") << "{ not json";
  RemoteConfig damaged(settings(""));
  defaults(damaged);
  EXPECT_EQ(damaged.getValue("AdDelay").doubleValue(), 60);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "remote-config.json")) << "left as it is";
}

namespace {

// A document nested `depth` arrays deep under one key: {"k":[[[...]]]}.
std::string nested(int depth) {
  // A depth of 3 gives {"k":[[[]]]}; the enclosing object adds one level, and the text is 2 x
  // depth + 6 bytes long.
  return "{\"k\":" + std::string(static_cast<size_t>(depth), '[') +
         std::string(static_cast<size_t>(depth), ']') + "}";
}

}  // namespace

TEST_F(RemoteConfigServerTest, DeepNestingIsRefusedBeforeAnythingWalksIt) {
  // 32,000 levels in 64 KB: within the body limit; writing the value back out as text
  // recursed once per level and overflowed the fetch thread's stack.
  server.server().Get("/deep", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(nested(32000), "application/json");
  });
  server.server().Get("/sixty-four", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(nested(63), "application/json");  // with the object: 64 levels
  });
  RemoteConfig::Settings s = settings(server.url("/deep"));
  // Raised from 4096 so that the 64,006 bytes of the deep document pass the size check and only
  // its nesting can refuse it.
  s.maxBodyBytes = 65536;
  {
    RemoteConfig client(s);
    defaults(client);
    EXPECT_TRUE(fetchNow(client)->isFaulted());
    // The message is checked too, because a fault alone could equally come from the size or the
    // parser.
    EXPECT_NE(client.info().lastError.find("nesting deeper than 64"), std::string::npos)
        << client.info().lastError;
    EXPECT_EQ(client.getValue("AdDelay").doubleValue(), 60);
  }
  s.url = server.url("/sixty-four");
  RemoteConfig client(s);
  // Exactly 64 levels is still accepted, which pins the limit from the other side.
  EXPECT_FALSE(fetchNow(client)->isFaulted()) << client.info().lastError;
  EXPECT_TRUE(client.activate());

  // The saved copy is read with the same bound.
  std::ofstream(dir.path() / "remote-config.json")
      << "{\"fetchTime\":1,\"values\":" << nested(32000) << "}";
  // Has to exist before the client does, since the saved file is read and the complaint logged
  // during construction.
  platform::LogCapture log;
  RemoteConfig again(settings(""));
  defaults(again);
  EXPECT_EQ(again.getValue("AdDelay").doubleValue(), 60);
  EXPECT_TRUE(log.contains("is not a saved set of values"));
}

namespace {

// Serves `path` one byte every `gap` until `stop` is set: a server too slow to finish
// but never silent long enough for a read time-out.
void trickle(httplib::Server& server, const std::string& path, std::atomic<bool>& stop,
             std::atomic<bool>& started, std::chrono::milliseconds gap) {
  // The flags are taken by reference because the test changes and reads them during a request, so
  // they must outlive it. The gap is copied, as the parameter is gone by the time a request
  // arrives.
  server.Get(path, [&stop, &started, gap](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/json", [&stop, &started, gap](
                                                             size_t, httplib::DataSink& sink) {
      started = true;
      // Returning false ends the response and frees the server's thread; until then the provider
      // is called again after each byte.
      if (stop) return false;
      std::this_thread::sleep_for(gap);
      // A blank is legal JSON whitespace, so the body never turns invalid; it just never becomes a
      // document.
      return sink.write(" ", 1);
    });
  });
}

}  // namespace

TEST_F(RemoteConfigServerTest, TheWholeFetchHasADeadline) {
  std::atomic<bool> stop{false}, started{false};
  trickle(server.server(), "/trickle", stop, started, 20ms);
  RemoteConfig::Settings s = settings(server.url("/trickle"));
  // A byte arrives every 20 ms, so a read time-out of 1000 ms never fires and only the 300 ms
  // deadline can end this fetch.
  s.readTimeout = 1000ms;
  s.fetchDeadline = 300ms;
  RemoteConfig client(s);
  defaults(client);
  platform::LogCapture log;
  EXPECT_TRUE(fetchNow(client)->isFaulted());
  // Lets the handler finish, so that the server can shut down when the test ends.
  stop = true;
  EXPECT_EQ(client.info().lastFetchFailureReason, FetchFailureReason::Error);
  EXPECT_NE(client.info().lastError.find("deadline of 300 ms"), std::string::npos)
      << client.info().lastError;
  EXPECT_TRUE(log.contains("the fetch failed: the fetch took longer than its deadline"))
      << "the real reason reaches the log";
  EXPECT_EQ(client.getValue("AdDelay").doubleValue(), 60);
}

TEST_F(RemoteConfigServerTest, DestroyingTheClientCancelsAFetchUnderWayWithoutWaiting) {
  std::atomic<bool> stop{false}, started{false};
  trickle(server.server(), "/trickle", stop, started, 20ms);
  RemoteConfig::Settings s = settings(server.url("/trickle"));
  // Both limits are a minute, far beyond the test's own 10 s wait, so a quick end can come only
  // from cancelling.
  s.readTimeout = 60000ms;
  s.fetchDeadline = 60000ms;
  auto client = std::make_unique<RemoteConfig>(s);
  auto task = client->fetch(0s);
  std::atomic<bool> canceledSeen{false};
  task->continueWith([&](const FetchTask& t) { canceledSeen = t.isCanceled(); });
  // Waits up to a second for the first byte to be asked for, so the client is destroyed in the
  // middle of a transfer and not before it began.
  for (int i = 0; i < 500 && !started; ++i) std::this_thread::sleep_for(2ms);
  ASSERT_TRUE(started.load()) << "the server never saw the request";
  // Destroyed on a helper thread so that a destructor that waits shows as a failure
  // instead of holding the test for the whole minute.
  auto destroyed = std::async(std::launch::async, [&] { client.reset(); });
  const bool quick = destroyed.wait_for(10s) == std::future_status::ready;
  // Set before the assertion: the future from std::async waits in its destructor, so if the client
  // were stuck, a failing test would hang too unless the server let go first.
  stop = true;
  ASSERT_TRUE(quick) << "destroying the client waited for the fetch";
  EXPECT_TRUE(task->isDone());
  // Cancelled as well as done: code holding the task after the client is gone can tell this from
  // an ordinary failure.
  EXPECT_TRUE(task->isCanceled());
  EXPECT_TRUE(canceledSeen.load()) << "the continuation ran before the client was gone";
}
