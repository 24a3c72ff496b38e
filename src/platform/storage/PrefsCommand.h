// `carpark prefs ...`: a developer's window onto the preference store, to read, set and
// clear saved values from a shell without starting the game.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace platform {

/// Runs one prefs subcommand on the store in `dataDir`. `args` are the words after
/// `carpark prefs` (global options such as --data-dir already removed):
///   list                               every KEY=VALUE, in key order
///   get KEY                            the value, 0 when absent
///   set [--int|--float] KEY VALUE      the kind follows VALUE ('.', 'e', inf, nan: float)
///   reset                              deletes every key
/// Floats print in the shortest form that reads back to the same float and kind. Returns the
/// exit status: 0 done, 1 the store could not be opened, 2 bad usage or value (message on err).
int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err);

}  // namespace platform
