/*
 * Turns parsed JSON into the nodes, components and pending field sets of a blueprint. readScene
 * and readTemplateDoc are the two entries: each opens its scopes, builds the object tree through
 * buildObject or buildTemplateRoot, and ends with checkAll. While the tree is built, component
 * field values are only recorded as pointers into the documents; they are checked once every
 * object exists, so a reference may name an object that comes later. Faults go to error and
 * reading carries on with the next key or entry, so one pass can report many. The object limit is
 * the exception: tooMany stops the loops.
 */
#include "platform/data/BlueprintReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/data/DataMessages.h"
#include "platform/data/FieldValues.h"
#include "platform/data/JsonText.h"

namespace platform {

using namespace blueprint;

namespace {

constexpr int kMaxLayer = 31;

}  // namespace

// The reader holds references to the options, the blueprint's data and the registry, so all three
// must outlive it. o.registry is dereferenced here and must not be null.
BlueprintReader::BlueprintReader(const ReadOptions& o, Blueprint& b)
    : opt(o), bp(*b.impl_), reg(*o.registry) {
  bp.registry = o.registry;
}

// `file` is an index into bp.files, not a line or a handle. The limit is tested before the search
// for an equal entry, so once the list is full each further call raises moreDiagnostics, repeated
// message or not.
void BlueprintReader::error(int file, std::string path, std::string message) {
  if (bp.diagnostics.size() >= opt.maxDiagnostics) {
    ++bp.moreDiagnostics;
    return;
  }
  Diagnostic d{bp.files[static_cast<size_t>(file)], std::move(path), std::move(message)};
  for (const Diagnostic& e : bp.diagnostics)
    if (e == d) return;
  bp.diagnostics.push_back(std::move(d));
}

// --- files ---

std::filesystem::path BlueprintReader::templateFile(std::string_view path) const {
  // The extension is appended, not substituted: "cars/Car0" gives templates/cars/Car0.json under
  // the assets directory, and a dot within the name survives.
  return opt.assetsDir / "templates" / (std::string(path) + ".json");
}

std::shared_ptr<const json> BlueprintReader::parseFile(const std::filesystem::path& file,
                                                       std::string& err) {
  auto doc = std::make_shared<json>();
  if (!readJsonFile(file, *doc, err)) return nullptr;
  return doc;
}

std::shared_ptr<const json> BlueprintReader::loadDoc(const std::filesystem::path& file,
                                                     std::string& err) {
  return opt.cache ? opt.cache->load(file, err) : parseFile(file, err);
}

const json* BlueprintReader::keep(std::shared_ptr<const json> doc, int file,
                                  const std::string& err) {
  if (!doc) {
    error(file, "", err);
    return nullptr;
  }
  // Field sets store raw pointers into the document, so the blueprint must share its ownership
  // even if a cache drops it.
  bp.docs.push_back(doc);
  return doc.get();
}

void BlueprintReader::readScene(const json& doc, int file) {
  if (!doc.is_object()) {
    error(file, "", "a scene file is a JSON object {\"objects\": [...]}" + got(doc));
    return;
  }
  Scope& scope = bp.scopes.emplace_back();
  for (auto& [key, v] : doc.items()) {
    if (key == kCommentKey) continue;
    if (key != "objects") {
      error(file, pointerStep(key), "unknown key " + inQuotes(key));
      continue;
    }
    if (!v.is_array()) {
      error(file, "/objects", "expected an array of objects" + got(v));
      continue;
    }
    // A null result has no node to enter, so it is left out of both root lists. Once tooMany is
    // set the remaining entries are not visited.
    for (size_t i = 0; i < v.size() && !tooMany; ++i)
      if (ObjNode* n = buildObject(v[i], file, "/objects" + pointerStep(i), &scope, nullptr)) {
        bp.roots.push_back(n);
        // The name is taken after buildObject returns, when the object's own "name" key has been
        // applied.
        scope.roots.emplace_back(n->name, n);
      }
  }
  // Must come after the loop: references are resolved here and may point at roots read later than
  // their owner.
  checkAll();
}

void BlueprintReader::readTemplateDoc(const json& doc, int file, std::string name) {
  bp.liveOuter = true;
  // Two nested scopes are made: the outer one is marked open and gets no roots here, the inner one
  // is handed to buildTemplateRoot. `scope` is still used after the second emplace_back, so
  // bp.scopes must be a container that keeps references valid as it grows.
  Scope& scope = bp.scopes.emplace_back();
  scope.open = true;
  Scope& inner = bp.scopes.emplace_back();
  inner.outer = &scope;
  if (ObjNode* root = buildTemplateRoot(doc, file, std::move(name), inner, nullptr))
    bp.roots.push_back(root);
  checkAll();
}

// --- objects and components ---

ObjNode& BlueprintReader::newNode(ObjNode* parent) {
  ObjNode& n = bp.nodes.emplace_back();
  // The node is already appended, so size - 1 is its own index: the first node gets id 0. Nodes
  // are linked by address, so bp.nodes must not relocate them or lose any from the middle.
  n.id = bp.nodes.size() - 1;
  n.parent = parent;
  if (parent) parent->children.push_back(&n);
  return n;
}

// Returns true for a known key even when its value is faulty. The fault has then been reported,
// and false would make readObjectKeys report the key as unknown as well.
bool BlueprintReader::readProp(const std::string& key, const json& v, ObjNode& n, int file,
                               const std::string& path) {
  std::string e;
  if (key == "name" || key == "tag") {
    if (!v.is_string()) {
      error(file, path, "expected a string" + got(v));
    } else {
      (key == "name" ? n.name : n.tag) = v.get<std::string>();
    }
  } else if (key == "layer") {
    // Read into a local first, so a rejected layer such as 32 leaves the node's layer as it was.
    int layer = 0;
    e = toInt(v, layer);
    if (e.empty() && (layer < 0 || layer > kMaxLayer))
      e = "layer must be 0 to " + std::to_string(kMaxLayer);
    if (e.empty()) n.layer = layer;
  } else if (key == "active") {
    if (v.is_boolean())
      n.active = v.get<bool>();
    else
      e = "expected true or false" + got(v);
  } else if (key == "position") {
    e = toVec3(v, n.position);
  } else if (key == "rotation") {
    // The file gives Euler angles while the node stores a quaternion, so the value is converted,
    // and only after it has been read without fault.
    Vec3 euler;
    e = toVec3(v, euler);
    if (e.empty()) n.rotation = Quat::euler(euler);
  } else if (key == "scale") {
    // One number scales all axes alike: 2 becomes (2, 2, 2). A number that toFloat rejects keeps
    // its message in e, because the second branch is for values that are not numbers.
    float s = 1;
    if (v.is_number() && (e = toFloat(v, s)).empty())
      n.scale = Vec3(s, s, s);
    else if (!v.is_number())
      e = toVec3(v, n.scale);
  } else {
    return false;
  }
  if (!e.empty()) error(file, path, e);
  return true;
}

void BlueprintReader::readObjectKeys(const json& j, ObjNode& n, int file, const std::string& path,
                                     const Scope* scope, bool children,
                                     std::initializer_list<std::string_view> skip) {
  for (auto& [key, v] : j.items()) {
    const std::string p = path + pointerStep(key);
    // Keys in `skip` pass without a message; the caller answers for them. They are tested before
    // readProp so that a shared key can be held back too.
    if (key == kCommentKey || std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
    // When `children` is false, "children" and "model" match no branch below and are reported as
    // unknown keys.
    if (readProp(key, v, n, file, p)) continue;
    if (key == "components")
      readComponents(v, n, file, p, scope);
    else if (key == "children" && children)
      readChildren(v, n, file, p, scope);
    else if (key == "model" && children)
      readModel(v, n, file, p, scope);
    else
      error(file, p, "unknown key " + inQuotes(key));
  }
}

ObjNode* BlueprintReader::buildObject(const json& j, int file, const std::string& path,
                                      const Scope* scope, ObjNode* parent) {
  if (!j.is_object()) {
    error(file, path, "an object must be a JSON object" + got(j));
    return nullptr;
  }
  // Inclusions leave before the count below, so this call does not count them itself.
  if (j.contains("template")) return buildInclude(j, file, path, scope, parent);
  // Counts first, then compares: with a limit of 3 the third object is built and the fourth is
  // refused. Only the first refusal is reported, since callers further up may still be unwinding
  // when tooMany is set.
  if (++objectCount > opt.maxObjects) {
    if (!tooMany) error(file, path, "more than " + std::to_string(opt.maxObjects) + " objects");
    tooMany = true;
    return nullptr;
  }
  // The node joins its parent before its keys are read, so a parent stands ahead of its children
  // in bp.nodes.
  ObjNode& n = newNode(parent);
  readObjectKeys(j, n, file, path, scope, /*children=*/true);
  return &n;
}

void BlueprintReader::readChildren(const json& v, ObjNode& n, int file, const std::string& path,
                                   const Scope* scope) {
  if (!v.is_array()) {
    error(file, path, "expected an array of objects" + got(v));
    return;
  }
  // The returned node can be ignored because newNode has already linked it to its parent.
  for (size_t i = 0; i < v.size() && !tooMany; ++i)
    buildObject(v[i], file, path + pointerStep(i), scope, &n);
}

void BlueprintReader::readModel(const json& v, ObjNode& n, int file, const std::string& path,
                                 const Scope* scope) {
  if (!v.is_string()) {
    error(file, path, "expected the path of a model file (\"models/NAME.glb\")" + got(v));
    return;
  }
  const std::string& name = v.get_ref<const std::string&>();
  if (!reg.modelReader()) {
    error(file, path, "models cannot be read here (no model reader installed)");
    return;
  }
  std::string e;
  auto doc = reg.modelReader()(opt.assetsDir, name, e);
  if (!doc) {
    error(file, path, "model " + inQuotes(name) + ": " + e);
    return;
  }
  // The children built below keep pointers to values in this document, so the blueprint has to own
  // a share of it.
  bp.docs.push_back(doc);
  // The model's nodes read as children written in the model's own file, so messages about
  // them name it.
  const int modelFile = bp.fileIndex(displayPath(opt.assetsDir / name, opt.assetsDir));
  // With an empty starting path the model's first node is reported as "/0". Scope and object limit
  // stay those of the object that names the model.
  readChildren(*doc, n, modelFile, "", scope);
}

void BlueprintReader::readComponents(const json& v, ObjNode& n, int file, const std::string& path,
                                     const Scope* scope) {
  if (!v.is_array()) {
    error(file, path, "expected an array of components" + got(v));
    return;
  }
  // A faulty entry is skipped and the rest are still read. The path uses the entry's index in the
  // array, which can differ from its index in n.comps once one has been skipped.
  for (size_t i = 0; i < v.size(); ++i) {
    const json& c = v[i];
    const std::string p = path + pointerStep(i);
    if (!c.is_object()) {
      error(file, p, "a component must be a JSON object" + got(c));
      continue;
    }
    auto t = c.find("type");
    if (t == c.end() || !t->is_string()) {
      error(file, p, "a component needs \"type\"");
      continue;
    }
    const ComponentType* type = reg.find(t->get_ref<const std::string&>());
    if (!type) {
      const std::string& name = t->get_ref<const std::string&>();
      std::vector<std::string_view> names;
      for (auto& known : reg.types()) names.push_back(known->name());
      error(file, p + "/type", "unknown type " + inQuotes(name) + didYouMean(name, names));
      continue;
    }
    // The component is added before its keys are read, so one with faulty fields still exists on
    // the node.
    CompNode& comp = n.comps.emplace_back();
    comp.type = type;
    readComponentKeys(c, comp, file, p, scope, /*allowType=*/true);
  }
}

void BlueprintReader::readComponentKeys(const json& c, CompNode& comp, int file,
                                        const std::string& path, const Scope* scope,
                                        bool allowType) {
  // With allowType the "type" key is passed over, as the caller has already used it; without it,
  // "type" is looked up like any field name.
  for (auto& [key, v] : c.items()) {
    const std::string p = path + pointerStep(key);
    if ((allowType && key == "type") || key == kCommentKey) continue;
    if (key == "enabled") {
      if (v.is_boolean())
        comp.enabled = v.get<bool>();
      else
        error(file, p, "expected true or false" + got(v));
      continue;
    }
    const FieldInfo* f = comp.type->field(key);
    if (!f) {
      std::vector<std::string_view> names;
      for (const FieldInfo& known : comp.type->fields()) names.push_back(known.name);
      error(file, p,
            "unknown field " + inQuotes(key) + " of " + comp.type->name() + didYouMean(key, names));
      continue;
    }
    // Nothing is checked yet. The set keeps the address of the value, the place to report faults
    // at and the scope for its references, and starts with no resolved references; checkAll does
    // the rest.
    comp.sets.push_back(FieldSet{f, &v, Source{file, p}, scope, {}});
  }
}

}  // namespace platform
