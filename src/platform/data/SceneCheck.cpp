/*
 * Walks the given paths, reads the JSON files they lead to as scenes, templates or build lists,
 * and gathers the faults into one report. Checker::path expands folders and reports missing paths;
 * a single file goes to kindOf, which picks its reader and assets folder, and then to file, which
 * skips anything already read. Faults collect in one sorted set that is copied into the report at
 * the end, while the file and overflow counts grow as reading goes on.
 */
#include "platform/data/SceneCheck.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <system_error>

#include "platform/data/Blueprint.h"
#include "platform/data/JsonText.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneData.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Guess marks a file under neither a scenes nor a templates folder; its content then decides how
// it is read.
enum class FileKind { Scene, Template, BuildList, Guess };

// State of one run, shared by all its paths. This is an aggregate that checkSceneData fills by
// position, so a member added or moved here must be matched there.
struct Checker {
  const Registry& registry;
  std::set<Diagnostic> found;
  std::set<fs::path> seen;
  CheckReport report;
  // Templates that many scenes include are parsed once.
  std::unique_ptr<DocumentCache> cache = std::make_unique<DocumentCache>();

  ReadOptions options(const fs::path& assetsDir) const {
    ReadOptions o;
    o.registry = &registry;
    o.cache = cache.get();
    o.assetsDir = assetsDir;
    o.checkAssets = registry.assets() != nullptr;
    return o;
  }

  void take(const Blueprint& bp) {
    for (const Diagnostic& d : bp.diagnostics()) found.insert(d);
    // Overflow faults come only as a number, so they are summed per blueprint and not merged as
    // the set merges equal ones.
    report.more += bp.uncountedDiagnostics();
  }

