#include "platform/data/Blueprint.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/data/JsonText.h"
#include "platform/data/Registry.h"

namespace platform {

using nlohmann::json;

namespace {

constexpr std::string_view kCommentKey = "//";
constexpr std::string_view kTemplatePrefix = "template:";
constexpr int kMaxLayer = 31;

struct ObjNode;
struct Scope;

struct Source {
  int file = 0;
  std::string path;
};

// Where a reference points: an object (and maybe one of its components) of this
// blueprint, or a path to look up in the live scene when the blueprint is instantiated.
struct RefTarget {
  enum class Kind { Node, Live };
  Kind kind = Kind::Node;
  const ObjNode* node = nullptr;
  int comp = -1;            // index into node->comps; -1 for the object itself
  bool fromParent = false;  // Live: `path` starts at the instantiation parent
  std::string path;         // Live: "/A/B", or segments after the parent ("../X", "")
  std::string type;         // Live: "#Type" asked for, or empty
  int typeIndex = 0;
};

struct FieldSet {
  const FieldInfo* field = nullptr;
  const json* value = nullptr;
  Source src;
  const Scope* scope = nullptr;  // where this value's absolute references start
  std::vector<RefTarget> refs;   // in the order the value mentions them
};

struct CompNode {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<FieldSet> sets;  // applied in order, so later ones (overrides) win
};

struct ObjNode {
  size_t id = 0;
  std::string name = "Object";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::one();
  std::vector<CompNode> comps;
  std::vector<ObjNode*> children;
  ObjNode* parent = nullptr;
};

// The roots of one file instance (a scene, or one inclusion of a template) under the
// names that file gives them; references look here first, then in the outer scopes.
struct Scope {
  std::vector<std::pair<std::string, ObjNode*>> roots;
  const Scope* outer = nullptr;
  bool open = false;         // outermost, and more objects live beyond (the live scene)
  std::string includedFrom;  // "FILE: PATH" of the inclusion, for messages

  // The roots with this name, in file order. References are resolved only once every
  // root is known, so the index is made on first use and never goes stale.
  const std::vector<ObjNode*>& named(std::string_view name) const {
    if (!indexed) {
      for (auto& [n, r] : roots) byName[n].push_back(r);
      indexed = true;
    }
    static const std::vector<ObjNode*> kNone;
    auto it = byName.find(name);
    return it == byName.end() ? kNone : it->second;
  }

 private:
  mutable std::map<std::string, std::vector<ObjNode*>, std::less<>> byName;
  mutable bool indexed = false;
};

std::string jsonTypeName(const json& v) {
  if (v.is_number_integer()) return "integer";
  if (v.is_number()) return "number";
  return v.type_name();
}

std::string got(const json& v) {
  return ", got " + jsonTypeName(v);
}

std::string inQuotes(std::string_view s) {
  constexpr size_t kMax = 80;
  if (s.size() <= kMax) return "'" + std::string(s) + "'";
  // Cut on a UTF-8 character boundary so the message stays valid text.
  size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return "'" + std::string(s.substr(0, cut)) + "...'";
}

// Conversions shared by checking and applying; each returns an empty string on success.
std::string toNumber(const json& v, double& out) {
  if (!v.is_number()) return "expected a number" + got(v);
  out = v.get<double>();
  if (!std::isfinite(out)) return "number out of range";
  return {};
}

std::string toFloat(const json& v, float& out) {
  double d = 0;
  if (auto e = toNumber(v, d); !e.empty()) return e;
  if (std::fabs(d) > FLT_MAX) return "number out of range for a float";
  out = static_cast<float>(d);
  return {};
}

std::string toInt(const json& v, int& out) {
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return "integer out of range";
    out = static_cast<int>(v.get<uint64_t>());
    return {};
  }
  if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) return "integer out of range";
    out = static_cast<int>(i);
    return {};
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return "expected an integer, got a fraction";
    if (d < INT32_MIN || d > INT32_MAX) return "integer out of range";
    out = static_cast<int>(d);
    return {};
  }
  return "expected an integer" + got(v);
}

std::string toFloats(const json& v, float* out, size_t n, const char* shape) {
  if (!v.is_array() || v.size() != n) return std::string("expected ") + shape + got(v);
  for (size_t i = 0; i < n; ++i)
    if (auto e = toFloat(v[i], out[i]); !e.empty()) return e + " at entry " + std::to_string(i);
  return {};
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string toColor(const json& v, Color& out) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + inQuotes(s);
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return "bad hex digit in colour " + inQuotes(s);
      c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return {};
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    if (auto e = toFloats(v, c, v.size(), "[r, g, b] or [r, g, b, a]"); !e.empty()) return e;
    out = Color(c[0], c[1], c[2], c[3]);
    return {};
  }
  return "expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"" + got(v);
}

std::string toVec3(const json& v, Vec3& out) {
  float f[3];
  if (auto e = toFloats(v, f, 3, "[x, y, z]"); !e.empty()) return e;
  out = Vec3(f[0], f[1], f[2]);
  return {};
}

// "cars/Car0": relative, no "..", no backslashes or control characters.
bool validTemplatePath(std::string_view p) {
  if (p.empty() || p.size() > 200 || p.front() == '/' || p.back() == '/') return false;
  for (char c : p)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':') return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    std::string_view seg = p.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    start = end + 1;
  }
  return true;
}

// Edit distance, giving up (returning limit + 1) once it must exceed `limit`.
size_t editDistance(std::string_view a, std::string_view b, size_t limit) {
  if (a.size() > b.size() + limit || b.size() > a.size() + limit) return limit + 1;
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0], best = ++row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
      best = std::min(best, row[j]);
    }
    if (best > limit) return limit + 1;
  }
  return row[b.size()];
}

