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
    store.setInt(keys::kLevelNum, 1);
    store.setInt(keys::kAmbientSound, kYes);
    store.setInt(keys::kSea, kYes);
    store.setInt(keys::car(0), kYes);
    store.setInt(keys::carColor(0), 0);
    store.setInt(keys::carColor(1), kYes);
    store.setInt(keys::kCoins, startingScore);
    store.setInt(keys::kLevelXp, 1);
    for (int c = 0; c < kCarCount; ++c) {
      store.setInt(keys::ring(c, 0), kYes);
      store.setInt(keys::spoiler(c, 0), kYes);
      store.setInt(keys::mirror0(c), kYes);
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