  void buildList(const fs::path& file, const fs::path& assetsDir) {
    const std::string shown = displayPath(file, assetsDir);
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> faults;
    readBuildList(file, names, faults);
    for (auto& [path, message] : faults) found.insert({shown, path, message});
    // Name each scene that has no file; the path is the entry's own.
    nlohmann::json doc;
    std::string error;
    // The names from readBuildList leave out bad entries and so lose their positions; the list is
    // read again to report by index. For ["Menu", 5, "Gone"] the names are Menu and Gone, yet Gone
    // is entry 2. A failed read returns quietly because readBuildList has already recorded that
    // fault.
    if (!readJsonFile(file, doc, error)) return;
    const nlohmann::json* list = doc.is_object() && doc.contains("scenes") ? &doc["scenes"] : &doc;
    const std::string at = list == &doc ? "" : "/scenes";
    if (!list->is_array()) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const nlohmann::json& n = (*list)[i];
      std::error_code ec;
      // These entries already have a fault from readBuildList.
      if (!n.is_string() || n.get_ref<const std::string&>().empty()) continue;
      const std::string& name = n.get_ref<const std::string&>();
      if (!isSceneName(name))
        found.insert({shown, at + pointerStep(i), "'" + name + "' is not a plain scene name"});
      else if (!fs::is_regular_file(file.parent_path() / (name + ".json"), ec))
        found.insert({shown, at + pointerStep(i), "no scene file for '" + name + "'"});
    }
  }

  void file(const fs::path& file, FileKind kind, const fs::path& assetsDir) {
    // Normalising is done on the text of the path, so scenes/./Menu.json and scenes/Menu.json are
    // read and counted once.
    if (!seen.insert(file.lexically_normal()).second) return;
    ++report.files;
    const ReadOptions o = options(assetsDir);
    switch (kind) {
      case FileKind::BuildList:
        buildList(file, assetsDir);
        break;
      case FileKind::Scene:
        take(*readSceneFile(o, file));
        break;
      case FileKind::Template:
        take(*readTemplateFile(o, file));
        break;
      case FileKind::Guess: {
        // Outside an assets folder: a scene file is the one with "objects".
        nlohmann::json doc;
        std::string error;
        // The parse error is dropped here: a file that does not parse goes to the template reader,
        // and what gets reported is that blueprint's diagnostics.
        if (readJsonFile(file, doc, error) && doc.is_object() && doc.contains("objects"))
          take(*readSceneFile(o, file));
        else
          take(*readTemplateFile(o, file));
        break;
      }
    }
  }

  static std::vector<fs::path> jsonFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // A missing folder sets ec and yields an empty list, which lets assetsFolder handle a folder
    // that has only scenes or only templates.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && it->path().extension() == ".json") out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
  }

  void assetsFolder(const fs::path& dir) {
    for (const fs::path& f : jsonFiles(dir / "scenes"))
      file(f, f.filename() == "build.json" ? FileKind::BuildList : FileKind::Scene, dir);
    for (const fs::path& f : jsonFiles(dir / "templates")) file(f, FileKind::Template, dir);
  }

  // The kind of a file from the folder it sits in, and the assets folder above that.
  static FileKind kindOf(const fs::path& f, const fs::path& fallbackAssets, fs::path& assetsDir) {
    const fs::path abs = fs::absolute(f).lexically_normal();
    // The nearest matching folder wins. For /g/assets/templates/cars/Car0.json the walk passes
    // cars, stops at templates and gives /g/assets. The root test is needed because the parent of
    // a root is the root itself, which would loop forever.
    for (fs::path p = abs.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
      if (p.filename() == "scenes") {
        assetsDir = p.parent_path();
        return abs.filename() == "build.json" && abs.parent_path() == p ? FileKind::BuildList
                                                                        : FileKind::Scene;
      }
      if (p.filename() == "templates") {
        assetsDir = p.parent_path();
        return FileKind::Template;
      }
    }
    assetsDir = fallbackAssets;
    return FileKind::Guess;
  }

  void path(const fs::path& p, const fs::path& fallbackAssets) {
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      if (fs::is_directory(p / "scenes", ec) || fs::is_directory(p / "templates", ec)) {
        assetsFolder(p);
        return;
      }
      // jsonFiles already descends into subfolders and returns regular files, so this recursion
      // goes one level deep, and each file finds its own assets folder.
      for (const fs::path& f : jsonFiles(p)) path(f, fallbackAssets);
      return;
    }
    if (!fs::exists(p, ec)) {
      found.insert({p.generic_string(), "", "no such file or folder"});
      return;
    }
    fs::path assetsDir;
    const FileKind kind = kindOf(p, fallbackAssets, assetsDir);
    file(p, kind, assetsDir);
  }
};

}  // namespace

CheckReport checkSceneData(const Registry& registry, const std::vector<fs::path>& paths,
                           const fs::path& assetsDir) {
  Checker c{registry, {}, {}, {}, std::make_unique<DocumentCache>()};
  if (paths.empty())
    c.path(assetsDir, assetsDir);
  else
    for (const fs::path& p : paths) c.path(p, assetsDir);
  c.report.diagnostics.assign(c.found.begin(), c.found.end());
  // The move is explicit because returning a member of a local would otherwise copy it.
  return std::move(c.report);
}

int runCheckCommand(const Registry& registry, const std::vector<fs::path>& paths,
                    const fs::path& assetsDir, std::ostream& out) {
  const CheckReport r = checkSceneData(registry, paths, assetsDir);
  for (const Diagnostic& d : r.diagnostics) out << d.text() << "\n";
  // Three printed faults with more = 2 over four files end in "checked 4 files: 5 faults (2 not
  // shown)".
  const size_t faults = r.diagnostics.size() + r.more;
  out << "checked " << r.files << (r.files == 1 ? " file: " : " files: ");
  if (faults == 0)
    out << "no faults\n";
  else
    out << faults << (faults == 1 ? " fault" : " faults")
        << (r.more ? " (" + std::to_string(r.more) + " not shown)" : std::string()) << "\n";
  return r.ok() ? 0 : 1;
}

}  // namespace platform
