#include "backends/web/WebDevice.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Locale.h"
#include "engine/Log.h"

EM_JS(char*, pp_device_locale, (), {
  const list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
  return allocateUTF8(String(list[0] || ""));
});
EM_JS(int, pp_device_online, (), { return navigator.onLine === false ? 0 : 1; });
EM_JS(void, pp_device_open, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(int, pp_device_clipboard, (const char* text), { return Module.ppDevice.copy(UTF8ToString(text)) ? 1 : 0; });
EM_JS(void, pp_device_vibrate, (int ms), { if (navigator.vibrate) navigator.vibrate(ms); });
EM_JS(void, pp_device_quit, (), { Module.ppDevice.quit(); });
EM_JS(int, pp_device_reduced_motion, (), {
  return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});

namespace backends::web {

bool IsOpenableUrl(const std::string& url) {
  std::string head = url.substr(0, 8);
  // The unsigned char parameter is needed: tolower is undefined for negative values other than
  // EOF.
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  size_t scheme = head.starts_with("https://") ? 8 : head.starts_with("http://") ? 7 : 0;
  if (scheme == 0 || url.size() <= scheme || url.size() > 4096) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

// The browser's answer is not stored in language_, so each call asks again until SetLanguage gives
// a name.
std::string WebDevice::Language() {
  if (!language_.empty()) return language_;
  char* locale = pp_device_locale();
  std::string name = engine::LanguageFromLocale(locale ? locale : "");
  // The text was malloc'd on the JavaScript side and is ours to free, once the name has been built
  // from it.
  std::free(locale);
  return name;
}

engine::Reachability WebDevice::GetReachability() {
  bool online = forced_ ? forcedOnline_ : pp_device_online() != 0;
  return online ? engine::Reachability::ViaLocalAreaNetwork : engine::Reachability::NotReachable;
}

void WebDevice::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    engine::Log::Warning("(Device) refused to open '" + url + "': only http and https addresses are opened");
    return;
  }
  pp_device_open(url.c_str());
}

void WebDevice::Quit() { pp_device_quit(); }

bool WebDevice::SetClipboard(const std::string& text) { return pp_device_clipboard(text.c_str()) != 0; }

bool WebDevice::PrefersReducedMotion() { return pp_device_reduced_motion() != 0; }

void WebHaptics::Trigger(engine::HapticKind kind) {
  using K = engine::HapticKind;
  // The || binds tighter than ?:, so Failure misses the first pair, meets the second and gives 60
  // ms.
  int ms = kind == K::Selection || kind == K::LightImpact ? 10 : kind == K::HeavyImpact || kind == K::Failure ? 60 : 30;
  pp_device_vibrate(ms);
}

}  // namespace backends::web