// " (did you mean 'canControll'?)" when one known name is a near miss of `name`.
std::string didYouMean(std::string_view name, const std::vector<std::string_view>& known) {
  if (name.size() > 100) return {};
  const size_t limit = name.size() < 4 ? 1 : 2;
  std::string_view best;
  size_t bestDistance = limit + 1;
  for (std::string_view k : known) {
    const size_t d = editDistance(name, k, limit);
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best.empty() ? std::string() : " (did you mean '" + std::string(best) + "'?)";
}

std::vector<std::string_view> splitPath(std::string_view p) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    out.push_back(p.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// "Type" or "Type[2]".
bool parseTypeSpec(std::string_view spec, std::string& type, int& index) {
  index = 0;
  size_t open = spec.find('[');
  if (open == std::string_view::npos) {
    type = std::string(spec);
    return !type.empty();
  }
  if (spec.back() != ']' || open == 0) return false;
  std::string_view digits = spec.substr(open + 1, spec.size() - open - 2);
  if (digits.empty() || digits.size() > 4) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + (c - '0');
  }
  type = std::string(spec.substr(0, open));
  return true;
}

std::string nodePath(const ObjNode* n) {
  std::string p;
  for (; n; n = n->parent) p = "/" + n->name + p;
  return p;
}

const ObjNode* walkDown(const ObjNode* from, const std::vector<std::string_view>& segs, size_t i) {
  if (i == segs.size()) return from;
  for (const ObjNode* c : from->children)
    if (c->name == segs[i])
      if (const ObjNode* f = walkDown(c, segs, i + 1)) return f;
  return nullptr;
}

SceneObject* liveWalk(SceneObject* from, std::string_view path) {
  if (path.empty()) return from;
  for (std::string_view seg : splitPath(path)) {
    if (!from) return nullptr;
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      from = from->parent();
      continue;
    }
    SceneObject* next = nullptr;
    for (SceneObject* c : from->children())
      if (c->name() == seg && !c->destroyPending()) {
        next = c;
        break;
      }
    from = next;
  }
  return from;
}

}  // namespace

// --- the blueprint ----------------------------------------------------------------------

struct Blueprint::Impl {
  const Registry* registry = nullptr;
  std::vector<std::string> files;
  std::vector<std::shared_ptr<const json>> docs;  // keep the values FieldSets point at
  std::deque<ObjNode> nodes;
  std::deque<Scope> scopes;
  std::vector<ObjNode*> roots;
  std::vector<Diagnostic> diagnostics;
  size_t moreDiagnostics = 0;
  bool liveOuter = false;  // references may leave the file (a template)

  int fileIndex(const std::string& display) {
    for (size_t i = 0; i < files.size(); ++i)
      if (files[i] == display) return static_cast<int>(i);
    files.push_back(display);
    return static_cast<int>(files.size() - 1);
  }
};

Blueprint::Blueprint() : impl_(std::make_unique<Impl>()) {}
Blueprint::~Blueprint() = default;

bool Blueprint::ok() const {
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
  size_t more = impl_->diagnostics.size() - 1 + impl_->moreDiagnostics;
  if (more) s += " (and " + std::to_string(more) + " more errors)";
  return s;
}

// --- reading ------------------------------------------------------------------------------

struct BlueprintReader {
  const ReadOptions& opt;
  Blueprint::Impl& bp;
  const Registry& reg;
  size_t objectCount = 0;
  bool tooMany = false;
  std::vector<std::string> templateStack;

  BlueprintReader(const ReadOptions& o, Blueprint& b) : opt(o), bp(*b.impl_), reg(*o.registry) {
    bp.registry = o.registry;
  }

  void error(int file, std::string path, std::string message) {
    if (bp.diagnostics.size() >= opt.maxDiagnostics) {
      ++bp.moreDiagnostics;
      return;
    }
    Diagnostic d{bp.files[static_cast<size_t>(file)], std::move(path), std::move(message)};
    for (const Diagnostic& e : bp.diagnostics)
      if (e == d) return;
    bp.diagnostics.push_back(std::move(d));
  }

  std::filesystem::path templateFile(std::string_view path) const {
    return opt.assetsDir / "templates" / (std::string(path) + ".json");
  }

  std::shared_ptr<const json> loadDoc(const std::filesystem::path& file, std::string& err) {
    if (opt.cache) return opt.cache->load(file, err);
    auto doc = std::make_shared<json>();
    if (!readJsonFile(file, *doc, err)) return nullptr;
    return doc;
  }

  ObjNode& newNode(ObjNode* parent) {
    ObjNode& n = bp.nodes.emplace_back();
    n.id = bp.nodes.size() - 1;
    n.parent = parent;
    if (parent) parent->children.push_back(&n);
    return n;
  }

  // --- objects ---

