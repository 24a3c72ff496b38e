// The preference store: the game's persistent int and float values by string key.
// Every write is committed and durable when the call returns (SQLite, WAL, synchronous
// FULL, one transaction per write). A read of an absent key yields 0.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PreferenceStore {
 public:
  /// Opens (or creates) the store file `dir`/prefs.sqlite3, creating `dir` when missing.
  /// A damaged or unreadable file is moved aside to prefs.sqlite3.damaged-YYYYMMDD-HHMMSS
  /// with a log line, and a fresh store starts. Never throws for a bad file; throws
  /// std::runtime_error only when no store can be made at all (for example `dir` cannot
  /// be created).
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& dir);
  /// A store kept in memory only (for tools and tests that must not touch disk).
  static std::unique_ptr<PreferenceStore> inMemory();
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// 0 when absent; a float stored under the key reads truncated toward zero.
  int32_t getInt(std::string_view key) const;
  /// 0 when absent; an int stored under the key reads as its value.
  float getFloat(std::string_view key) const;
  void setInt(std::string_view key, int32_t value);
  void setFloat(std::string_view key, float value);
  bool hasKey(std::string_view key) const;
  /// Removes every key in one transaction.
  void deleteAll();

  enum class Kind { Int, Float };
  struct Entry {
    std::string key;
    Kind kind;
    int32_t intValue;
    float floatValue;
  };
  /// Every key in key order. Developer tools only: the game itself never enumerates.
  std::vector<Entry> entries() const;
  /// Number of writes (set and deleteAll) since opening; lets tests see "writes nothing".
  int64_t writeCount() const;
  /// The file backing the store; empty for an in-memory store.
  const std::filesystem::path& file() const;

 private:
  struct Impl;
  explicit PreferenceStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// $XDG_DATA_HOME/carpark (or ~/.local/share/carpark when XDG_DATA_HOME is unset).
std::filesystem::path defaultDataDir();

}  // namespace platform
