/*
 * Reads scene and template data into blueprints, from files or from text. Each reading function
 * makes a Blueprint, puts a BlueprintReader on it, registers the name used in messages, parses the
 * JSON and passes the document on to be read as a scene or a template. They return a blueprint
 * even when reading fails, so callers must ask ok() before building from it. DocumentCache shares
 * parsed documents between reads and threads.
 */
#include "platform/data/Blueprint.h"

#include <nlohmann/json.hpp>

#include "platform/data/BlueprintInternals.h"
#include "platform/data/BlueprintReader.h"
#include "platform/data/JsonText.h"
#include "platform/data/ScenePaths.h"

namespace platform {

using nlohmann::json;

// Only appends, so an index handed out earlier stays valid; Source::file relies on that.
int Blueprint::Impl::fileIndex(const std::string& display) {
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i] == display) return static_cast<int>(i);
  files.push_back(display);
  return static_cast<int>(files.size() - 1);
}

Blueprint::Blueprint() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the public header only
// declares it.
Blueprint::~Blueprint() = default;

bool Blueprint::ok() const {
  // Both are checked because faults past the limit are only counted; with a limit of 0 the list
  // would stay empty.
  return impl_->diagnostics.empty() && impl_->moreDiagnostics == 0;
}
const std::vector<Diagnostic>& Blueprint::diagnostics() const {
  return impl_->diagnostics;
}
size_t Blueprint::uncountedDiagnostics() const {
  return impl_->moreDiagnostics;
}
size_t Blueprint::objectCount() const {
  return impl_->nodes.size();
}

std::string Blueprint::errorSummary() const {
  if (impl_->diagnostics.empty()) return {};
  std::string s = impl_->diagnostics.front().text();
  // The first fault is already in the text, so 500 kept and 20 counted give 499 + 20 = 519 more.
  size_t more = impl_->diagnostics.size() - 1 + impl_->moreDiagnostics;
  if (more) s += " (and " + std::to_string(more) + " more errors)";
  return s;
}

std::shared_ptr<const json> DocumentCache::load(const std::filesystem::path& file,
                                                std::string& error) {
  {
    std::lock_guard lock(mutex_);
    // A failed read is a hit too: the caller gets the stored message and the file is not parsed
    // again.
    if (auto it = entries_.find(file); it != entries_.end()) {
      error = it->second.error;
      return it->second.doc;
    }
  }
  // Parse outside the lock: two threads may both read a file the first time; the results are the
  // same.
  Entry e;
  e.doc = BlueprintReader::parseFile(file, e.error);
  std::lock_guard lock(mutex_);
  // When another thread stored the file first, emplace leaves that entry in place, so both callers
  // share its document and the one parsed here is dropped.
  auto [it, inserted] = entries_.emplace(file, std::move(e));
  error = it->second.error;
  return it->second.doc;
}

std::string displayPath(const std::filesystem::path& file, const std::filesystem::path& assetsDir) {
  if (assetsDir.empty()) return file.generic_string();
  std::filesystem::path base = assetsDir.lexically_normal();
  // A folder given as "game/assets/" ends in an empty file name; dropping it lets filename() yield
  // "assets" below.
  if (base.filename().empty()) base = base.parent_path();
  std::filesystem::path rel = file.lexically_normal().lexically_relative(base);
  // An empty result means no relative path exists, as between an absolute and a relative one; a
  // leading ".." means the file lies outside the folder.
  if (rel.empty() || *rel.begin() == "..") return file.generic_string();
  return (base.filename() / rel).generic_string();
}

std::unique_ptr<Blueprint> readSceneFile(const ReadOptions& options,
                                         const std::filesystem::path& file) {
  auto bp = std::make_unique<Blueprint>();
  BlueprintReader r(options, *bp);
  const int f = r.bp.fileIndex(displayPath(file, options.assetsDir));
  std::string err;
  if (const json* doc = r.keep(BlueprintReader::parseFile(file, err), f, err)) r.readScene(*doc, f);
  return bp;
}

std::unique_ptr<Blueprint> readTemplate(const ReadOptions& options, std::string_view path) {
  path = blueprint::withoutTemplatePrefix(path);
  auto bp = std::make_unique<Blueprint>();
  BlueprintReader r(options, *bp);
  // A bad path names no file, so its fault is reported under the name as given.
  const auto file = r.templateFile(path);
  const int f = r.bp.fileIndex(blueprint::validTemplatePath(path)
                                   ? displayPath(file, options.assetsDir)
                                   : std::string(blueprint::kTemplatePrefix) + std::string(path));
  // Checked before loading, so a path with a fault never gets as far as opening a file.
  if (std::string fault = r.templateFault(path); !fault.empty()) {
    r.error(f, "", std::move(fault));
    return bp;
  }
  std::string err;
  if (const json* doc = r.keep(r.loadDoc(file, err), f, err))
    r.readTemplateDoc(*doc, f, std::string(path));
  return bp;
}

std::unique_ptr<Blueprint> readTemplateFile(const ReadOptions& options,
                                            const std::filesystem::path& file) {
  auto bp = std::make_unique<Blueprint>();
  BlueprintReader r(options, *bp);
  const int f = r.bp.fileIndex(displayPath(file, options.assetsDir));
  std::string err;
  const json* doc = r.keep(BlueprintReader::parseFile(file, err), f, err);
  if (!doc) return bp;
  // The template's own name (for spotting a template that includes itself).
  std::filesystem::path rel = file.lexically_normal().lexically_relative(
      (options.assetsDir / "templates").lexically_normal());
  // templates/cars/Car0.json gives "cars/Car0", the form in which templates are included. A file
  // outside the templates folder has only its stem, "Car0".
  std::string name = rel.empty() || *rel.begin() == ".." ? file.stem().string()
                                                         : rel.replace_extension().generic_string();
  r.readTemplateDoc(*doc, f, name);
  return bp;
}

std::unique_ptr<Blueprint> readText(const ReadOptions& options, std::string_view text,
                                    std::string name) {
  auto bp = std::make_unique<Blueprint>();
  BlueprintReader r(options, *bp);
  const int f = r.bp.fileIndex(name);
  auto parsed = std::make_shared<json>();
  std::string err;
  // A null pointer stands for text that did not parse, so a half-filled value is never read.
  if (!parseJson(text, *parsed, err)) parsed.reset();
  const json* doc = r.keep(std::move(parsed), f, err);
  if (!doc) return bp;
  if (doc->is_object() && doc->contains("objects"))
    r.readScene(*doc, f);
  else
    r.readTemplateDoc(*doc, f, name);
  return bp;
}

}  // namespace platform