  // The keys objects and inclusions share. False when `key` is not one of them.
  bool readProp(const std::string& key, const json& v, ObjNode& n, int file,
                const std::string& path) {
    std::string e;
    if (key == "name" || key == "tag") {
      if (!v.is_string()) {
        error(file, path, "expected a string" + got(v));
      } else {
        (key == "name" ? n.name : n.tag) = v.get<std::string>();
      }
    } else if (key == "layer") {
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
      Vec3 euler;
      e = toVec3(v, euler);
      if (e.empty()) n.rotation = Quat::euler(euler);
    } else if (key == "scale") {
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

  ObjNode* buildObject(const json& j, int file, const std::string& path, const Scope* scope,
                       ObjNode* parent) {
    if (!j.is_object()) {
      error(file, path, "an object must be a JSON object" + got(j));
      return nullptr;
    }
    if (j.contains("template")) return buildInclude(j, file, path, scope, parent);
    if (++objectCount > opt.maxObjects) {
      if (!tooMany) error(file, path, "more than " + std::to_string(opt.maxObjects) + " objects");
      tooMany = true;
      return nullptr;
    }
    ObjNode& n = newNode(parent);
    for (auto& [key, v] : j.items()) {
      const std::string p = path + pointerStep(key);
      if (readProp(key, v, n, file, p)) continue;
      if (key == "components")
        readComponents(v, n, file, p, scope);
      else if (key == "children")
        readChildren(v, n, file, p, scope);
      else if (key != kCommentKey)
        error(file, p, "unknown key " + inQuotes(key));
    }
    return &n;
  }

  void readChildren(const json& v, ObjNode& n, int file, const std::string& path,
                    const Scope* scope) {
    if (!v.is_array()) {
      error(file, path, "expected an array of objects" + got(v));
      return;
    }
    for (size_t i = 0; i < v.size() && !tooMany; ++i)
      buildObject(v[i], file, path + pointerStep(i), scope, &n);
  }

  void readComponents(const json& v, ObjNode& n, int file, const std::string& path,
                      const Scope* scope) {
    if (!v.is_array()) {
      error(file, path, "expected an array of components" + got(v));
      return;
    }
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
      CompNode& comp = n.comps.emplace_back();
      comp.type = type;
      readComponentKeys(c, comp, file, p, scope, /*allowType=*/true);
    }
  }

  void readComponentKeys(const json& c, CompNode& comp, int file, const std::string& path,
                         const Scope* scope, bool allowType) {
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
        error(
            file, p,
            "unknown field " + inQuotes(key) + " of " + comp.type->name() + didYouMean(key, names));
        continue;
      }
      comp.sets.push_back(FieldSet{f, &v, Source{file, p}, scope, {}});
    }
  }

  // An object that includes a template, with its own keys applied over the template's.
  ObjNode* buildInclude(const json& j, int file, const std::string& path, const Scope* outer,
                        ObjNode* parent) {
    const json& t = j["template"];
    const std::string tp = path + "/template";
    if (!t.is_string()) {
      error(file, tp, "expected a template path like \"cars/Car0\"" + got(t));
      return nullptr;
    }
    std::string_view name = t.get_ref<const std::string&>();
    if (name.substr(0, kTemplatePrefix.size()) == kTemplatePrefix)
      name.remove_prefix(kTemplatePrefix.size());
    ObjNode* root = buildTemplate(name, file, tp, outer, parent, path);
    if (!root) return nullptr;
    // Own keys first, so overrides can reach the children this inclusion adds.
    for (auto& [key, v] : j.items()) {
      const std::string p = path + pointerStep(key);
      if (key == "template" || key == "overrides" || key == kCommentKey) continue;
      if (readProp(key, v, *root, file, p)) continue;
      if (key == "components")
        readComponents(v, *root, file, p, outer);
      else if (key == "children")
        readChildren(v, *root, file, p, outer);
      else
        error(file, p, "unknown key " + inQuotes(key));
    }
    if (auto o = j.find("overrides"); o != j.end())
      readOverrides(*o, *root, name, file, path + "/overrides", outer);
    return root;
  }

  // Builds one instance of the template `name`; errors about finding it go to file/path.
  ObjNode* buildTemplate(std::string_view name, int file, const std::string& path,
                         const Scope* outer, ObjNode* parent, const std::string& includePath) {
    if (!validTemplatePath(name)) {
      error(file, path, "bad template path " + inQuotes(name));
      return nullptr;
    }
    for (const std::string& s : templateStack)
      if (s == name) {
        error(file, path, "template " + inQuotes(name) + " includes itself");
        return nullptr;
      }
    if (static_cast<int>(templateStack.size()) >= opt.maxTemplateDepth) {
      error(file, path,
            "templates nested deeper than " + std::to_string(opt.maxTemplateDepth) + " levels");
      return nullptr;
    }
    const std::filesystem::path tfile = templateFile(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(tfile, ec)) {
      error(file, path, "unknown template " + inQuotes(name));
      return nullptr;
    }
    std::string err;
    auto doc = loadDoc(tfile, err);
    const int tf = bp.fileIndex(displayPath(tfile, opt.assetsDir));
    if (!doc) {
      error(tf, "", err);
      return nullptr;
    }
    bp.docs.push_back(doc);
    Scope& scope = bp.scopes.emplace_back();
    scope.outer = outer;
    scope.includedFrom = bp.files[static_cast<size_t>(file)] + ": " + includePath;
    return buildTemplateRoot(*doc, tf, std::string(name), scope, parent);
  }

  ObjNode* buildTemplateRoot(const json& doc, int file, std::string name, Scope& scope,
                             ObjNode* parent) {
    templateStack.push_back(std::move(name));
    ObjNode* root = buildObject(doc, file, "", &scope, parent);
    templateStack.pop_back();
    if (root) scope.roots.emplace_back(root->name, root);
    return root;
  }

  // "overrides": { "Child/Path#Type[i]": { field: value }, "Child/Path": { "active": false } }
  void readOverrides(const json& v, ObjNode& root, std::string_view tname, int file,
                     const std::string& path, const Scope* scope) {
    if (!v.is_object()) {
      error(file, path, "expected an object of overrides" + got(v));
      return;
    }
    for (auto& [key, val] : v.items()) {
      const std::string p = path + pointerStep(key);
      if (key == kCommentKey) continue;
      const size_t hash = key.find('#');
      const std::string_view objPath = std::string_view(key).substr(0, hash);
      ObjNode* target = &root;
      if (!objPath.empty()) {
        auto segs = splitPath(objPath);
        target = const_cast<ObjNode*>(walkDown(&root, segs, 0));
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
        for (auto& [k, pv] : val.items()) {
          const std::string pp = p + pointerStep(k);
          if (readProp(k, pv, *target, file, pp) || k == kCommentKey) continue;
          if (k == "components")
            readComponents(pv, *target, file, pp, scope);
          else
            error(file, pp, "unknown key " + inQuotes(k));
        }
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
      for (CompNode& c : target->comps)
        if (c.type == type && seen++ == index) {
          comp = &c;
          break;
        }
      if (!comp) {
        error(file, p,
              "no " + typeName + (index ? "[" + std::to_string(index) + "]" : "") + " on " +
                  inQuotes(objPath.empty() ? "the template root" : objPath) + " of template " +
                  inQuotes(tname));
        continue;
      }
      readComponentKeys(val, *comp, file, p, scope, /*allowType=*/false);
    }
  }

  // --- values ---

  enum class Want { Object, Component, Target };

  struct Ctx {
    const ObjNode* owner;
    FieldSet* set;
    int file;
  };

  void fail(const Ctx& c, const std::string& path, std::string message) {
    error(c.file, path, std::move(message));
  }

  // Resolves "@path", "@path#Type" or "@path#Type[i]". `ft` is the ComponentRef field
  // type (Want::Component); `op` the operation a binding calls (Want::Target). `type` is
  // set to the component type reached when it is known.
  bool resolve(std::string_view text, Want want, const FieldType* ft, std::string_view op, Ctx& c,
               const std::string& path, RefTarget& out, const ComponentType** type) {
    if (type) *type = nullptr;
    if (text.empty() || text.front() != '@') {
      fail(c, path, "a reference starts with '@', got " + inQuotes(text));
      return false;
    }
    std::string_view body = text.substr(1);
    const size_t hash = body.find('#');
    std::string_view objPart = body.substr(0, hash);
    std::string typeName;
    int typeIndex = 0;
    const bool hasType = hash != std::string_view::npos;
    if (hasType && !parseTypeSpec(body.substr(hash + 1), typeName, typeIndex)) {
      fail(c, path, "expected \"@path#Type\" or \"@path#Type[index]\", got " + inQuotes(text));
      return false;
    }
    if (want == Want::Object && hasType) {
      fail(c, path, "expected a scene object, not a component (" + inQuotes(text) + ")");
      return false;
    }
    const ComponentType* named = nullptr;
    if (hasType) {
      named = reg.find(typeName);
      if (!named) {
        fail(c, path, "unknown type " + inQuotes(typeName));
        return false;
      }
      if (want == Want::Component && !ft->accepts(named->prototype())) {
        fail(c, path, typeName + " is not a " + reg.displayName(ft->cpp, ft->kind));
        return false;
      }
      if (want == Want::Target && !named->op(op)) {
        fail(c, path, "unknown operation " + inQuotes(op) + " of " + typeName);
        return false;
      }
    }

    const ObjNode* node = nullptr;
    if (!objPart.empty() && objPart.front() == '/') {
      auto segs = splitPath(objPart.substr(1));
      for (auto s : segs)
        if (s.empty()) {
          fail(c, path, "empty name in path " + inQuotes(objPart));
          return false;
        }
      bool open = false;
      for (const Scope* s = c.set->scope; s && !node; s = s->outer) {
        for (const ObjNode* r : s->named(segs[0]))
          if ((node = walkDown(r, segs, 1))) break;
        if (!s->outer) open = s->open;
      }
      if (!node) {
        if (!open) {
          std::string note =
              c.set->scope && !c.set->scope->includedFrom.empty()
                  ? " (in the template as included from " + c.set->scope->includedFrom + ")"
                  : "";
          fail(c, path, "no object " + inQuotes(objPart) + note);
          return false;
        }
        out = RefTarget{RefTarget::Kind::Live, nullptr,  -1,       false,
                        std::string(objPart),  typeName, typeIndex};
        if (type) *type = named;
        return true;
      }
    } else {
      node = c.owner;
      auto segs = splitPath(objPart);
      for (size_t i = 0; i < segs.size(); ++i) {
        std::string_view seg = segs[i];
        if (seg.empty() || seg == ".") continue;
        if (seg == "..") {
          if (node->parent) {
            node = node->parent;
            continue;
          }
          if (!bp.liveOuter) {
            fail(c, path, "'..' goes above the root object " + inQuotes(nodePath(node)));
            return false;
          }
          std::string rest;
          for (size_t k = i + 1; k < segs.size(); ++k)
            rest += (rest.empty() ? "" : "/") + std::string(segs[k]);
          out = RefTarget{RefTarget::Kind::Live, nullptr, -1, true, rest, typeName, typeIndex};
          if (type) *type = named;
          return true;
        }
        const ObjNode* next = nullptr;
        for (const ObjNode* ch : node->children)
          if (ch->name == seg) {
            next = ch;
            break;
          }
        if (!next) {
          fail(c, path, "no object " + inQuotes(seg) + " under " + inQuotes(nodePath(node)));
          return false;
        }
        node = next;
      }
    }

    out = RefTarget{RefTarget::Kind::Node, node, -1, false, {}, {}, 0};
    if (want == Want::Object) return true;
    int seen = 0;
    for (size_t i = 0; i < node->comps.size(); ++i) {
      const ComponentType* t = node->comps[i].type;
      bool match =
          hasType ? (t == named && seen++ == typeIndex)
                  : (want == Want::Component ? ft->accepts(t->prototype()) : t->op(op) != nullptr);
      if (match) {
        out.comp = static_cast<int>(i);
        if (type) *type = t;
        return true;
      }
    }
    if (hasType)
      fail(c, path,
           "no " + typeName + (typeIndex ? "[" + std::to_string(typeIndex) + "]" : "") + " on " +
               inQuotes(nodePath(node)));
    else if (want == Want::Component)
      fail(c, path, "no " + reg.displayName(ft->cpp, ft->kind) + " on " + inQuotes(nodePath(node)));
    else
      fail(c, path,
           "no component with operation " + inQuotes(op) + " on " + inQuotes(nodePath(node)));
    return false;
  }

  void checkValue(const json& v, const FieldType& t, std::string& path, Ctx& c) {
    std::string e;
    switch (t.kind) {
      case FieldKind::Bool:
        if (!v.is_boolean()) e = "expected true or false" + got(v);
        break;
      case FieldKind::Int: {
        int i;
        e = toInt(v, i);
        break;
      }
      case FieldKind::Float: {
        float f;
        e = toFloat(v, f);
        break;
      }
      case FieldKind::Double: {
        double d;
        e = toNumber(v, d);
        break;
      }
      case FieldKind::String:
        if (!v.is_string()) e = "expected a string" + got(v);
        break;
      case FieldKind::Enum: {
        const EnumInfo* info = reg.enumOf(t.cpp);
        int64_t n = 0;
        if (!info)
          e = "the field's enum type is not registered";
        else if (v.is_string() && !info->find(v.get_ref<const std::string&>(), n))
          e = "unknown value " + inQuotes(v.get_ref<const std::string&>()) + " (one of " +
              info->names() + ")";
        else if (v.is_number_integer() && !info->contains(v.get<int64_t>()))
          e = "no value " + v.dump() + " (one of " + info->names() + ")";
        else if (!v.is_string() && !v.is_number_integer())
          e = "expected one of " + info->names() + got(v);
        break;
      }
      case FieldKind::Vec2: {
        float f[2];
        e = toFloats(v, f, 2, "[x, y]");
        break;
      }
      case FieldKind::Vec3:
      case FieldKind::Quat: {
        Vec3 x;
        e = toVec3(v, x);
        break;
      }
      case FieldKind::Color: {
        Color col;
        e = toColor(v, col);
        break;
      }
      case FieldKind::List:
        if (!v.is_array()) {
          e = "expected an array" + got(v);
        } else if (t.fixedSize && v.size() != t.fixedSize) {
          e = "expected " + std::to_string(t.fixedSize) + " entries, got " +
              std::to_string(v.size());
        } else {
          const size_t len = path.size();
          for (size_t i = 0; i < v.size(); ++i) {
            path += pointerStep(i);
            checkValue(v[i], *t.element, path, c);
            path.resize(len);
          }
        }
        break;
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef:
        if (v.is_null()) break;
        if (!v.is_string()) {
          e = "expected a reference \"@path\" or null" + got(v);
        } else {
          RefTarget r;
          Want want = t.kind == FieldKind::ObjectRef ? Want::Object : Want::Component;
          if (resolve(v.get_ref<const std::string&>(), want, &t, {}, c, path, r, nullptr))
            c.set->refs.push_back(std::move(r));
        }
        break;
      case FieldKind::Bindings:
        checkBindings(v, path, c);
        break;
      case FieldKind::Template:
        if (v.is_null()) break;
        if (!v.is_string()) {
          e = "expected \"template:PATH\" or null" + got(v);
        } else {
          std::string_view s = v.get_ref<const std::string&>();
          if (s.substr(0, kTemplatePrefix.size()) != kTemplatePrefix) {
            e = "expected \"template:PATH\", got " + inQuotes(s);
          } else {
            s.remove_prefix(kTemplatePrefix.size());
            std::error_code ec;
            if (!validTemplatePath(s))
              e = "bad template path " + inQuotes(s);
            else if (!std::filesystem::is_regular_file(templateFile(s), ec))
              e = "unknown template " + inQuotes(s);
          }
        }
        break;
      case FieldKind::Asset:
        if (v.is_null()) break;
        if (!v.is_string()) {
          e = "expected an asset name or null" + got(v);
        } else if (opt.checkAssets && reg.assets() &&
                   !t.hasAsset(*reg.assets(), v.get_ref<const std::string&>())) {
          e = "unknown " + reg.displayName(t.cpp, t.kind) + " " +
              inQuotes(v.get_ref<const std::string&>());
        }
        break;
    }
    if (!e.empty()) fail(c, path, e);
  }

  void checkBindings(const json& v, std::string& path, Ctx& c) {
    if (v.is_null()) return;
    if (!v.is_array()) {
      fail(c, path, "expected an array of calls [{\"target\", \"call\", \"arg\"}]" + got(v));
      return;
    }
    for (size_t i = 0; i < v.size(); ++i) {
      const json& b = v[i];
      const std::string p = path + pointerStep(i);
      if (!b.is_object()) {
        fail(c, p, "a call must be a JSON object" + got(b));
        continue;
      }
      for (auto& [key, x] : b.items())
        if (key != "target" && key != "call" && key != "arg" && key != kCommentKey)
          fail(c, p + pointerStep(key), "unknown key " + inQuotes(key));
      auto call = b.find("call");
      auto target = b.find("target");
      if (call == b.end() || !call->is_string()) {
        fail(c, p + "/call", "a call needs \"call\": the operation's name");
        continue;
      }
      if (target == b.end() || !target->is_string()) {
        fail(c, p + "/target", "a call needs \"target\": \"@path#Type\"");
        continue;
      }
      const std::string& op = call->get_ref<const std::string&>();
      RefTarget r;
      const ComponentType* type = nullptr;
      if (!resolve(target->get_ref<const std::string&>(), Want::Target, nullptr, op, c,
                   p + "/target", r, &type))
        continue;
      c.set->refs.push_back(std::move(r));
      auto arg = b.find("arg");
      if (arg == b.end()) continue;
      const std::string ap = p + "/arg";
      ArgKind kind = ArgKind::None;
      OpArg sample;
      if (arg->is_boolean()) {
        kind = ArgKind::Bool;
      } else if (arg->is_number_integer()) {
        int n;
        if (auto e = toInt(*arg, n); !e.empty()) {
          fail(c, ap, e);
          continue;
        }
        kind = ArgKind::Int;
      } else if (arg->is_number()) {
        float f;
        if (auto e = toFloat(*arg, f); !e.empty()) {
          fail(c, ap, e);
          continue;
        }
        kind = ArgKind::Float;
        sample = f;
      } else if (arg->is_string()) {
        std::string_view s = arg->get_ref<const std::string&>();
        if (s.size() > 1 && s[0] == '@' && s[1] == '@') {
          kind = ArgKind::String;
        } else if (!s.empty() && s[0] == '@') {
          RefTarget ar;
          if (!resolve(s, Want::Object, nullptr, {}, c, ap, ar, nullptr)) continue;
          c.set->refs.push_back(std::move(ar));
          kind = ArgKind::Object;
        } else {
          kind = ArgKind::String;
        }
      } else if (!arg->is_null()) {
        fail(c, ap, "an argument is true/false, a number, a string or \"@path\"" + got(*arg));
        continue;
      }
      const OpInfo* info = type ? type->op(op) : nullptr;
      if (!info || kind == ArgKind::None) continue;
      if (info->arg == ArgKind::None) {
        fail(c, ap, "operation " + inQuotes(op) + " of " + type->name() + " takes no argument");
      } else {
        bool fits = info->arg == kind || (info->arg == ArgKind::Int && kind == ArgKind::Float) ||
                    (info->arg == ArgKind::Float && kind == ArgKind::Int);
        if (fits && kind == ArgKind::Float && info->arg == ArgKind::Int) {
          OpArg converted;
          fits = convertArg(sample, ArgKind::Int, converted);
        }
        if (!fits)
          fail(c, ap,
               "operation " + inQuotes(op) + " of " + type->name() + " takes " +
                   argKindName(info->arg) + ", not " + argKindName(kind));
      }
    }
  }

  void checkAll() {
    for (ObjNode& n : bp.nodes)
      for (CompNode& comp : n.comps)
        for (FieldSet& s : comp.sets) {
          Ctx c{&n, &s, s.src.file};
          std::string path = s.src.path;
          checkValue(*s.value, *s.field->type, path, c);
        }
  }

  // --- files ---

  void readScene(const json& doc, int file) {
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
      for (size_t i = 0; i < v.size() && !tooMany; ++i)
        if (ObjNode* n = buildObject(v[i], file, "/objects" + pointerStep(i), &scope, nullptr)) {
          bp.roots.push_back(n);
          scope.roots.emplace_back(n->name, n);
        }
    }
    checkAll();
  }

  void readTemplateDoc(const json& doc, int file, std::string name) {
    bp.liveOuter = true;
    Scope& scope = bp.scopes.emplace_back();
    scope.open = true;
    Scope& inner = bp.scopes.emplace_back();
    inner.outer = &scope;
    if (ObjNode* root = buildTemplateRoot(doc, file, std::move(name), inner, nullptr))
      bp.roots.push_back(root);
    checkAll();
  }
};

