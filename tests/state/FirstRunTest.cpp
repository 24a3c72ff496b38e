#include "state/FirstRun.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "state/Developer.h"
#include "state/Keys.h"
#include "support/TempDir.h"

namespace carpark {
namespace {

using platform::PreferenceStore;
using Writes = std::vector<std::pair<std::string, int>>;

// Records every write so the tests can check what was written, and in which order.
class FirstRun : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = PreferenceStore::inMemory();
    store_->setWriteObserver([this](const PreferenceStore::Write& w) {
      EXPECT_EQ(w.kind, PreferenceStore::Kind::Int) << w.key;
      writes_.emplace_back(w.deletedAll ? "<all>" : std::string(w.key), w.intValue);
    });
  }
  std::unique_ptr<PreferenceStore> store_;
  Writes writes_;
};

// Written out by hand rather than through keys::, so a fault in the key builders shows.
Writes expectedFirstRun(int coins) {
  Writes w = {{"FirstRun", 3},  {"LevelNum", 1},  {"AmbientSound", 3}, {"Sea", 3},    {"Car0", 3},
              {"CarColor0", 0}, {"CarColor1", 3}, {"Coins", coins},    {"LevelXP", 1}};
  for (int c = 0; c <= 9; ++c) {
    const std::string n = std::to_string(c);
    w.push_back({n + "Ring0", 3});
    w.push_back({n + "Spoiler0", 3});
    w.push_back({n + "Mirror0", 3});
    w.push_back({n + "Roof0", 3});
  }
  return w;
}

TEST_F(FirstRun, WritesTheNewPlayersStateInOrderAndNothingElse) {
  EXPECT_TRUE(initialiseFirstRun(*store_, 1400));
  EXPECT_EQ(writes_, expectedFirstRun(1400));
  EXPECT_EQ(writes_.size(), 9u + 40u);
  EXPECT_EQ(store_->entries().size(), 49u);  // no key written twice
  EXPECT_EQ(writes_.back().first, "9Roof0");
}

TEST_F(FirstRun, RunsUntilTheMarkIsExactlyYes) {
  struct Case {
    std::optional<int> firstRun;  // nullopt: absent
    bool runs;
  };
  for (const Case c :
       {Case{std::nullopt, true}, Case{0, true}, Case{1, true}, Case{4, true}, Case{3, false}}) {
    store_->deleteAll();
    if (c.firstRun) store_->setInt(keys::kFirstRun, *c.firstRun);
    const int64_t before = store_->writeCount();
    EXPECT_EQ(initialiseFirstRun(*store_, 50), c.runs) << c.firstRun.value_or(-1);
    EXPECT_EQ(store_->writeCount() - before, c.runs ? 49 : 0);
  }
}

TEST_F(FirstRun, SecondRunWritesNothingAndKeepsProgress) {
  initialiseFirstRun(*store_);
  store_->setInt(keys::kCoins, 90);
  store_->setInt(keys::kLevelNum, 7);
  const int64_t before = store_->writeCount();
  EXPECT_FALSE(initialiseFirstRun(*store_));
  EXPECT_EQ(store_->writeCount(), before);
  EXPECT_EQ(store_->getInt(keys::kCoins), 90);
  EXPECT_EQ(store_->getInt(keys::kLevelNum), 7);
}

TEST_F(FirstRun, ProgressStoredBeforeTheMarkIsKept) {
  // A save that began straight in a level: a pass stored before the first-run values.
  store_->setInt(keys::kLevelNum, 2);
  store_->setInt(keys::kLevelXp, 4);
  store_->setInt(keys::kCoins, 3);
  store_->setInt(keys::star(0), 3);
  EXPECT_TRUE(initialiseFirstRun(*store_));
  EXPECT_EQ(store_->getInt(keys::kFirstRun), kYes);
  EXPECT_EQ(store_->getInt(keys::kLevelNum), 2);
  EXPECT_EQ(store_->getInt(keys::kLevelXp), 4);
  EXPECT_EQ(store_->getInt(keys::kCoins), 3);
  EXPECT_EQ(store_->getInt(keys::star(0)), 3);
  EXPECT_EQ(store_->getInt(keys::car(0)), kYes);  // what was missing is filled in
  EXPECT_EQ(store_->getInt(keys::mirror0(9)), kYes);
}

TEST_F(FirstRun, PersistsSoTheNextStartSkipsIt) {
  testsupport::TempDir dir;
  initialiseFirstRun(*PreferenceStore::open(dir.path()));
  auto reopened = PreferenceStore::open(dir.path());
  EXPECT_FALSE(initialiseFirstRun(*reopened));
  EXPECT_EQ(reopened->writeCount(), 0);
  EXPECT_EQ(reopened->getInt(keys::kCoins), kDefaultStartingScore);
}

TEST_F(FirstRun, DeveloperResetStartsTheGameOver) {
  initialiseFirstRun(*store_);
  store_->setInt(keys::kLevelNum, 12);
  store_->setInt(keys::star(4), 3);
  developerReset(*store_);
  EXPECT_TRUE(store_->entries().empty());
  EXPECT_TRUE(initialiseFirstRun(*store_));
  EXPECT_EQ(store_->getInt(keys::kLevelNum), 1);
  EXPECT_EQ(store_->getInt(keys::kCoins), 1400);
  EXPECT_FALSE(store_->hasKey(keys::star(4)));
}

// A save from before the bare roof came owned gets it on its next start; a new one already
// has it, and whatever a save holds under a roof key stays.
TEST_F(FirstRun, StockRoofsFillOnlyWhatIsMissing) {
  testsupport::TempDir dir;
  {
    auto old = PreferenceStore::open(dir.path());
    old->setInt(keys::kFirstRun, kYes);
    old->setInt(keys::ring(0, 0), kYes);
    old->setInt(keys::roof(4, 0), 0);  // a value of its own, kept
    old->setInt(keys::roof(6, 0), kYes);
    old->setInt(keys::roof(6, 2), kYes);
    EXPECT_EQ(fillStockRoofs(*old), 8);
  }
  auto reopened = PreferenceStore::open(dir.path());  // what reached the disk
  for (int c = 0; c < 10; ++c)
    EXPECT_EQ(reopened->getInt(keys::roof(c, 0)), c == 4 ? 0 : kYes) << c;
  EXPECT_EQ(reopened->getInt(keys::roof(6, 2)), kYes);
  EXPECT_EQ(fillStockRoofs(*reopened), 0);
  EXPECT_EQ(reopened->writeCount(), 0);

  initialiseFirstRun(*store_);
  const int64_t before = store_->writeCount();
  EXPECT_EQ(fillStockRoofs(*store_), 0);
  EXPECT_EQ(store_->writeCount(), before);
}

TEST_F(FirstRun, GarageFallbackGivesOnlyTheFirstCar) {
  EXPECT_TRUE(applyGarageFallback(*store_));
  EXPECT_EQ(writes_, (Writes{{"Car0", 3}, {"FirstRun", 3}}));
  EXPECT_FALSE(applyGarageFallback(*store_));
  EXPECT_EQ(writes_.size(), 2u);
  EXPECT_FALSE(initialiseFirstRun(*store_));  // the mark now stands for the whole set-up
}

}  // namespace
}  // namespace carpark
