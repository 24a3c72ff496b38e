// `carpark prefs ...`: a developer's window onto the preference store, to read, set and
// clear saved values from a shell without starting the game.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>
#include <string>
#include <vector>

#include "platform/storage/PreferenceStore.h"

namespace platform {

/// Runs one prefs subcommand on the store in `dataDir`. `args` are the words after
/// `carpark prefs` (global options such as --data-dir already removed):
///   list                               every KEY=VALUE, in key order
///   get KEY                            the value, 0 when absent
///   set [--int|--float] KEY VALUE      the kind follows VALUE ('.', 'e', inf, nan: float);
///                                      a key `knownKind` names keeps its kind, and a value
///                                      of another kind, inf or nan is refused with one
///                                      line; an empty KEY is refused
///   reset                              deletes every key
/// Floats print in the shortest form that reads back to the same float and kind. Returns the
/// exit status: 0 done, 1 the store could not be opened or written (a data folder that is a
/// file, a read-only save), 2 bad usage or value (message on err, quoted text cut to 60
/// characters with control bytes escaped).
/// The kind the game reads a key as, or nullopt for a key it does not know.
using KnownKeyKind = std::function<std::optional<PreferenceStore::Kind>(std::string_view key)>;
int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err, const KnownKeyKind& knownKind = {});

}  // namespace platform
