/*
 * Checks recorded field values against their registered types and resolves the references in them,
 * without writing to any component. checkAll walks every field set and hands its value to
 * checkValue, which recurses into lists and passes bindings to checkBindings. Resolved targets
 * collect in the set's refs, and faults go through fail with the JSON path of the exact value. It
 * relies on the whole object tree having been built.
 */
#include <nlohmann/json.hpp>

#include "platform/data/BlueprintReader.h"
#include "platform/data/DataMessages.h"
#include "platform/data/FieldValues.h"
#include "platform/data/JsonText.h"
#include "platform/data/ScenePaths.h"

namespace platform {

using namespace blueprint;

// `path` is one buffer shared by the recursion: a call may extend it but must restore it before
// returning. Targets are added to c.set->refs in the order the walk meets them, and a null
// reference adds none.
void BlueprintReader::checkValue(const json& v, const FieldType& t, std::string& path, Ctx& c) {
  std::string e;
  switch (t.kind) {
    case FieldKind::Bool:
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::Double:
    case FieldKind::String:
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Quat:
    case FieldKind::Color:
      e = readPlainValue(v, t.kind, nullptr);
      break;
    case FieldKind::Enum: {
      // The missing-type test has to lead the chain, since the later branches use info. A string
      // must be a known name and an integer a known value; 2.0 is parsed as a floating-point
      // number, so it is refused even where 2 is valid.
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
    case FieldKind::List:
      // fixedSize is 0 for a vector, which takes any length. For an array of 3, two entries give
      // "expected 3 entries, got 2" and the entries themselves are not checked.
      if (!v.is_array()) {
        e = "expected an array" + got(v);
      } else if (t.fixedSize && v.size() != t.fixedSize) {
        e = "expected " + std::to_string(t.fixedSize) + " entries, got " + std::to_string(v.size());
      } else {
        // Each entry's step is cut off again after its check. Without that, the second entry of
        // "/list" would be reported at "/list/0/1".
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
        // When resolve fails, no target is added and e stays empty, so nothing is reported from
        // here.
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
        // substr(0, n) of a shorter string is the whole string, so a value shorter than the prefix
        // simply compares unequal. The second substr runs only after the prefix matched, so its
        // start is within the string.
        std::string_view s = v.get_ref<const std::string&>();
        if (s.substr(0, kTemplatePrefix.size()) != kTemplatePrefix)
          e = "expected \"template:PATH\", got " + inQuotes(s);
        else
          e = templateFault(s.substr(kTemplatePrefix.size()));
      }
      break;
    case FieldKind::Asset:
      // The name is looked up only when the options ask for it and the registry has assets;
      // otherwise any string passes.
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
  // Reports the fault of this value alone. List entries and bindings have reported their own by
  // now, under their longer paths.
  if (!e.empty()) fail(c, path, e);
}

void BlueprintReader::checkBindings(const json& v, std::string& path, Ctx& c) {
  if (v.is_null()) return;
  if (!v.is_array()) {
    fail(c, path, "expected an array of calls [{\"target\", \"call\", \"arg\"}]" + got(v));
    return;
  }
  // Each call is checked on its own: a fault that ends one entry moves on to the next. An unknown
  // key is reported but does not end the entry.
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
    // Stays null when resolve cannot tell which component type the target reaches; the comparison
    // with the operation's argument is then skipped.
    const ComponentType* type = nullptr;
    if (!resolve(target->get_ref<const std::string&>(), Want::Target, nullptr, op, c, p + "/target",
                 r, &type))
      continue;
    // The target goes in before any object argument, so a call with both adds two entries in that
    // order. It remains even if the argument turns out to be faulty.
    c.set->refs.push_back(std::move(r));
    auto arg = b.find("arg");
    if (arg == b.end()) continue;
    const std::string ap = p + "/arg";
    ArgKind kind = ArgKind::None;
    if (!callArgKind(*arg, kind)) {
      fail(c, ap, "an argument is true/false, a number, a string or \"@path\"" + got(*arg));
      continue;
    }
    // Filled only for a floating-point argument, the one case below that needs the value as well
    // as its kind.
    OpArg sample;
    if (kind == ArgKind::Int) {
      // The number itself is dropped; toInt is called for its message when the value cannot be
      // read as an int.
      int n;
      if (auto e = toInt(*arg, n); !e.empty()) {
        fail(c, ap, e);
        continue;
      }
    } else if (kind == ArgKind::Float) {
      float f;
      if (auto e = toFloat(*arg, f); !e.empty()) {
        fail(c, ap, e);
        continue;
      }
      sample = f;
    } else if (kind == ArgKind::Object) {
      RefTarget ar;
      if (!resolve(arg->get_ref<const std::string&>(), Want::Object, nullptr, {}, c, ap, ar,
                   nullptr))
        continue;
      c.set->refs.push_back(std::move(ar));
    }
    // An operation the type does not have is passed over here without a message.
    const OpInfo* info = type ? type->op(op) : nullptr;
    if (!info || kind == ArgKind::None) continue;
    if (info->arg == ArgKind::None) {
      fail(c, ap, "operation " + inQuotes(op) + " of " + type->name() + " takes no argument");
    } else {
      // Numbers may cross kinds: 3 fits an operation taking a float, while a floating-point
      // argument for one taking an integer fits only if convertArg accepts that value. Other kinds
      // must match exactly.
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

// Ctx holds the address of the set being checked, so node, component and set lists must not change
// during the walk; only the set's refs grow.
void BlueprintReader::checkAll() {
  for (ObjNode& n : bp.nodes)
    for (CompNode& comp : n.comps)
      for (FieldSet& s : comp.sets) {
        Ctx c{&n, &s, s.src.file};
        // A copy, because checkValue edits the path in place and the set's source must keep the
        // original.
        std::string path = s.src.path;
        checkValue(*s.value, *s.field->type, path, c);
      }
}

}  // namespace platform
