// Checking scene data without running it (`carpark --check`): every scene and template
// is read against the registry and each fault is reported with its file and JSON path.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/data/Diagnostic.h"

namespace platform {

class Registry;

struct CheckReport {
  /// Sorted by file and path; a fault in a template that several scenes include is
  /// reported once.
  std::vector<Diagnostic> diagnostics;
  /// Faults found beyond the per-file limit, counted but not kept.
  size_t more = 0;
  /// Files read.
  size_t files = 0;

  bool ok() const { return diagnostics.empty() && more == 0; }
};

/// Checks the scene data under each of `paths`: an assets folder (its scenes/ with the
/// build list and its templates/), a folder of JSON files, or one file. A file under a
/// "scenes" or "templates" folder takes the folder above as its assets folder (where its
/// templates are found); other files use `assetsDir`. With no paths, checks `assetsDir`.
/// Asset names are checked against registry.assets() when it is set.
CheckReport checkSceneData(const Registry& registry,
                           const std::vector<std::filesystem::path>& paths,
                           const std::filesystem::path& assetsDir);

/// The check command: prints each fault as "FILE: PATH: message" and a last line with the
/// counts to `out`. Returns 0 when nothing was found, 1 otherwise.
int runCheckCommand(const Registry& registry, const std::vector<std::filesystem::path>& paths,
                    const std::filesystem::path& assetsDir, std::ostream& out);

}  // namespace platform
