#include "app/AppHost.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/InputFile.h"
#include "backends/native/AnalyticsLog.h"
#include "engine/Bitmaps.h"
#ifndef __EMSCRIPTEN__
#include "backends/native/PrivateFiles.h"
#include "backends/native/DataFiles.h"
#include "backends/media/FfmpegVideo.h"
#include "backends/net/CrashReports.h"
#include "backends/net/CurlHttp.h"
#include "backends/net/ImageCodec.h"
#include "backends/native/SqliteStore.h"
#endif
#include "art/Sounds.h"
#include "art/SpriteNames.h"
#include "backends/testads/TestAdNetwork.h"
#include "engine/Assets.h"
#include "services/GameConfig.h"
#include "services/KV_Ads.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace app {

namespace fs = std::filesystem;

// Stores a factory and builds nothing yet; the network is made for whichever world is passed in
// later. Every host constructor calls this, and a second call just puts the same factory in place
// again.
void ChooseAdNetwork() {
  KV_Ads::makeNetwork = [](engine::World& world) -> std::unique_ptr<engine::ads::IAdNetwork> {
    namespace s = art::sprite;
    return std::make_unique<testads::TestAdNetwork>(
        world, testads::TestAdLook{s::kWhite, s::kPanel, s::kBtnGreen, s::kClose, s::kBannerStrip, s::kVideo});
  };
}

AppHost::AppHost() : world_(std::make_unique<engine::World>()) { ChooseAdNetwork(); }

AppHost::~AppHost() {
  // The scene goes first: its components may still talk to the stores and the platform.
  world_.reset();
  // The world held bare pointers to these objects, so they may go only after it.
  http_.reset();
  push_.reset();
  video_.reset();
  // PlayerPrefs and SaveFile are reached globally, so they are unbound before the stores behind
  // them are freed.
  engine::PlayerPrefs::Bind(nullptr);
  engine::SaveFile::Bind(nullptr);
  // The stores make their last try at writing while the log file still takes their word.
  prefs_.reset();
  saveFile_.reset();
  analytics_.reset();
  if (logSink_) engine::Log::RemoveSink(logSink_);
  // The flag is set only when this host made the folder itself, so a folder named in the setup is
  // never deleted. It comes after the stores are closed, and the error code keeps a failed removal
  // from throwing out of the destructor.
  if (removeDataDir_ && !dataDirUsed_.empty()) {
    std::error_code ec;
    fs::remove_all(dataDirUsed_, ec);
  }
}

// As in all the setters here, the host keeps the object and the world gets a bare pointer. A
// second call frees the earlier object, so a pointer taken from an accessor before that must not
// be used again.
void AppHost::SetAudio(std::unique_ptr<engine::IAudio> a) {
  audio_ = std::move(a);
  world_->platform.audio = audio_.get();
}
void AppHost::SetHaptics(std::unique_ptr<engine::IHaptics> h) {
  haptics_ = std::move(h);
  world_->platform.haptics = haptics_.get();
}
void AppHost::SetDevice(std::unique_ptr<engine::IDevice> d) {
  device_ = std::move(d);
  world_->platform.device = device_.get();
}
void AppHost::SetHttp(std::unique_ptr<engine::IHttp> h) {
  http_ = std::move(h);
  world_->platform.http = http_.get();
}
void AppHost::SetTextMeasure(std::unique_ptr<engine::ITextMeasure> t) {
  textMeasure_ = std::move(t);
  world_->platform.text = textMeasure_.get();
}

void AppHost::SetFiles(std::unique_ptr<engine::IFiles> f) {
  files_ = std::move(f);
  world_->platform.files = files_.get();
}

void AppHost::SetPush(std::unique_ptr<engine::IPush> p) {
  push_ = std::move(p);
  world_->platform.push = push_.get();
}
void AppHost::SetVideo(std::unique_ptr<engine::IVideo> v) {
  video_ = std::move(v);
  world_->platform.video = video_.get();
}

