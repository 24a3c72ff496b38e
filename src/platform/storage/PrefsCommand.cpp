#include "platform/storage/PrefsCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "platform/core/QuotedText.h"
#include "platform/storage/PreferenceStore.h"

namespace platform {

namespace {

constexpr int kOk = 0;
constexpr int kStoreFailed = 1;
constexpr int kUsage = 2;

void printUsage(std::ostream& os) {
  os << "usage: carpark prefs list\n"
        "       carpark prefs get KEY\n"
        "       carpark prefs set [--int|--float] KEY VALUE\n"
        "       carpark prefs reset\n";
}

// Text from the command line as a message shows it (cut to 60 characters, escaped).
std::string shown(std::string_view s) {
  return platform::quotedForMessage(s, 60);
}

int usageError(std::ostream& err, std::string_view problem) {
  err << "carpark prefs: " << problem << "\n";
  printUsage(err);
  return kUsage;
}

bool containsNoCase(std::string_view text, std::string_view word) {
  auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
  return it != text.end();
}

bool looksLikeFloat(std::string_view v) {
  return v.find_first_of(".eE") != std::string_view::npos || containsNoCase(v, "inf") ||
         containsNoCase(v, "nan");
}

// from_chars takes no leading '+', but people type one.
std::string_view withoutPlus(std::string_view v) {
  return v.size() > 1 && v[0] == '+' && v[1] != '-' ? v.substr(1) : v;
}

std::string formatFloat(float f) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, f);
  std::string s(buf, result.ptr);
  // "3" would read back as an int; keep the kind visible.
  if (!looksLikeFloat(s)) s += ".0";
  return s;
}

std::string formatEntry(const PreferenceStore::Entry& e) {
  return e.kind == PreferenceStore::Kind::Int ? std::to_string(e.intValue)
                                              : formatFloat(e.floatValue);
}

struct Value {
  PreferenceStore::Kind kind;
  int32_t i = 0;
  float f = 0.0f;
};

// The parsed value, or nullopt after a message on err.
std::optional<Value> parseValue(std::string_view text, std::optional<PreferenceStore::Kind> forced,
                                std::ostream& err) {
  const PreferenceStore::Kind kind =
      forced ? *forced
             : (looksLikeFloat(text) ? PreferenceStore::Kind::Float : PreferenceStore::Kind::Int);
  const std::string_view digits = withoutPlus(text);
  const char* first = digits.data();
  const char* last = digits.data() + digits.size();
  Value v{kind};
  std::from_chars_result r{};
  if (kind == PreferenceStore::Kind::Int) {
    r = std::from_chars(first, last, v.i);
  } else {
    r = std::from_chars(first, last, v.f, std::chars_format::general);
  }
  if (r.ec == std::errc::result_out_of_range) {
    err << "carpark prefs: " << shown(text) << " is out of range for a 32-bit "
        << (kind == PreferenceStore::Kind::Int ? "integer" : "float") << "\n";
    return std::nullopt;
  }
  if (digits.empty() || r.ec != std::errc() || r.ptr != last) {
    // "an integer" only when the caller asked for one; otherwise it is simply not a number.
    err << "carpark prefs: " << shown(text) << " is not "
        << (forced == PreferenceStore::Kind::Int ? "an integer" : "a number") << "\n";
    return std::nullopt;
  }
  return v;
}

bool storeExists(const std::filesystem::path& dataDir) {
  std::error_code ec;
  return std::filesystem::exists(dataDir / "prefs.sqlite3", ec);
}

int runSet(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
           std::ostream& err, const KnownKeyKind& knownKind) {
  std::optional<PreferenceStore::Kind> forced;
  std::vector<std::string_view> positional;
  bool optionsDone = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!optionsDone && a == "--") {
      optionsDone = true;
    } else if (!optionsDone && a == "--int") {
      forced = PreferenceStore::Kind::Int;
    } else if (!optionsDone && a == "--float") {
      forced = PreferenceStore::Kind::Float;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return usageError(err, "set needs KEY and VALUE");
  if (positional[0].empty()) return usageError(err, "the KEY is empty");
  // A key the game reads as an integer stored as a float would read back as 0 (or be cut
  // short): the game's own kind wins over how the text looks.
  if (const auto kind = knownKind ? knownKind(positional[0]) : std::nullopt) {
    const char* kindName = *kind == PreferenceStore::Kind::Int ? "a whole number" : "a number";
    std::ostringstream why;
    // Nor has the game a use for an endless or undefined amount (it reads NaN as 0); other
    // keys take any float, so that a listed store can be written back exactly.
    std::optional<Value> fits;
    if (!(forced && *forced != *kind)) fits = parseValue(positional[1], kind, why);
    if (!fits || (fits->kind == PreferenceStore::Kind::Float && !std::isfinite(fits->f))) {
      err << "carpark prefs: " << positional[0] << " holds " << kindName << "; "
          << shown(positional[1]) << " does not fit\n";
      return kUsage;
    }
    forced = kind;
  }
  const std::optional<Value> value = parseValue(positional[1], forced, err);
  if (!value) return kUsage;

  auto store = PreferenceStore::open(dataDir);
  if (store->readOnly()) {
    err << "carpark prefs: " << store->file().string() << " cannot be written; nothing changed\n";
    return kStoreFailed;
  }
  if (value->kind == PreferenceStore::Kind::Int) {
    store->setInt(positional[0], value->i);
  } else {
    store->setFloat(positional[0], value->f);
  }
  return kOk;
}

}  // namespace

int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err, const KnownKeyKind& knownKind) {
  if (args.empty()) return usageError(err, "missing subcommand");
  const std::string& command = args[0];
  // A data folder that is a file holds no store: saying nothing would look like an empty one.
  std::error_code ec;
  if (std::filesystem::exists(dataDir, ec) && !std::filesystem::is_directory(dataDir, ec) &&
      command != "help" && command != "--help" && command != "-h") {
    err << "carpark prefs: the data folder " << dataDir.string() << " is not a folder\n";
    return kStoreFailed;
  }
  try {
    if (command == "help" || command == "--help" || command == "-h") {
      printUsage(out);
      return kOk;
    }
    if (command == "list") {
      if (args.size() != 1) return usageError(err, "list takes no arguments");
      // Reading never creates a store that was not there.
      if (!storeExists(dataDir)) return kOk;
      for (const auto& e : PreferenceStore::open(dataDir)->entries()) {
        out << e.key << "=" << formatEntry(e) << "\n";
      }
      return kOk;
    }
    if (command == "get") {
      if (args.size() != 2) return usageError(err, "get needs exactly one KEY");
      if (!storeExists(dataDir)) {
        out << "0\n";
        return kOk;
      }
      // Print in the stored kind, not as an int read, so floats survive a get/set round trip.
      const auto entry = PreferenceStore::open(dataDir)->find(args[1]);
      out << (entry ? formatEntry(*entry) : std::string("0")) << "\n";
      return kOk;
    }
    if (command == "set") return runSet(args, dataDir, err, knownKind);
    if (command == "reset") {
      if (args.size() != 1) return usageError(err, "reset takes no arguments");
      auto store = PreferenceStore::open(dataDir);
      if (store->readOnly()) {
        err << "carpark prefs: " << store->file().string()
            << " cannot be written; nothing changed\n";
        return kStoreFailed;
      }
      store->deleteAll();
      return kOk;
    }
  } catch (const std::runtime_error& e) {
    err << "carpark prefs: " << e.what() << "\n";
    return kStoreFailed;
  }
  return usageError(err, "unknown subcommand " + shown(command));
}

}  // namespace platform
