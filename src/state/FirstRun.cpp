#include "state/FirstRun.h"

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
    }
  });
  return true;
}

bool applyGarageFallback(platform::PreferenceStore& store) {
  if (firstRunDone(store)) return false;
  // The car before the mark: if the game stops in between, the next start repeats both.
  store.setInt(keys::car(0), kYes);
  store.setInt(keys::kFirstRun, kYes);
  return true;
}

}  // namespace carpark