// --- instantiating -----------------------------------------------------------------------

namespace {

struct Applier {
  const Blueprint::Impl& bp;
  Scene& scene;
  SceneObject* parent;
  const Assets* assets;
  std::vector<SceneObject*> objects;
  std::vector<std::vector<Component*>> components;
  const FieldSet* set = nullptr;
  size_t nextRef = 0;

  void problem(const std::string& path, const std::string& message) {
    logError(Diagnostic{bp.files[static_cast<size_t>(set->src.file)], path, message}.text());
  }

  SceneObject* build(const ObjNode& n, SceneObject* under, bool root) {
    SceneObject& o = scene.createObject(n.name, under);
    objects[n.id] = &o;
    // In a live scene a new active object creates its components at once; keep the new
    // tree hidden until every field is set.
    o.setActive(root && scene.live() ? false : n.active);
    o.setTag(n.tag);
    o.setLayer(n.layer);
    o.transform().setLocalPosition(n.position);
    o.transform().setLocalRotation(n.rotation);
    o.transform().setLocalScale(n.scale);
    auto& made = components[n.id];
    for (const CompNode& c : n.comps) {
      auto comp = c.type->create();
      comp->setEnabled(c.enabled);
      made.push_back(&o.addComponent(std::move(comp)));
    }
    for (const ObjNode* child : n.children) build(*child, &o, false);
    return &o;
  }

