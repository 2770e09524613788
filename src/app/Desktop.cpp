#include "app/Desktop.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <future>
#include <map>
#include <string>

#include "app/AppHost.h"
#include "app/NextScreens.h"
#include "art/Sounds.h"
#include "backends/net/DesktopPush.h"
#include "backends/net/SessionBus.h"
#include "backends/sdl/Audio.h"
#include "backends/sdl/Device.h"
#include "backends/sdl/TextMeasure.h"
#include "backends/sdl/Window.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "services/KV_Ads.h"

namespace app {

int RunDesktop(const Options& opt) {
  // Before SDL starts, which connects to the session bus.
  backends::net::PrepareSessionBus();
#if defined(__GLIBC__)
  // Sprite bitmaps come and go in blocks of megabytes. With glibc's moving threshold a freed
  // big block lifts the threshold, the next ones land in the heap and stay resident after
  // they are freed: a fixed threshold hands every big block back when it goes.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
  // Synthesizing every clip takes longer than bringing the window up: a worker makes them
  // meanwhile, and the game takes them when the loading screen asks (the game code itself
  // stays on one thread).
  using Clips = std::map<std::string, engine::AudioClipRef, std::less<>>;
  std::shared_future<Clips> clips = std::async(std::launch::async, [] {
                                      Clips made;
                                      for (std::string_view name : art::Sounds::Names())
                                        made.emplace(std::string(name), std::make_shared<const engine::AudioClip>(art::Sounds::Make(name)));
                                      return made;
                                    }).share();
  AppHost host;
  host.setup().clips = [clips](std::string_view name) -> engine::AudioClipRef {
    const Clips& made = clips.get();
    auto it = made.find(name);
    return it == made.end() ? nullptr : it->second;
  };
  auto& world = host.world();
  auto audio = std::make_unique<backends::sdl::Audio>();
  backends::sdl::Audio* sound = audio.get();
  host.SetAudio(std::move(audio));
  auto device = std::make_unique<backends::sdl::DesktopDevice>(&world);
  if (!opt.lang.empty()) device->SetLanguage(opt.lang);
  device->SetOffline(opt.offline);
  host.SetDevice(std::move(device));
  host.SetTextMeasure(std::make_unique<backends::sdl::TextMeasure>());
  host.SetHaptics(std::make_unique<backends::sdl::DesktopHaptics>());
  host.SetPush(std::make_unique<backends::net::DesktopPush>());
  host.setup().crashReports = true;
  host.setup().dataDir = opt.dataDir;
  host.setup().configPath = opt.configPath;
  host.setup().startScene = opt.scene;
  world.platform.adsFill = opt.adsFill;
  if (opt.adsDelay) world.platform.adsFillDelay = *opt.adsDelay;
  // Every launch deals new boards; --seed replays one.
  if (opt.seed) engine::Random::InitState(*opt.seed);
  else host.setup().freshSeed = true;
  world.SetScreenSize(opt.width, opt.height);
  world.UseSystemClock(true);
  host.OpenStores();  // the kept window size is in them
  backends::sdl::WindowOptions w;
  w.width = opt.width;
  w.height = opt.height;
  // The size the player last gave the window, unless --window says otherwise.
  constexpr const char* kWidthKey = "desktopWindowWidth";
  constexpr const char* kHeightKey = "desktopWindowHeight";
  int keptW = engine::PlayerPrefs::GetInt(kWidthKey, 0), keptH = engine::PlayerPrefs::GetInt(kHeightKey, 0);
  if (!opt.windowChosen && keptW >= 100 && keptH >= 100 && keptW <= 10000 && keptH <= 10000) {
    w.width = keptW;
    w.height = keptH;
  }
  w.fitToDisplay = !opt.windowChosen;
  w.onResized = [](int width, int height) {
    engine::PrefsBatch batch;
    engine::PlayerPrefs::SetInt(kWidthKey, width);
    engine::PlayerPrefs::SetInt(kHeightKey, height);
  };
  w.softwareRenderer = !opt.gpu;
  w.onFocus = [](bool focused) { KV_Ads::NotifyApplicationFocus(focused); };
  // Nothing audible for a second: the sound device closes and its thread stops waking.
  w.afterFrame = [sound](double now) { sound->Maintain(now); };
  // The pictures of the screens a player reaches next are painted in frames' spare time.
  NextScreens next(world);
  w.aheadScreen = [&next](bool done) { return next.Next(done); };
  // The window maps first; the game launches into it.
  w.beforeLoop = [&host] { return host.Launch(); };
  return backends::sdl::RunWindow(world, w);
}

}  // namespace app
