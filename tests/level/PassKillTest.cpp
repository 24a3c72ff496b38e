// A pass killed part-way (kill -9 of a process scoring level 0 over and over on a store on
// disk) leaves the save holding whole passes only: every counter, the coins, the XP, the
// star, the best time and the unlock agree on how many passes there were.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "LevelFixture.h"
#include "state/Keys.h"
#include "support/TempDir.h"

using namespace leveltest;
namespace keys = carpark::keys;

namespace {

// What is wrong with the save at `dir` when it does not hold a whole number of passes of
// level 0 with no collisions (3 coins and 3 XP each); empty when it does.
std::string partialPass(const std::filesystem::path& dir, int& passes) {
  auto store = platform::PreferenceStore::open(dir);
  passes = store->getInt(keys::kTotalPassed);
  std::string out;
  auto expect = [&](bool ok, const std::string& what) {
    if (!ok) out += what + "; ";
  };
  expect(store->getInt(keys::kCoins) == 3 * passes, "Coins " + std::to_string(store->getInt(keys::kCoins)));
  expect(store->getInt(keys::kLevelXp) == 3 * passes, "LevelXP " + std::to_string(store->getInt(keys::kLevelXp)));
  const bool any = passes > 0;
  expect(store->hasKey(keys::star(0)) == any, "Star0");
  expect(store->hasKey(keys::seconds(0)) == any, "Seconds0");
  expect(store->hasKey(keys::minutes(0)) == any, "Minutes0");
  expect((store->getInt(keys::kLevelNum) >= 1) == any, "LevelNum");
  expect(store->getInt(keys::kPassedLevels) == (any ? 1 : 0), "PassedLevels");
  return out + (out.empty() ? "" : "after " + std::to_string(passes) + " passes");
}

}  // namespace

TEST_F(LevelTest, AKillAtAnyPointOfAPassLeavesAllOfItOrNone) {
  testsupport::TempDir dir;
  std::mt19937 random(20261225);
  int passes = 0;
  for (int round = 0; round < 24; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      store_ = &engine().provide(platform::PreferenceStore::open(dir.path()));
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      bool told = false;
      while (std::chrono::steady_clock::now() < until) {
        LevelRig rig = loadLevel({.panels = false});
        setParked(*rig.manager, true);
        // The check starts this frame and scores 4 s later: run up to just before it, so
        // most of the time the child spends between two kills is the pass itself.
        seconds(3.99);
        if (!told) {
          told = write(ready[1], "r", 1) == 1;
        }
        seconds(0.05);
        if (rig.manager->outcome() != carpark::ParkingManager::Outcome::Scored) _exit(3);
      }
      _exit(0);
    }
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the child never reached its first pass";
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself (status " << status << ")";
    const std::string fault = partialPass(dir.path(), passes);
    ASSERT_EQ(fault, "") << "kill " << round;
  }
  EXPECT_GT(passes, 0) << "no pass was ever recorded: the kills came too early to mean much";
}
