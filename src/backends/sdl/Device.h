#pragma once
// engine::IDevice and engine::IHaptics for the desktop.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Platform.h"

namespace engine {
class World;
}

namespace backends::sdl {

using namespace engine;

// "pt_BR.UTF-8" -> "Portuguese", "zh_TW" -> "Chinese (Traditional)", bare "zh" -> "Chinese";
// unknown or empty -> "English".
std::string LanguageFromLocale(std::string_view locale);
// The first non-empty of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES, LANG.
std::string LocaleFromEnvironment();
// Only http:// and https:// addresses without spaces or control characters.
bool IsOpenableUrl(std::string_view url);
// A non-loopback interface that is up and carries the default route.
Reachability SystemReachability();

class DesktopDevice : public IDevice {
 public:
  explicit DesktopDevice(World* world = nullptr) : world_(world) {}
  void SetWorld(World* world) { world_ = world; }
  // Empty: from the environment.
  void SetLanguage(std::string language) { language_ = std::move(language); }
  void SetPackageId(std::string id) { packageId_ = std::move(id); }
  // Forces "no internet" (the offline flag); otherwise reachability comes from the OS.
  void SetOffline(bool offline) { offline_ = offline; }

  std::string Language() override;
  std::string AppVersion() override;
  std::string PackageId() override { return packageId_; }
  Reachability GetReachability() override;
  // Opens http(s) addresses in the desktop's browser (xdg-open, no shell); refuses others.
  void OpenURL(const std::string& url) override;
  void Quit() override;
  bool SetClipboard(const std::string& text) override;

 private:
  World* world_;
  std::string language_;
  std::string packageId_ = "com.pocketpuzzles.app";
  bool offline_ = false;
};

// Nothing vibrates on a desktop: each haptic is written to the log.
class DesktopHaptics : public IHaptics {
 public:
  void Trigger(HapticKind kind) override;
  int count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace backends::sdl
