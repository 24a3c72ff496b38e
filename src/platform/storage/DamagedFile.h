// Moving a damaged store file out of the way so a fresh one can start while the player's
// old bytes are kept for recovery by hand.
#pragma once

#include <ctime>
#include <filesystem>

namespace platform {

/// Where `file` goes when it is set aside at local time `when`:
/// <file>.damaged-YYYYMMDD-HHMMSS, with -1, -2, ... appended when that name (or its -wal or
/// -shm companion) is taken already.
std::filesystem::path damagedPathFor(const std::filesystem::path& file, const std::tm& when);

/// Renames `file` and its -wal/-shm companions to damagedPathFor(file, now). The companions
/// keep their suffixes so the set-aside database still opens with its journal. A companion
/// that cannot be moved is deleted, because a stale journal must never be replayed onto the
/// fresh store. Returns the new path of `file`; throws std::runtime_error when `file` cannot
/// be moved.
std::filesystem::path moveDamagedAside(const std::filesystem::path& file);

}  // namespace platform
