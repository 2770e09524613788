#pragma once
// engine::IDevice and engine::IHaptics from the browser: the language from
// navigator.languages (the desktop's locale rules), reachability from the online/offline
// events, addresses opened in a new tab (http and https only), the clipboard for sharing,
// vibration where the browser has it.
#include <string>

#include "engine/Platform.h"

namespace backends::web {

// Only http:// and https:// addresses without spaces or control characters.
bool IsOpenableUrl(const std::string& url);

class WebDevice : public engine::IDevice {
 public:
  std::string Language() override;
  std::string AppVersion() override { return PP_VERSION; }
  std::string PackageId() override { return "com.pocketpuzzles.web"; }
  engine::Reachability GetReachability() override;
  void OpenURL(const std::string& url) override;
  void Quit() override;
  bool SetClipboard(const std::string& text) override;
  bool PrefersReducedMotion() override;

  // A language chosen by the page (a test's or the address's ?lang=), else the browser's.
  void SetLanguage(std::string name) { language_ = std::move(name); }
  // The driver's "online" command overrides the browser's state until the page reloads.
  void ForceOnline(bool online) {
    forced_ = true;
    forcedOnline_ = online;
  }

 private:
  std::string language_;
  bool forced_ = false, forcedOnline_ = true;
};

class WebHaptics : public engine::IHaptics {
 public:
  void Trigger(engine::HapticKind kind) override;
};

}  // namespace backends::web
