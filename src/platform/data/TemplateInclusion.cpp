/*
 * Builds the object tree of a template and merges it into the object that includes it. An
 * inclusion checks the name, loads the JSON document, builds its root in a new scope, then applies
 * the including object's own keys and last its overrides. templateStack holds the names of the
 * templates being built, which is how cycles and depth are caught. A failed template is reported
 * and gives null, while a bad override is reported and skipped so the rest still apply.
 */
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/data/BlueprintReader.h"
#include "platform/data/DataMessages.h"
#include "platform/data/JsonText.h"
#include "platform/data/ScenePaths.h"

namespace platform {

using namespace blueprint;

// An empty result means the template can be used. The name is checked before a file path is built
// from it, and the error_code overload turns file system errors into "unknown template" instead of
// an exception.
std::string BlueprintReader::templateFault(std::string_view name) const {
  if (!validTemplatePath(name)) return "bad template path " + inQuotes(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(templateFile(name), ec))
    return "unknown template " + inQuotes(name);
  return {};
}

ObjNode* BlueprintReader::buildInclude(const json& j, int file, const std::string& path,
                                       const Scope* outer, ObjNode* parent) {
  // The const operator[] of nlohmann::json does not add a missing key, so callers must know that
  // "template" is present.
  const json& t = j["template"];
  const std::string tp = path + "/template";
  if (!t.is_string()) {
    error(file, tp, "expected a template path like \"cars/Car0\"" + got(t));
    return nullptr;
  }
  const std::string_view name = withoutTemplatePrefix(t.get_ref<const std::string&>());
  ObjNode* root = buildTemplate(name, file, tp, outer, parent, path);
  if (!root) return nullptr;
  // Own keys first, so overrides can reach the children this inclusion adds.
  readObjectKeys(j, *root, file, path, outer, /*children=*/true, {"template", "overrides"});
  // Overrides are read with the outer scope and the including file, since that is where their text
  // stands.
  if (auto o = j.find("overrides"); o != j.end())
    readOverrides(*o, *root, name, file, path + "/overrides", outer);
  return root;
}

ObjNode* BlueprintReader::buildTemplate(std::string_view name, int file, const std::string& path,
                                        const Scope* outer, ObjNode* parent,
                                        const std::string& includePath) {
  // A bad name is reported as such before the nesting checks, a missing file after them.
  if (!validTemplatePath(name)) {
    error(file, path, templateFault(name));
    return nullptr;
  }
  // The stack holds just the current chain of inclusions, so using one template twice side by side
  // is no cycle.
  for (const std::string& s : templateStack)
    if (s == name) {
      error(file, path, "template " + inQuotes(name) + " includes itself");
      return nullptr;
    }
  // With a limit of 2, a third template is refused while two are still being built.
  if (static_cast<int>(templateStack.size()) >= opt.maxTemplateDepth) {
    error(file, path,
          "templates nested deeper than " + std::to_string(opt.maxTemplateDepth) + " levels");
    return nullptr;
  }
  if (std::string fault = templateFault(name); !fault.empty()) {
    error(file, path, std::move(fault));
    return nullptr;
  }
  const std::filesystem::path tfile = templateFile(name);
  const int tf = bp.fileIndex(displayPath(tfile, opt.assetsDir));
  std::string err;
  const json* doc = keep(loadDoc(tfile, err), tf, err);
  if (!doc) return nullptr;
  // This reference is used again after the nested build, which may append more scopes, so
  // bp.scopes must keep its elements in place as it grows.
  Scope& scope = bp.scopes.emplace_back();
  scope.outer = outer;
  scope.includedFrom = bp.files[static_cast<size_t>(file)] + ": " + includePath;
  return buildTemplateRoot(*doc, tf, std::string(name), scope, parent);
}

ObjNode* BlueprintReader::buildTemplateRoot(const json& doc, int file, std::string name,
                                            Scope& scope, ObjNode* parent) {
  // The name stays on the stack exactly while the root is built. Without the pop, a later sibling
  // using the same template would be reported as including itself.
  templateStack.push_back(std::move(name));
  ObjNode* root = buildObject(doc, file, "", &scope, parent);
  templateStack.pop_back();
  if (root) scope.roots.emplace_back(root->name, root);
  return root;
}

void BlueprintReader::readOverrides(const json& v, ObjNode& root, std::string_view tname, int file,
                                    const std::string& path, const Scope* scope) {
  if (!v.is_object()) {
    error(file, path, "expected an object of overrides" + got(v));
    return;
  }
  for (auto& [key, val] : v.items()) {
    const std::string p = path + pointerStep(key);
    if (key == kCommentKey) continue;
    // Without a '#', substr takes the whole key as the object path. A key such as "#Type" has an
    // empty path and so means the template root.
    const size_t hash = key.find('#');
    const std::string_view objPath = std::string_view(key).substr(0, hash);
    ObjNode* target = &root;
    if (!objPath.empty()) {
      // The cast only takes off the const that walkDown works with; the search starts from a root
      // that is mutable here.
      target = const_cast<ObjNode*>(walkDown(&root, splitPath(objPath), 0));
      if (!target) {
        error(file, p, "no object " + inQuotes(objPath) + " in template " + inQuotes(tname));
        continue;
      }
    }
    if (!val.is_object()) {
      error(file, p, "expected an object" + got(val));
      continue;
    }
    if (hash == std::string::npos) {
      readObjectKeys(val, *target, file, p, scope, /*children=*/false);
      continue;
    }
    std::string typeName;
    int index = 0;
    if (!parseTypeSpec(std::string_view(key).substr(hash + 1), typeName, index)) {
      error(file, p, "expected \"Path#Type\" or \"Path#Type[index]\"");
      continue;
    }
    const ComponentType* type = reg.find(typeName);
    if (!type) {
      error(file, p, "unknown type " + inQuotes(typeName));
      continue;
    }
    CompNode* comp = nullptr;
    int seen = 0;
    // The index counts components of the same type: seen++ runs just on a type match, so "Type[1]"
    // passes over the first match and takes the second.
    for (CompNode& c : target->comps)
      if (c.type == type && seen++ == index) {
        comp = &c;
        break;
      }
    if (!comp) {
      error(file, p,
            "no " + typeSpecText(typeName, index) + " on " +
                inQuotes(objPath.empty() ? "the template root" : objPath) + " of template " +
                inQuotes(tname));
      continue;
    }
    readComponentKeys(val, *comp, file, p, scope, /*allowType=*/false);
  }
}

}  // namespace platform
