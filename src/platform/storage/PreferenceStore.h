// The preference store: the game's persistent int and float values by string key.
// Every write is committed and durable when the call returns (SQLite, WAL, synchronous
// FULL, one transaction per write). A read of an absent key yields 0.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PreferenceStore {
 public:
  /// Opens (or creates) the store file `dir`/prefs.sqlite3, creating `dir` when missing.
  /// A damaged file (SQLite finds it is no database or corrupt, or it is not a store of
  /// ours) is moved aside to prefs.sqlite3.damaged-YYYYMMDD-HHMMSS with a log line, and a
  /// fresh store starts. A sound file that cannot be written (its mode, its folder's, or a
  /// read-only medium) is read into memory and left exactly as it is: the game plays with
  /// its values, one log line says progress will not be saved, and writes last only for
  /// this run (readOnly() is true). Throws std::runtime_error when no store can be made at
  /// all (for example `dir` cannot be created, or the file cannot be read).
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& dir);
  /// A store kept in memory only (for tools and tests that must not touch disk).
  static std::unique_ptr<PreferenceStore> inMemory();
  /// open(), but when no store can be made on disk it logs an error and returns an
  /// in-memory store, so the game still starts (progress of that run is not kept).
  static std::unique_ptr<PreferenceStore> openOrInMemory(const std::filesystem::path& dir);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// 0 when absent; a float stored under the key reads truncated toward zero, clamped to
  /// the int32 range, NaN as 0.
  int32_t getInt(std::string_view key) const;
  /// 0 when absent; an int stored under the key reads as its value (nearest float).
  float getFloat(std::string_view key) const;
  void setInt(std::string_view key, int32_t value);
  void setFloat(std::string_view key, float value);
  bool hasKey(std::string_view key) const;
  /// Removes every key in one transaction.
  void deleteAll();
  /// Runs `writes` (calls of set*) as one transaction: after a crash either all of them or
  /// none are on disk. Each write still goes to the store in order; the commit is durable
  /// when this returns. Nested calls join the outer transaction.
  void writeAtomically(const std::function<void()>& writes);

  /// The writes made while it lives, as one transaction committed (durably) when it ends,
  /// or rolled back when it ends by an exception: after a crash either all of them or none
  /// are on disk. Reads inside see the writes made so far. Nested ones join the outermost.
  /// For one game event that writes several keys (a pass, a purchase) from code that
  /// returns early in places.
  class Transaction {
   public:
    explicit Transaction(PreferenceStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    PreferenceStore& store_;
    int uncaught_;
  };

  /// True when the file could not be written at open: writes are kept in memory only.
  bool readOnly() const;

  enum class Kind { Int, Float };
  struct Entry {
    std::string key;
    Kind kind;
    int32_t intValue;
    float floatValue;
  };
  /// Every key in key order. Developer tools only: the game itself never enumerates.
  std::vector<Entry> entries() const;
  /// The entry under `key` with its stored kind, or nullopt when absent. Developer tools only.
  std::optional<Entry> find(std::string_view key) const;
  /// Number of writes (set and deleteAll) since opening; lets tests see "writes nothing".
  int64_t writeCount() const;
  /// The file backing the store; empty for an in-memory store.
  const std::filesystem::path& file() const;

  /// One write as the store saw it; `deletedAll` marks a deleteAll (key empty then).
  struct Write {
    std::string_view key;
    Kind kind;
    int32_t intValue;
    float floatValue;
    bool deletedAll;
  };
  using WriteObserver = std::function<void(const Write&)>;
  /// Called after every write, outside the store's lock; an empty function removes it.
  /// For tests and developer overlays that need to see the order of writes.
  void setWriteObserver(WriteObserver observer);

 private:
  struct Impl;
  explicit PreferenceStore(std::unique_ptr<Impl> impl);
  /// Moves the damaged `file` aside (logging `why`) and starts a fresh store in its place.
  static std::unique_ptr<PreferenceStore> openAfterDamage(const std::filesystem::path& file,
                                                          const std::string& why);
  std::unique_ptr<Impl> impl_;
};

/// $XDG_DATA_HOME/carpark (or ~/.local/share/carpark when XDG_DATA_HOME is unset).
std::filesystem::path defaultDataDir();

}  // namespace platform
