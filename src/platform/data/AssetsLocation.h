// Where the game's assets folder is. An installed game keeps them in share/carpark beside
// its bin folder; a build run from the source tree uses the tree's assets. A folder named
// on the command line or in CARPARK_ASSETS wins over both.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// True when `dir` looks like an assets folder (it holds scenes/build.json).
bool isAssetsDir(const std::filesystem::path& dir);

/// The assets folder to use: `explicitDir` when not empty, else $CARPARK_ASSETS when set,
/// else share/carpark next to the running executable's bin folder when it holds assets,
/// else the source tree's folder the build was made from. Never empty.
std::filesystem::path locateAssetsDir(const std::filesystem::path& explicitDir = {});

/// The process-wide assets folder every loader falls back to (fonts, default files);
/// starts as locateAssetsDir() and is replaced by setAssetsDir.
std::filesystem::path assetsDir();
void setAssetsDir(std::filesystem::path dir);

/// The folder of the running executable, or empty when it cannot be read.
std::filesystem::path executableDir();

}  // namespace platform
