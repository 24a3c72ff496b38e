// The remote values: registers the in-app defaults of the five remote keys, fetches the
// remote document once, activates it, and reads typed values with fallbacks for the time
// before it is initialized. The first instance survives scene loads; later ones remove
// themselves.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): iniliaze, isDealayCompleteForAds.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/remote/RemoteConfig.h"

namespace carpark {

/// The document check for the remote values: empty when every known key present has its
/// shape ("FloorID" and "OpenAd" true or false, "AdDelay" and "ModeNumberPos" numbers,
/// "AdIds" an ad-id document), else which key is wrong and how. A pure function: it runs
/// on the fetch's worker and may outlive every scene.
std::string remoteDocumentFault(const std::map<std::string, std::string>& values);

class RemoteValues : public platform::Component {
 public:
  static RemoteValues* Instance;
  /// Last time isDealayCompleteForAds answered true: seconds of the engine's real-time
  /// (monotonic) clock; empty when never.
  static std::optional<double> Time1ForAds;

  /// Set once the defaults are registered and the fetch has started.
  bool is_initialized = false;
  /// The built-in ad-id document: the default of "AdIds".
  std::string AdIds;
  /// The start-up hook: iniliaze when the object starts (set in the first scene).
  bool initializeOnStart = false;

  void iniliaze();
  std::shared_ptr<platform::remote::FetchTask> FetchDataAsync();
  /// The client's value for `key`, read once and logged.
  platform::remote::ConfigValue getRemoteValue(const std::string& key);

  bool isFloorIDEnabled();
  bool isOpenAdEnabled();
  bool isDealayCompleteForAds();
  std::string ReturnAdIds();
  double ModeNumberPos();
  void setTime1ForAds();

  /// Writes "RemoteConfig::" + msg to the platform log (any thread).
  static void log(const std::string& msg);
  /// The fetch continuation: on the fetch's worker thread, it touches only the client and
  /// the log.
  static void FetchComplete(const platform::remote::FetchTask& task,
                            platform::remote::RemoteConfig& client);

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  platform::remote::RemoteConfig& client();
};

}  // namespace carpark