  const RefTarget* takeRef() {
    return nextRef < set->refs.size() ? &set->refs[nextRef++] : nullptr;
  }

  SceneObject* objectOf(const RefTarget& r, const std::string& path) {
    if (r.kind == RefTarget::Kind::Node) return objects[r.node->id];
    SceneObject* o = r.fromParent ? liveWalk(parent, r.path) : scene.find(r.path, true);
    if (!o)
      problem(path, "no object " + inQuotes(r.fromParent ? "../" + r.path : r.path) +
                        " in scene '" + scene.name() + "'");
    return o;
  }

  Component* componentOf(const RefTarget& r, const FieldType* ft, std::string_view op,
                         const std::string& path) {
    if (r.kind == RefTarget::Kind::Node) return components[r.node->id][static_cast<size_t>(r.comp)];
    SceneObject* o = objectOf(r, path);
    if (!o) return nullptr;
    int seen = 0;
    for (auto& c : o->components()) {
      const ComponentType* t = bp.registry->typeOf(*c);
      bool match = !r.type.empty() ? (t && t->name() == r.type && seen++ == r.typeIndex)
                                   : (ft ? ft->accepts(*c) : (t && t->op(op)));
      if (match) return (ft && !ft->accepts(*c)) ? nullptr : c.get();
    }
    problem(path, "no " + (r.type.empty() ? std::string("matching component") : r.type) + " on " +
                      inQuotes(o->path()));
    return nullptr;
  }