// Marks the stores as open, so the OpenStores call inside Launch returns at once. Files stay in
// memory here even when persistent is true, and no data folder, analytics log or log file is set
// up.
void AppHost::UseStores(std::unique_ptr<engine::IPrefsStore> prefs, std::unique_ptr<engine::ISaveFileStore> saveFile,
                        bool persistent) {
  storesOpen_ = true;
  prefs_ = std::move(prefs);
  saveFile_ = std::move(saveFile);
  persistent_ = persistent;
  engine::PlayerPrefs::Bind(prefs_.get());
  engine::SaveFile::Bind(saveFile_.get());
  files_ = std::make_unique<engine::MemoryFiles>();
  world_->platform.files = files_.get();
  // The callback captures the host and uses prefs_, which works because the destructor frees the
  // world before the store.
  world_->onSceneLoaded = [this](const std::string&) { prefs_->Maintain(); };
}

void AppHost::OpenStores() {
  if (storesOpen_) return;
  storesOpen_ = true;
#ifdef __EMSCRIPTEN__
  // The browser's stores come through UseStores; without them play goes on in memory.
  UseStores(engine::MakeMemoryPrefsStore(), engine::MakeMemorySaveFileStore(), false);
#else
  std::string dir = setup_.dataDir;
  if (dir.empty() && setup_.temporaryDataDir) {
    std::error_code ec;
    const std::string root = fs::temp_directory_path(ec).string();
    if (const int stale = backends::native::RemoveStaleTemporaryDataFolders(root); stale > 0)
      engine::Log::Info("(App) removed " + std::to_string(stale) + " temporary data folder(s) of runs that ended unclean");
    std::string error;
    dir = backends::native::MakeTemporaryDataFolder(root, error);
    if (dir.empty())
      engine::Log::Warning("Cannot make a temporary data folder in " + root + " (" + error + ")");
    else
      removeDataDir_ = true;
  }
  if (dir.empty()) dir = backends::native::DefaultDataDir();
  dataDirUsed_ = dir;
  auto opened = backends::native::SqliteDatabase::Open(dir);
  if (!opened.folder.empty()) dataDirUsed_ = opened.folder;
  prefs_ = std::move(opened.prefs);
  saveFile_ = std::move(opened.saveFile);
  persistent_ = opened.persistent;
  readOnly_ = opened.readOnly;
  engine::PlayerPrefs::Bind(prefs_.get());
  engine::SaveFile::Bind(saveFile_.get());
  analytics_ = std::make_unique<backends::native::AnalyticsLog>(persistent_ ? dataDirUsed_ : "");
  if (persistent_) {
    files_ = std::make_unique<backends::native::DataFiles>(dataDirUsed_);
    if (const int parts = backends::native::RemoveStalePartFiles(dataDirUsed_); parts > 0)
      engine::Log::Info("(App) removed " + std::to_string(parts) + " half-written file(s) of an earlier run");
  } else
    files_ = std::make_unique<engine::MemoryFiles>();
  world_->platform.files = files_.get();
  if (persistent_) OpenLogFile();
  world_->onSceneLoaded = [this](const std::string&) { prefs_->Maintain(); };
#endif
}

bool AppHost::Launch() {
  if (launched_) return true;
  RegisterAllScenes();
  if (setup_.clips) engine::Assets::SetClipProvider(setup_.clips);
  else engine::Assets::SetClipProvider([](std::string_view name) { return art::Sounds::Get(name); });
  LoadSettings();
  OpenStores();
#ifndef __EMSCRIPTEN__
  if (!http_) SetHttp(std::make_unique<backends::net::CurlHttp>());
  if (!video_) SetVideo(std::make_unique<backends::media::FfmpegVideo>());
  engine::Bitmaps::SetDecoder([](std::string_view bytes) -> std::optional<engine::Bitmap> {
    auto image = backends::net::DecodeImage(bytes);
    if (!image) return std::nullopt;
    return engine::Bitmap{image->width, image->height, std::move(image->rgba), nullptr};
  });
  if (persistent_) {
    if (setup_.crashReports && !backends::net::InstallCrashReporter(dataDirUsed_))
      engine::Log::Warning("Crash reports cannot be written in " + dataDirUsed_);
    backends::net::ReportEarlierCrashes(dataDirUsed_);
  }
#endif
  if (setup_.freshSeed) engine::Random::InitState(engine::Random::FreshSeed());
  engine::Log::Info("(App) random seed " + std::to_string(engine::Random::Seed()) + " (replay with --seed " +
                    std::to_string(engine::Random::Seed()) + ")");
  std::string scene = setup_.startScene.empty() ? DefaultStartScene() : setup_.startScene;
  if (!engine::Scenes::Find(scene)) {
    engine::Log::Error("Scene '" + scene + "' does not exist");
    return false;
  }
  launched_ = true;
  world_->LoadSceneImmediate(scene);
  if (setup_.stepAtLaunch) world_->Step(1.0f / 60);
  return true;
}

