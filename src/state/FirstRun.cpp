#include "state/FirstRun.h"

#include <string>
#include <vector>

#include "state/Keys.h"

namespace carpark {

namespace {

bool firstRunDone(const platform::PreferenceStore& store) {
  return store.getInt(keys::kFirstRun) == kYes;
}

}  // namespace

bool initialiseFirstRun(platform::PreferenceStore& store, int startingScore) {
  if (firstRunDone(store)) return false;
  // One transaction: a crash part-way would otherwise leave "FirstRun" marked done with the
  // coins, levels or cars still missing, and the set-up would never run again.
  store.writeAtomically([&] {
    store.setInt(keys::kFirstRun, kYes);
    // Progress stored before the mark (a save that began straight in a level) is kept:
    // the new player's values only fill what is missing.
    const auto start = [&store](std::string_view key, int value) {
      if (!store.hasKey(key)) store.setInt(key, value);
    };
    start(keys::kLevelNum, 1);
    start(keys::kAmbientSound, kYes);
    start(keys::kSea, kYes);
    start(keys::car(0), kYes);
    start(keys::carColor(0), 0);
    start(keys::carColor(1), kYes);
    start(keys::kCoins, startingScore);
    start(keys::kLevelXp, 1);
    for (int c = 0; c < kCarCount; ++c) {
      start(keys::ring(c, 0), kYes);
      start(keys::spoiler(c, 0), kYes);
      start(keys::mirror0(c), kYes);
      start(keys::roof(c, 0), kYes);
    }
  });
  return true;
}

int fillStockRoofs(platform::PreferenceStore& store) {
  // A save from before the bare roof came owned: without the key its free tile stands locked.
  std::vector<std::string> missing;
  for (int c = 0; c < kCarCount; ++c)
    if (!store.hasKey(keys::roof(c, 0))) missing.push_back(keys::roof(c, 0));
  if (missing.empty()) return 0;
  store.writeAtomically([&] {
    for (const std::string& key : missing) store.setInt(key, kYes);
  });
  return static_cast<int>(missing.size());
}

bool applyGarageFallback(platform::PreferenceStore& store) {
  if (firstRunDone(store)) return false;
  // The car before the mark: if the game stops in between, the next start repeats both.
  store.setInt(keys::car(0), kYes);
  store.setInt(keys::kFirstRun, kYes);
  return true;
}

}  // namespace carpark
