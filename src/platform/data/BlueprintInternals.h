// What a blueprint holds once read: the expanded object tree, each component's field values still
// as JSON, and where each reference points. Shared by the reading, checking and building code of
// this folder only.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/data/Blueprint.h"
#include "platform/data/Registry.h"

namespace platform {

namespace blueprint {

using nlohmann::json;

/// A key any JSON object of scene data may have, and that reading skips.
inline constexpr std::string_view kCommentKey = "//";

struct ObjNode;

struct Source {
  int file = 0;
  std::string path;
};

// Where a reference points: an object (and maybe one of its components) of this blueprint, or a
// path to look up in the live scene when the blueprint is instantiated.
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

struct Scope;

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

// The roots of one file instance (a scene, or one inclusion of a template) under the names that
// file gives them; references look here first, then in the outer scopes.
struct Scope {
  std::vector<std::pair<std::string, ObjNode*>> roots;
  const Scope* outer = nullptr;
  bool open = false;         // outermost, and more objects live beyond (the live scene)
  std::string includedFrom;  // "FILE: PATH" of the inclusion, for messages

  // The roots with this name, in file order. References are resolved only once every root is known,
  // so the index is made on first use and never goes stale.
  const std::vector<ObjNode*>& named(std::string_view name) const;

 private:
  mutable std::map<std::string, std::vector<ObjNode*>, std::less<>> byName;
  mutable bool indexed = false;
};

/// "/Root/Child/Leaf".
std::string nodePath(const ObjNode* n);
/// The object below `from` along segs[i...] (the first match in file order), or nullptr.
const ObjNode* walkDown(const ObjNode* from, const std::vector<std::string_view>& segs, size_t i);

}  // namespace blueprint

struct Blueprint::Impl {
  const Registry* registry = nullptr;
  std::vector<std::string> files;
  std::vector<std::shared_ptr<const blueprint::json>> docs;  // keep the values FieldSets point at
  std::deque<blueprint::ObjNode> nodes;
  std::deque<blueprint::Scope> scopes;
  std::vector<blueprint::ObjNode*> roots;
  std::vector<Diagnostic> diagnostics;
  size_t moreDiagnostics = 0;
  bool liveOuter = false;  // references may leave the file (a template)

  /// The index of the file named `display` in `files`, added on first use.
  int fileIndex(const std::string& display);
};

}  // namespace platform