void AppHost::OpenLogFile() {
  // The log of the latest run, next to the saved progress, for bug reports. It replaces the
  // previous run's only once its first line is written, so a full disk keeps the old one.
  auto file = std::make_shared<backends::native::LineFile>();
  std::string error;
  if (!file->Open((fs::path(dataDirUsed_) / "pocket-puzzles.log").string(), backends::native::LineFile::Mode::Fresh,
                  error)) {
    // A missing log file is no reason to stop: the game runs on and logSink_ stays 0, which the
    // destructor reads as nothing to remove.
    engine::Log::Warning("Cannot write the log file in " + dataDirUsed_ + " (" + error + ")");
    return;
  }
  // Remembers whether the last write failed, so a row of failures warns once. With the results ok,
  // fail, fail, ok, fail the warning appears twice. It is shared, like the file, so copies of the
  // sink see the same state.
  auto failing = std::make_shared<bool>(false);
  logSink_ = engine::Log::AddSink([file, failing](engine::LogLevel level, std::string_view line) {
    const char* prefix = level == engine::LogLevel::Error ? "error: " : level == engine::LogLevel::Warning ? "warning: " : "";
    std::string why;
    const bool ok = file->Append(std::string(prefix) + std::string(line), why);
    // Said on the terminal, not through the log: that would come straight back here.
    if (!ok && !*failing)
      std::fprintf(stderr, "warning: cannot write the log file %s (%s); its lines so far are kept\n",
                   file->path().c_str(), why.c_str());
    *failing = !ok;
  });
}

// The settings from the assets are loaded first and the file named in the setup is applied after
// them. A file that cannot be read or is refused is logged, and the launch goes on.
void AppHost::LoadSettings() {
  GameConfig::LoadFromAssets();
  if (setup_.configPath.empty()) return;
  std::string error;
  const auto text = ReadInputFile(setup_.configPath, kMaxConfigBytes, error);
  if (!text || !GameConfig::LoadFromJsonText(*text, &error))
    engine::Log::Error("Settings file '" + setup_.configPath + "' not used: " + error);
}

// The first candidate that is a directory wins, and one that is not is passed over silently,
// $PP_ASSETS included. For an executable /usr/bin/x the second and third tries are /usr/bin/assets
// and /usr/bin/../share/pocket-puzzles/assets, which is /usr/share/pocket-puzzles/assets.
fs::path FindAssetsFolder(const char* envPath, const fs::path& exe, const fs::path& sourceTreeAssets) {
  std::vector<fs::path> roots;
  if (envPath) roots.emplace_back(envPath);
  if (!exe.empty()) {
    roots.push_back(exe.parent_path() / "assets");
    roots.push_back(exe.parent_path() / "../share/pocket-puzzles/assets");
  }
  roots.push_back(sourceTreeAssets);
  std::error_code ec;
  for (auto& r : roots)
    if (fs::is_directory(r, ec)) return r;
  return {};
}

void BindNativeAssets() {
  std::error_code ec;
  // Linux keeps a link to the running executable here. Where it cannot be read, the path is
  // cleared and the two candidates next to the executable drop out.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe.clear();
  const fs::path found = FindAssetsFolder(std::getenv("PP_ASSETS"), exe, PP_ASSETS_DIR);
  if (found.empty()) engine::Log::Error("No assets folder found; set PP_ASSETS to the game's assets folder");
  // The folder is captured by value because the reader outlives this function. If none was found,
  // every read returns nothing.
  engine::Assets::SetTextReader([found](std::string_view rel) -> std::optional<std::string> {
    if (found.empty()) return std::nullopt;
    fs::path p = found / fs::path(rel);
    // Only files inside the assets folder are served.
    std::error_code e;
    // Links and ".." are resolved before comparing. With the base /a/assets, "../b.txt" becomes
    // /a/b.txt, whose relative path starts with ".." and is refused.
    auto canon = fs::weakly_canonical(p, e);
    auto base = fs::weakly_canonical(found, e);
    auto rp = canon.lexically_relative(base);
    if (e || rp.empty() || *rp.begin() == "..") return std::nullopt;
    std::ifstream in(canon, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  });
}

}  // namespace app
