/*
 * Resolves reference text such as "@/Car/Wheel#Type[1]" to a node of the blueprint, or to a Live
 * target that keeps the path for a later lookup. BlueprintReader::resolve splits off and checks
 * the type, finds the object, then picks a component on it. Absolute paths search the scopes
 * outwards using Scope::named and walkDown; relative ones step from the owning node. Faults are
 * reported through fail under the JSON path of the reference.
 */
#include <nlohmann/json.hpp>

#include "platform/data/BlueprintReader.h"
#include "platform/data/DataMessages.h"
#include "platform/data/ScenePaths.h"

namespace platform {

namespace blueprint {

// The index is built on the first call and not refreshed, so all roots must be in place before the
// first lookup. Several roots may share a name and stay in order.
const std::vector<ObjNode*>& Scope::named(std::string_view name) const {
  if (!indexed) {
    for (auto& [n, r] : roots) byName[n].push_back(r);
    indexed = true;
  }
  static const std::vector<ObjNode*> kNone;
  auto it = byName.find(name);
  return it == byName.end() ? kNone : it->second;
}

// Prepends each ancestor in turn, giving "/Car/Wheel" for Wheel under Car, and an empty string for
// null.
std::string nodePath(const ObjNode* n) {
  std::string p;
  for (; n; n = n->parent) p = "/" + n->name + p;
  return p;
}

// Depth-first with backtracking: if two siblings are called "A" and only the second has a child
// "B", the path A/B is still found. Returns `from` itself once all the segments are used up.
const ObjNode* walkDown(const ObjNode* from, const std::vector<std::string_view>& segs, size_t i) {
  if (i == segs.size()) return from;
  for (const ObjNode* c : from->children)
    if (c->name == segs[i])
      if (const ObjNode* f = walkDown(c, segs, i + 1)) return f;
  return nullptr;
}

}  // namespace blueprint

using namespace blueprint;

void BlueprintReader::fail(const Ctx& c, const std::string& path, std::string message) {
  error(c.file, path, std::move(message));
}

bool BlueprintReader::resolve(std::string_view text, Want want, const FieldType* ft,
                              std::string_view op, Ctx& c, const std::string& path, RefTarget& out,
                              const ComponentType** type) {
  // Cleared first, so the caller sees null after any failure and for a reference that names no
  // component.
  if (type) *type = nullptr;
  if (text.empty() || text.front() != '@') {
    fail(c, path, "a reference starts with '@', got " + inQuotes(text));
    return false;
  }
  std::string_view body = text.substr(1);
  const size_t hash = body.find('#');
  // Without a '#', `hash` is npos and this takes the whole body. "@#Type" leaves it empty, which
  // means the owner itself.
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
    // Checked before the object is searched for, so a wrong type is reported even when the path is
    // wrong too. `ft` must be set when a component is wanted.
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
    // The innermost scope with a full match wins, so a template's own objects hide outer ones with
    // the same path.
    for (const Scope* s = c.set->scope; s && !node; s = s->outer) {
      for (const ObjNode* r : s->named(segs[0]))
        if ((node = walkDown(r, segs, 1))) break;
      // Only the outermost scope decides whether an unmatched path may be left for the live scene.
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
      // No node exists yet, so the path, type name and index are kept as text. With no type named,
      // `*type` stays null.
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
        // Going above the root is allowed only when the blueprint may be placed under objects
        // outside it.
        if (!bp.liveOuter) {
          fail(c, path, "'..' goes above the root object " + inQuotes(nodePath(node)));
          return false;
        }
        std::string rest;
        // Keeps what follows this "..": from a root object, "@../Marker/Left" leaves
        // "Marker/Left", and the `true` below marks the path as starting above the root.
        for (size_t k = i + 1; k < segs.size(); ++k) {
          if (!rest.empty()) rest.push_back('/');
          rest.append(segs[k]);
        }
        out = RefTarget{RefTarget::Kind::Live, nullptr, -1, true, rest, typeName, typeIndex};
        if (type) *type = named;
        return true;
      }
      // Takes the first child of that name and does not go back to a later namesake, unlike
      // walkDown.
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

  // A component index of -1 stands for the object as a whole, which is all that Want::Object
  // needs.
  out = RefTarget{RefTarget::Kind::Node, node, -1, false, {}, {}, 0};
  if (want == Want::Object) return true;
  int seen = 0;
  for (size_t i = 0; i < node->comps.size(); ++i) {
    const ComponentType* t = node->comps[i].type;
    // `seen` goes up only for components of the named type, so "#Type[1]" picks the second of that
    // type whatever lies between. Without a type, the first component that fits the field or has
    // the operation is taken.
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
    fail(c, path, "no " + typeSpecText(typeName, typeIndex) + " on " + inQuotes(nodePath(node)));
  else if (want == Want::Component)
    fail(c, path, "no " + reg.displayName(ft->cpp, ft->kind) + " on " + inQuotes(nodePath(node)));
  else
    fail(c, path,
         "no component with operation " + inQuotes(op) + " on " + inQuotes(nodePath(node)));
  return false;
}

}  // namespace platform
