#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/DateTime.h"
#include "engine/Platform.h"
#include "engine/Push.h"
#include "engine/VideoPlayer.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace backends::native {

using namespace engine;
class AnalyticsLog;
}

namespace app {

// Owns what a running game needs besides its scenes: the world, the platform objects and the
// stores. The desktop, the headless driver and the tests all start the game through it.
class AppHost {
 public:
  struct Setup {
    std::string dataDir;         // empty: the user's data folder
    bool temporaryDataDir = false;  // make a fresh temporary folder and remove it at exit
    std::string configPath;
    std::string startScene;      // empty: the loading screen
    bool crashReports = false;   // install the crash reporter (the real program, not tests)
    bool freshSeed = false;      // seed the random source from the system's entropy at launch
    // Where sound clips come from; empty: synthesized on first use.
    std::function<engine::AudioClipRef(std::string_view)> clips;
    // Launch runs the first scene's first frame; false leaves it to the caller (the page shows
    // the built screen first).
    bool stepAtLaunch = true;
  };

  AppHost();
  ~AppHost();

  engine::World& world() { return *world_; }
  Setup& setup() { return setup_; }

  // Platform objects; the host owns them. Set before Launch.
  void SetAudio(std::unique_ptr<engine::IAudio> a);
  void SetHaptics(std::unique_ptr<engine::IHaptics> h);
  void SetDevice(std::unique_ptr<engine::IDevice> d);
  void SetHttp(std::unique_ptr<engine::IHttp> h);
  void SetPush(std::unique_ptr<engine::IPush> p);
  void SetVideo(std::unique_ptr<engine::IVideo> v);
  void SetTextMeasure(std::unique_ptr<engine::ITextMeasure> t);
  engine::IDevice* device() { return device_.get(); }
  // The HTTP client; a libcurl one is made at launch unless one was set.
  engine::IHttp* http() { return http_.get(); }
  engine::IFiles* files() { return files_.get(); }

  // Opens the stores in the data folder once (idempotent); play goes on in memory if it fails.
  void OpenStores();
  // Stores the platform made itself (the browser's); OpenStores then keeps these. Before Launch.
  void UseStores(std::unique_ptr<engine::IPrefsStore> prefs, std::unique_ptr<engine::ISaveFileStore> saveFile,
                 bool persistent);
  bool storesPersistent() const { return persistent_; }
  // The saved progress could be read but not written: changes of this run are not kept.
  bool storesReadOnly() const { return readOnly_; }
  const std::string& dataDir() const { return dataDirUsed_; }

  // Starts as the platform would: scenes registered, settings and stores loaded, the first
  // scene built and (unless the setup says otherwise) its first frame run. Returns false if
  // the start scene does not exist.
  bool Launch();
  bool launched() const { return launched_; }

 private:
  void LoadSettings();
  void OpenLogFile();
  int logSink_ = 0;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::IAudio> audio_;
  std::unique_ptr<engine::IHaptics> haptics_;
  std::unique_ptr<engine::IDevice> device_;
  std::unique_ptr<engine::IHttp> http_;
  std::unique_ptr<engine::IFiles> files_;
  std::unique_ptr<engine::IPush> push_;
  std::unique_ptr<engine::IVideo> video_;
  std::unique_ptr<engine::ITextMeasure> textMeasure_;
  std::unique_ptr<engine::IPrefsStore> prefs_;
  std::unique_ptr<engine::ISaveFileStore> saveFile_;
  std::unique_ptr<backends::native::AnalyticsLog> analytics_;
  Setup setup_;
  std::string dataDirUsed_;
  bool persistent_ = false;
  bool readOnly_ = false;
  bool storesOpen_ = false;
  bool launched_ = false;
  bool removeDataDir_ = false;
};

// The ad network the services' adapter uses: the stand-in test network on every platform for now.
void ChooseAdNetwork();
// Every scene of the game, registered once per process.
void RegisterAllScenes();
// The scene shown at launch when nothing else is asked for.
const char* DefaultStartScene();
// Binds the asset reader to the folder FindAssetsFolder finds.
void BindNativeAssets();
// The assets folder: $PP_ASSETS, else "assets" next to the executable, else the install
// prefix's share/pocket-puzzles/assets, else the source tree's (a build tree). Empty if none.
std::filesystem::path FindAssetsFolder(const char* envPath, const std::filesystem::path& exe,
                                       const std::filesystem::path& sourceTreeAssets);

}  // namespace app
