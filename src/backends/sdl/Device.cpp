/*
 * Answers what the game asks of its desktop platform: language, version, network state, links,
 * clipboard, quitting and haptics. The free functions read the environment, /proc and /sys afresh
 * on each call and keep no state. DesktopDevice puts its own settings ahead of them: a language
 * that was set beats the environment, and the offline flag beats the routing table. Opening a link
 * goes through the address check first, then through a detached process that reports a failed
 * start back over a pipe.
 */
#include "backends/sdl/Device.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"

#ifndef PP_VERSION
#define PP_VERSION "0.0.0"
#endif

namespace backends::sdl {

using namespace engine;
namespace {

struct Code {
  const char* code;
  const char* name;
};
// Language codes (ISO 639) to the device-language names the game uses.
constexpr Code kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"}, {"eu", "Basque"}, {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"}, {"cs", "Czech"}, {"da", "Danish"}, {"nl", "Dutch"}, {"en", "English"},
    {"et", "Estonian"}, {"fo", "Faroese"}, {"fi", "Finnish"}, {"fr", "French"}, {"de", "German"},
    {"el", "Greek"}, {"he", "Hebrew"}, {"iw", "Hebrew"}, {"hu", "Hungarian"}, {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"}, {"ko", "Korean"},
    {"lv", "Latvian"}, {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"}, {"no", "Norwegian"},
    {"pl", "Polish"}, {"pt", "Portuguese"}, {"ro", "Romanian"}, {"ru", "Russian"}, {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"es", "Spanish"},
    {"sv", "Swedish"}, {"th", "Thai"}, {"tr", "Turkish"}, {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
    {"hi", "Hindi"}, {"fa", "Persian"}, {"uz", "Uzbek"}, {"ms", "Malay"},
};

std::string Lower(std::string_view s) {
  std::string o(s);
  // tolower is undefined for negative values, which bytes above 0x7F become where char is signed,
  // hence the cast.
  for (auto& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}

}  // namespace

std::string LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; BCP 47 dashes too ("zh-Hant-TW").
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts;
  std::string cur;
  for (char c : locale) {
    if (c == '_' || c == '-') {
      parts.push_back(Lower(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last part has no separator after it. This push also guarantees that parts[0] exists when
  // the locale is empty.
  parts.push_back(Lower(cur));
  const std::string& lang = parts[0];
  if (lang == "zh") {
    // The first known subtag decides, so "zh_Hant_CN" is Traditional: "hant" is met before "cn".
    for (size_t i = 1; i < parts.size(); ++i) {
      const std::string& p = parts[i];
      if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return "Chinese (Traditional)";
      if (p == "hans" || p == "cn" || p == "sg") return "Chinese (Simplified)";
    }
    return "Chinese";
  }
  // "pt_BR.UTF-8" arrives here as "pt". A locale such as "C" matches no entry and falls through to
  // English.
  for (const auto& c : kLanguages)
    if (lang == c.code) return c.name;
  return "English";
}

std::string LocaleFromEnvironment() {
  // LANGUAGE is a colon-separated list: "de:fr" gives "de". If it holds nothing but colons, the
  // variables below are tried.
  if (const char* l = std::getenv("LANGUAGE"); l && *l) {
    std::string s(l);
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, ':'))
      if (!item.empty()) return item;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return {};
}

bool IsOpenableUrl(std::string_view url) {
  std::string l = Lower(url.substr(0, 8));
  size_t scheme = l.starts_with("https://") ? 8 : l.starts_with("http://") ? 7 : 0;
  if (scheme == 0 || url.size() <= scheme || url.size() > 4096) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    // Compared as unsigned, so the bytes of UTF-8 characters count as above 0x7F and pass.
    return u <= 0x20 || u == 0x7F;
  });
}

// Reads the IPv4 routing table, where destination 00000000 is the default route and flag 0x1 means
// the route is up. If the table cannot be read, the loop does not run and the answer is
// NotReachable.
Reachability SystemReachability() {
  std::ifstream route("/proc/net/route");
  std::string line;
  std::getline(route, line);  // header
  while (std::getline(route, line)) {
    std::istringstream in(line);
    std::string iface, dest, gateway;
    unsigned flags = 0;
    if (!(in >> iface >> dest >> gateway >> std::hex >> flags)) continue;
    if (iface == "lo" || dest != "00000000" || !(flags & 0x1)) continue;
    std::ifstream state("/sys/class/net/" + iface + "/operstate");
    std::string s;
    state >> s;
    // Tunnels report "unknown" while they carry traffic.
    if (s == "up" || s == "unknown") return Reachability::ViaLocalAreaNetwork;
  }
  return Reachability::NotReachable;
}

std::string DesktopDevice::Language() {
  return language_.empty() ? LanguageFromLocale(LocaleFromEnvironment()) : language_;
}

std::string DesktopDevice::AppVersion() { return PP_VERSION; }

Reachability DesktopDevice::GetReachability() { return offline_ ? Reachability::NotReachable : SystemReachability(); }

void DesktopDevice::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("(Device) refused to open '" + url + "': only http and https addresses are opened");
    return;
  }
  // Fork twice so the browser launcher is never left a zombie and we never wait on it. A pipe
  // closed by a successful exec tells whether the launcher could start at all.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    Log::Warning("(Device) no browser could be started for " + url + ": " + std::strerror(errno));
    return;
  }
  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    Log::Warning("(Device) no browser could be started for " + url + ": " + std::strerror(errno));
    return;
  }
  if (child == 0) {
    if (fork() == 0) {
      // A session of its own keeps signals from the game's terminal, such as Ctrl+C, away from the
      // browser.
      setsid();
      char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
      execvp("xdg-open", argv);
      // Reached only when exec failed; errno is saved before write can change it.
      int err = errno;
      ssize_t ignored = write(report[1], &err, sizeof err);
      (void)ignored;
      // _exit skips the exit handlers and stdio buffers copied from the game, which must not run
      // or be flushed twice.
      _exit(127);
    }
    _exit(0);
  }
  // The parent's own write end has to go first, or the read below would wait for an end of file
  // that cannot come.
  close(report[1]);
  int status = 0;
  waitpid(child, &status, 0);
  int err = 0;
  ssize_t got = 0;
  do got = read(report[0], &err, sizeof err);
  while (got < 0 && errno == EINTR);
  close(report[0]);
  // A whole int is the errno of a failed exec; a closed pipe gives 0 bytes instead.
  if (got == static_cast<ssize_t>(sizeof err)) {
    std::string why = err == ENOENT ? "xdg-open is not installed (Debian: xdg-utils)" : std::strerror(err);
    Log::Warning("(Device) no browser could be started for " + url + ": " + why);
    return;
  }
  Log::Info("(Device) opening " + url);
}

void DesktopDevice::Quit() {
  // Only raises a flag on the world; without a world the call does nothing.
  if (world_) world_->quitRequested = true;
}

bool DesktopDevice::SetClipboard(const std::string& text) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

void DesktopHaptics::Trigger(HapticKind kind) {
  ++count_;
  Log::Info(std::string("(Haptics) ") + HapticName(kind));
}

}  // namespace backends::sdl