  struct Element {
    Applier* self;
    const json* value;
    const FieldType* type;
    std::string* path;
  };

  void apply(const json& v, const FieldType& t, void* dst, std::string& path) {
    switch (t.kind) {
      case FieldKind::Bool:
        *static_cast<bool*>(dst) = v.get<bool>();
        break;
      case FieldKind::Int:
        toInt(v, *static_cast<int*>(dst));
        break;
      case FieldKind::Float:
        toFloat(v, *static_cast<float*>(dst));
        break;
      case FieldKind::Double:
        toNumber(v, *static_cast<double*>(dst));
        break;
      case FieldKind::String:
        *static_cast<std::string*>(dst) = v.get<std::string>();
        break;
      case FieldKind::Enum: {
        int64_t n = 0;
        if (v.is_string())
          bp.registry->enumOf(t.cpp)->find(v.get_ref<const std::string&>(), n);
        else
          n = v.get<int64_t>();
        t.setEnum(dst, n);
        break;
      }
      case FieldKind::Vec2: {
        float f[2];
        toFloats(v, f, 2, "");
        *static_cast<Vec2*>(dst) = Vec2(f[0], f[1]);
        break;
      }
      case FieldKind::Vec3:
        toVec3(v, *static_cast<Vec3*>(dst));
        break;
      case FieldKind::Quat: {
        Vec3 e;
        toVec3(v, e);
        *static_cast<Quat*>(dst) = Quat::euler(e);
        break;
      }
      case FieldKind::Color:
        toColor(v, *static_cast<Color*>(dst));
        break;
      case FieldKind::List: {
        if (t.resize) t.resize(dst, v.size());
        const size_t len = path.size();
        for (size_t i = 0; i < v.size(); ++i) {
          path += pointerStep(i);
          Element e{this, &v[i], t.element.get(), &path};
          t.visit(
              dst, i,
              [](void* element, void* context) {
                auto* el = static_cast<Element*>(context);
                el->self->apply(*el->value, *el->type, element, *el->path);
              },
              &e);
          path.resize(len);
        }
        break;
      }
      case FieldKind::ObjectRef: {
        auto& ref = *static_cast<Ref<SceneObject>*>(dst);
        const RefTarget* r = v.is_null() ? nullptr : takeRef();
        ref = r ? Ref<SceneObject>(objectOf(*r, path)) : Ref<SceneObject>();
        break;
      }
      case FieldKind::ComponentRef: {
        const RefTarget* r = v.is_null() ? nullptr : takeRef();
        t.setComponent(dst, r ? componentOf(*r, &t, {}, path) : nullptr);
        break;
      }
      case FieldKind::Bindings:
        applyBindings(v, *static_cast<Bindings*>(dst), path);
        break;
      case FieldKind::Template:
        *static_cast<TemplateRef*>(dst) =
            v.is_null() ? TemplateRef{}
                        : TemplateRef{v.get<std::string>().substr(kTemplatePrefix.size())};
        break;
      case FieldKind::Asset:
        if (v.is_null()) {
          t.clearAsset(dst);
        } else if (!assets) {
          t.clearAsset(dst);
          problem(path, "no asset table for " + inQuotes(v.get_ref<const std::string&>()));
        } else if (!t.loadAsset(dst, *assets, v.get_ref<const std::string&>())) {
          problem(path, "unknown " + bp.registry->displayName(t.cpp, t.kind) + " " +
                            inQuotes(v.get_ref<const std::string&>()));
        }
        break;
    }
  }

