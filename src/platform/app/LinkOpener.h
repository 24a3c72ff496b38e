// Opening a link in the system browser: only http and https addresses, handed to
// xdg-open as its one argument (never through a shell). An engine-wide service; headless
// runs install one that only logs, so tests and scripted runs never start a browser.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

enum class LinkResult {
  Opened,
  NotHttp,       ///< a scheme other than http or https, or none
  Malformed,     ///< empty host, spaces or control characters, or over 2048 bytes
  LaunchFailed,  ///< the browser launcher could not be started
};

/// "opened", "not an http or https address", "malformed address", "the browser could not
/// be started".
const char* describe(LinkResult result);

/// Whether `url` may be opened (Opened when it may).
LinkResult checkLink(std::string_view url);

class LinkOpener {
 public:
  /// Starts a program with the argument vector (argv[0] is looked up in PATH); false when
  /// it cannot be started. Does not wait for it.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  /// The system launcher: xdg-open.
  LinkOpener();
  explicit LinkOpener(Launcher launcher) : launcher_(std::move(launcher)) {}

  /// Checks `url`, then opens it; every outcome but Opened is also logged.
  LinkResult open(std::string_view url);

  /// The engine's opener, installed with the system launcher on first use.
  static LinkOpener& of(Engine& engine) {
    if (LinkOpener* o = engine.find<LinkOpener>()) return *o;
    return engine.provide(std::make_unique<LinkOpener>());
  }

 private:
  Launcher launcher_;
};

}  // namespace platform
