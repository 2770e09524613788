#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LoopbackServer.h"
#include "NetTestSupport.h"
#include "app/AppHost.h"
#include "app/Options.h"
#include "app/Script.h"

namespace {

namespace fs = std::filesystem;

// The headless driver against a loopback server: a settings file points the remote
// configuration at it; the configuration turns house ads on and announces a new version.
TEST(NetScenarioTest, HouseIconOnTheHubAndAnUpdatePrompt) {
  LoopbackServer server;
  server.Serve("/rc.json", R"({"ShowMyAd":"true","IconAdConfigUrl":")" + server.Url("/icons.txt") +
                               R"(","VideoAdConfigUrl":")" + server.Url("/videos.txt") +
                               R"(","Version":"9.0","ShowUpdate":"true","UpdateTitle":"A new version",)"
                               R"("UpdateTips":"Try the new boards","IntAdRate":"90"})");
  server.Serve("/icons.txt", "7\tx\tx\tx\tx\tx\tx\n1\tBlock Party\tcom.example.blocks\t5\t" + server.Url("/b.png") +
                                 "\thttps://store.example.com/blocks\t-");
  server.Serve("/b.png", nettest::Png(96, 96, 40, 160, 220), "image/png");
  server.Serve("/videos.txt", "no", "text/plain", 404);

  const fs::path dir = fs::temp_directory_path() / ("pp-netscenario-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path config = dir / "config.json";
  std::ofstream(config) << R"({"remoteConfigUrl": ")" << server.Url("/rc.json") << R"(", "remoteConfigRefreshSeconds": 10})";
  const fs::path shot = dir / "hub_house_icon.png";

  // The first answer comes while the loading screen shows: the prompt waits for the hub and
  // shows as it opens; the icon is downloaded by then and shows on the hub; the refresh 10 s
  // later, on the hub, prompts no more in this launch.
  const std::string script = R"(pref-int PassPrivacy 1
pref-int HowToPlaySeen 31
pref-int ShowMyAd 1
launch
wait-http 10
expect-scene Loading
expect-active UpdateUi/panel false
wait 2.5
expect-scene Home
wait 0.5
expect-active UpdateUi/panel true
expect-text UpdateUi/panel/updateTitle "A new version"
expect-active UpdateUi/panel/quitBtn false
screenshot )" + (dir / "hub_update_prompt.png").string() + R"(
tap UpdateUi/panel/laterBtn
wait 1
expect-active UpdateUi/panel false
tap minesweeperBtn
tap easyBtn
expect-scene MinesLevel
wait 0.5
tap backBtn
expect-scene Home
wait 1
expect-active myAdUi/iconAdBtn true
expect-text myAdUi/iconAdBtn/iconAdNameText "Block Party"
screenshot )" + shot.string() + R"(
tap myAdUi/iconAdBtn
expect-active myAdUi/iconAdBtn false
wait 10
wait-http 10
wait 0.5
expect-active UpdateUi/panel false
)";
  app::BindNativeAssets();
  app::Options o;
  o.configPath = config.string();
  std::ostringstream out, err;
  const int code = app::RunScript(script, o, out, err);
  EXPECT_EQ(code, 0) << out.str() << err.str();
  EXPECT_EQ(server.Hits("/rc.json"), 2);
  EXPECT_EQ(server.Hits("/b.png"), 1);
  EXPECT_TRUE(fs::exists(shot));
  // PP_KEEP_SHOTS=FOLDER keeps the screenshots for a look.
  if (const char* keep = std::getenv("PP_KEEP_SHOTS"))
    for (const char* name : {"hub_house_icon.png", "hub_update_prompt.png"})
      if (fs::exists(dir / name)) fs::copy_file(dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);
  fs::remove_all(dir);
}

}  // namespace