  void applyBindings(const json& v, Bindings& out, std::string& path) {
    out.clear();
    if (v.is_null()) return;
    for (size_t i = 0; i < v.size(); ++i) {
      const json& b = v[i];
      const std::string p = path + pointerStep(i);
      BoundCall call;
      call.call = b["call"].get<std::string>();
      if (const RefTarget* r = takeRef()) call.target = componentOf(*r, nullptr, call.call, p);
      if (auto arg = b.find("arg"); arg != b.end()) {
        if (arg->is_boolean()) {
          call.arg = arg->get<bool>();
        } else if (arg->is_number_integer()) {
          int n = 0;
          toInt(*arg, n);
          call.arg = n;
        } else if (arg->is_number()) {
          float f = 0;
          toFloat(*arg, f);
          call.arg = f;
        } else if (arg->is_string()) {
          const std::string& s = arg->get_ref<const std::string&>();
          if (s.size() > 1 && s[0] == '@' && s[1] == '@') {
            call.arg = s.substr(1);
          } else if (!s.empty() && s[0] == '@') {
            const RefTarget* r = takeRef();
            call.arg = Ref<SceneObject>(r ? objectOf(*r, p + "/arg") : nullptr);
          } else {
            call.arg = s;
          }
        }
      }
      out.push_back(std::move(call));
    }
  }
};

}  // namespace

