// Reads scene data into a blueprint: objects and their components, templates included and
// overridden, then every field value checked and every reference resolved. One reader serves one
// blueprint, for the length of one read.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/BlueprintInternals.h"

namespace platform {

struct BlueprintReader {
  using json = blueprint::json;
  using ObjNode = blueprint::ObjNode;
  using CompNode = blueprint::CompNode;
  using FieldSet = blueprint::FieldSet;
  using RefTarget = blueprint::RefTarget;
  using Scope = blueprint::Scope;

  const ReadOptions& opt;
  Blueprint::Impl& bp;
  const Registry& reg;
  size_t objectCount = 0;
  bool tooMany = false;
  std::vector<std::string> templateStack;

  BlueprintReader(const ReadOptions& o, Blueprint& b);

  /// Records a fault (once; counted but not kept past ReadOptions::maxDiagnostics).
  void error(int file, std::string path, std::string message);

  // --- files (BlueprintReader.cpp) ---

  /// A template's file, from its path ("cars/Car0").
  std::filesystem::path templateFile(std::string_view path) const;
  /// A file parsed afresh, without a cache; nullptr with `err` set when it cannot be read.
  static std::shared_ptr<const json> parseFile(const std::filesystem::path& file, std::string& err);
  /// Parses `file` through the cache when there is one.
  std::shared_ptr<const json> loadDoc(const std::filesystem::path& file, std::string& err);
  /// Keeps a parsed document with the blueprint (field values point into it) and returns it;
  /// nullptr, with `err` reported at the top of `file`, when `doc` is null.
  const json* keep(std::shared_ptr<const json> doc, int file, const std::string& err);
  /// { "objects": [ ... ] }, then every value checked.
  void readScene(const json& doc, int file);
  /// A template as the root of the blueprint, then every value checked.
  void readTemplateDoc(const json& doc, int file, std::string name);

  // --- objects and components (BlueprintReader.cpp) ---

  ObjNode& newNode(ObjNode* parent);
  /// The keys objects, inclusions and overrides share. False when `key` is not one of them.
  bool readProp(const std::string& key, const json& v, ObjNode& n, int file,
                const std::string& path);
  /// Every key of `j` but those in `skip` onto `n`: the shared ones, "components" and (when
  /// `children`) "children".
  void readObjectKeys(const json& j, ObjNode& n, int file, const std::string& path,
                      const Scope* scope, bool children,
                      std::initializer_list<std::string_view> skip = {});
  ObjNode* buildObject(const json& j, int file, const std::string& path, const Scope* scope,
                       ObjNode* parent);
  void readChildren(const json& v, ObjNode& n, int file, const std::string& path,
                    const Scope* scope);
  /// The node tree of the model file named by an object's "model" key, as its children.
  void readModel(const json& v, ObjNode& n, int file, const std::string& path,
                 const Scope* scope);
  void readComponents(const json& v, ObjNode& n, int file, const std::string& path,
                      const Scope* scope);
  void readComponentKeys(const json& c, CompNode& comp, int file, const std::string& path,
                         const Scope* scope, bool allowType);

  // --- templates (TemplateInclusion.cpp) ---

  /// Why `name` names no template file ("bad template path", "unknown template"), or "".
  std::string templateFault(std::string_view name) const;
  /// An object that includes a template, with its own keys applied over the template's.
  ObjNode* buildInclude(const json& j, int file, const std::string& path, const Scope* outer,
                        ObjNode* parent);
  /// Builds one instance of the template `name`; errors about finding it go to file/path.
  ObjNode* buildTemplate(std::string_view name, int file, const std::string& path,
                         const Scope* outer, ObjNode* parent, const std::string& includePath);
  ObjNode* buildTemplateRoot(const json& doc, int file, std::string name, Scope& scope,
                             ObjNode* parent);
  /// "overrides": { "Child/Path#Type[i]": { field: value }, "Child/Path": { "active": false } }
  void readOverrides(const json& v, ObjNode& root, std::string_view tname, int file,
                     const std::string& path, const Scope* scope);

  // --- references (ReferenceResolution.cpp) ---

  enum class Want { Object, Component, Target };

  struct Ctx {
    const ObjNode* owner;
    FieldSet* set;
    int file;
  };

  void fail(const Ctx& c, const std::string& path, std::string message);
  /// Resolves "@path", "@path#Type" or "@path#Type[i]". `ft` is the ComponentRef field type
  /// (Want::Component); `op` the operation a binding calls (Want::Target). `type` is set to the
  /// component type reached when it is known.
  bool resolve(std::string_view text, Want want, const FieldType* ft, std::string_view op, Ctx& c,
               const std::string& path, RefTarget& out, const ComponentType** type);

  // --- field values (FieldCheck.cpp) ---

  /// Checks `v` as a value of `t`, resolving its references into the field set.
  void checkValue(const json& v, const FieldType& t, std::string& path, Ctx& c);
  void checkBindings(const json& v, std::string& path, Ctx& c);
  /// Checks every field value of every object read.
  void checkAll();
};

}  // namespace platform
