#include "app/Desktop.h"

#include "app/AppHost.h"
#include "backends/net/DesktopPush.h"
#include "backends/sdl/Audio.h"
#include "backends/sdl/Device.h"
#include "backends/sdl/Window.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "services/KV_Ads.h"

namespace app {

int RunDesktop(const Options& opt) {
  AppHost host;
  auto& world = host.world();
  auto audio = std::make_unique<backends::sdl::Audio>();
  backends::sdl::Audio* sound = audio.get();
  host.SetAudio(std::move(audio));
  auto device = std::make_unique<backends::sdl::DesktopDevice>(&world);
  if (!opt.lang.empty()) device->SetLanguage(opt.lang);
  device->SetOffline(opt.offline);
  host.SetDevice(std::move(device));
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
  if (!host.Launch()) return 2;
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
  return backends::sdl::RunWindow(world, w);
}

}  // namespace app