std::vector<SceneObject*> Blueprint::instantiate(Scene& scene, SceneObject* parent,
                                                 const Assets* assets,
                                                 const Placement* placement) const {
  std::vector<SceneObject*> roots;
  if (!ok()) {
    logError(errorSummary());
    return roots;
  }
  Applier a{*impl_, scene, parent, assets, {}, {}, nullptr, 0};
  a.objects.assign(impl_->nodes.size(), nullptr);
  a.components.resize(impl_->nodes.size());
  for (const ObjNode* r : impl_->roots) roots.push_back(a.build(*r, parent, true));
  for (const ObjNode& n : impl_->nodes)
    for (size_t i = 0; i < n.comps.size(); ++i)
      for (const FieldSet& s : n.comps[i].sets) {
        a.set = &s;
        a.nextRef = 0;
        std::string path = s.src.path;
        a.apply(*s.value, *s.field->type, s.field->address(*a.components[n.id][i]), path);
      }
  if (placement)
    for (SceneObject* r : roots)
      r->transform().setPositionAndRotation(placement->position, placement->rotation);
  if (scene.live())
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->setActive(impl_->roots[i]->active);
  return roots;
}

// --- entry points ---------------------------------------------------------------------------

std::shared_ptr<const json> DocumentCache::load(const std::filesystem::path& file,
                                                std::string& error) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(file); it != entries_.end()) {
      error = it->second.error;
      return it->second.doc;
    }
  }
  // Parse outside the lock: two threads may both read a file the first time; the
  // results are the same.
  auto doc = std::make_shared<json>();
  Entry e;
  if (readJsonFile(file, *doc, e.error)) e.doc = std::move(doc);
  std::lock_guard lock(mutex_);
  auto [it, inserted] = entries_.emplace(file, std::move(e));
  error = it->second.error;
  return it->second.doc;
}

std::string displayPath(const std::filesystem::path& file, const std::filesystem::path& assetsDir) {
  if (assetsDir.empty()) return file.generic_string();
  std::filesystem::path base = assetsDir.lexically_normal();
  if (base.filename().empty()) base = base.parent_path();
  std::filesystem::path rel = file.lexically_normal().lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") return file.generic_string();
  return (base.filename() / rel).generic_string();
}

std::unique_ptr<Blueprint> readSceneFile(const ReadOptions& options,
                                         const std::filesystem::path& file) {
  auto bp = std::make_unique<Blueprint>();
  BlueprintReader r(options, *bp);
  const int f = r.bp.fileIndex(displayPath(file, options.assetsDir));
  auto doc = std::make_shared<json>();
  std::string err;
  if (!readJsonFile(file, *doc, err)) {
    r.error(f, "", err);
    return bp;
  }
  r.bp.docs.push_back(doc);
  r.readScene(*doc, f);
  return bp;
}

std::unique_ptr<Blueprint> readTemplate(const ReadOptions& options, std::string_view path) {
  if (path.substr(0, kTemplatePrefix.size()) == kTemplatePrefix)
    path.remove_prefix(kTemplatePrefix.size());
  auto bp = std::make_unique<Blueprint>();
  BlueprintReader r(options, *bp);
  if (!validTemplatePath(path)) {
    r.error(r.bp.fileIndex("template:" + std::string(path)), "",
            "bad template path " + inQuotes(path));
    return bp;
  }
  const auto file = r.templateFile(path);
  const int f = r.bp.fileIndex(displayPath(file, options.assetsDir));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    r.error(f, "", "unknown template " + inQuotes(path));
    return bp;
  }
  std::string err;
  auto doc = r.loadDoc(file, err);
  if (!doc) {
    r.error(f, "", err);
    return bp;
  }
  r.bp.docs.push_back(doc);
  r.readTemplateDoc(*doc, f, std::string(path));
  return bp;
}

std::unique_ptr<Blueprint> readTemplateFile(const ReadOptions& options,
                                            const std::filesystem::path& file) {
  auto bp = std::make_unique<Blueprint>();
  BlueprintReader r(options, *bp);
  const int f = r.bp.fileIndex(displayPath(file, options.assetsDir));
  auto doc = std::make_shared<json>();
  std::string err;
  if (!readJsonFile(file, *doc, err)) {
    r.error(f, "", err);
    return bp;
  }
  r.bp.docs.push_back(doc);
  // The template's own name (for spotting a template that includes itself).
  std::filesystem::path rel = file.lexically_normal().lexically_relative(
      (options.assetsDir / "templates").lexically_normal());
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
  auto doc = std::make_shared<json>();
  std::string err;
  if (!parseJson(text, *doc, err)) {
    r.error(f, "", err);
    return bp;
  }
  r.bp.docs.push_back(doc);
  if (doc->is_object() && doc->contains("objects"))
    r.readScene(*doc, f);
  else
    r.readTemplateDoc(*doc, f, name);
  return bp;
}

}  // namespace platform
