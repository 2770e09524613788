#include "services/KV_MyAdServices.h"

#include <algorithm>

#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "services/GameConfig.h"
#include "services/MyDebug.h"

using KV_Utility::MyDebug;

namespace {

// Log texts of one kind of ad, which lets the same steps serve icons and videos. The two tables
// below are filled by position, so a new or moved field must change in both.
struct Lines {
  const char* start;
  const char* download;  // null: not logged
  const char* configError;
  const char* configSuccess;
  const char* configCache;
  const char* mediaStart;
  const char* mediaError;
  const char* mediaSuccess;
};
constexpr Lines kIconLines{"IconAd: Start get",
                           "IconAd: Start download config txt",
                           "IconAd: Config txt download error: ",
                           "IconAd: Config txt download success= ",
                           "IconAd: Config txt get from local cache= ",
                           "IconAd: Start download by id: ",
                           "IconAd: Download error\xEF\xBC\x9A",
                           "IconAd: Download success with id= "};
constexpr Lines kVideoLines{"VideoAd: Start get",
                            nullptr,
                            "VideoAd: Config download error= ",
                            "VideoAd: Config txt download success= ",
                            "VideoAd: Config txt get from local cache= ",
                            "VideoAd: Start download by id= ",
                            "VideoAd: Download error= ",
                            "VideoAd: Download success with id= "};

// Keeps an id from being listed twice; a repeated id would get a double chance in Pick's random
// choice.
void AddOnce(std::vector<int>& list, int id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}
bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

KV_MyAdServices* KV_MyAdServices::AddTo(engine::Node& services) {
  if (auto* existing = services.GetComponent<KV_MyAdServices>()) return existing;
  return services.AddComponent<KV_MyAdServices>();
}

void KV_MyAdServices::Awake() {
  if (!instance) instance = this;
}

// Answers still on their way hold a share of alive_ and return at once when it is false.
void KV_MyAdServices::Unregister() {
  *alive_ = false;
  if (instance == this) instance = nullptr;
}
void KV_MyAdServices::OnDestroy() { Unregister(); }
KV_MyAdServices::~KV_MyAdServices() { Unregister(); }

engine::IFiles* KV_MyAdServices::Files() const { return world().platform.files; }

std::string KV_MyAdServices::PackageId() const {
  engine::IDevice* d = world().platform.device;
  return d ? d->PackageId() : std::string();
}

// The id is used as an index without a check, so it must come from the lists of the loaded feed.
// The name depends on the media address alone: ads with the same address share one file.
std::string KV_MyAdServices::CacheFileOf(Kind k, int id) const {
  const Feed& f = k == Kind::Icon ? icon : video;
  const std::string& url = f.ads[static_cast<size_t>(id)][HouseAdFeed::kMediaUrl];
  return k == Kind::Icon ? IconFileName(url) : VideoFileName(url);
}

void KV_MyAdServices::GetIconAd() { Get(Kind::Icon); }
void KV_MyAdServices::GetVideoAd() { Get(Kind::Video); }

void KV_MyAdServices::Get(Kind k) {
  const Lines& L = k == Kind::Icon ? kIconLines : kVideoLines;
  const std::string_view file = k == Kind::Icon ? IconAdConfigTxtName : VideoAdConfigTxtName;
  const std::string url = k == Kind::Icon ? GameConfig::IconAdConfigUrl : GameConfig::VideoAdConfigUrl;
  engine::IFiles* files = Files();
  MyDebug::Log(L.start);
  // Without a cached file this ends quietly and the lists loaded earlier stay. Holding L by
  // reference is fine after Get has returned, since both tables are constants that live as long as
  // the program.
  auto fromCache = [this, k, files, file, &L] {
    auto text = files ? files->Read(file) : std::nullopt;
    if (!text) return;
    FeedOf(k).configTxt = *text;
    MyDebug::Log(std::string(L.configCache) + *text);
    ReadConfigAndDownload(k);
  };
  engine::IHttp* http = world().platform.http;
  if (url.empty() || !http) {
    fromCache();
    return;
  }
  if (L.download) MyDebug::Log(L.download);
  // Counts feed and media requests together; each answer takes one off, whether it succeeded or
  // not.
  ++downloading_;
  http->Get(url, engine::HttpKind::Text, [this, k, file, fromCache, alive = alive_](const engine::HttpResponse& r) {
    if (!*alive) return;
    --downloading_;
    const Lines& L = k == Kind::Icon ? kIconLines : kVideoLines;
    if (!r.ok) {
      MyDebug::Log(std::string(L.configError) + r.error);
      engine::Log::Warning(std::string(k == Kind::Icon ? "(MyAds) icon" : "(MyAds) video") +
                           " feed not downloaded, the cached copy is used if there is one: " + r.error);
      fromCache();
      return;
    }
    FeedOf(k).configTxt = r.body;
    // A failed write costs only the copy for later offline use; the text just received is still
    // read below.
    if (engine::IFiles* files = Files(); !files || !files->Write(file, r.body))
      engine::Log::Warning("(MyAds) cannot keep " + std::string(file) + " in the data folder");
    MyDebug::Log(std::string(L.configSuccess) + r.body);
    ReadConfigAndDownload(k);
  });
}

void KV_MyAdServices::ReadConfigAndDownload(Kind k) {
  Feed& f = FeedOf(k);
  f.idsList.clear();
  f.hasDownloadedIdsList.clear();
  f.needFirstShowIdsList.clear();
  HouseAdFeed::Parsed parsed = HouseAdFeed::Parse(f.configTxt);
  const char* kind = k == Kind::Icon ? "(MyAds) icon feed " : "(MyAds) video feed ";
  for (const auto& problem : parsed.problems) engine::Log::Warning(kind + problem);
  if (parsed.lines.size() < 2) {
    engine::Log::Warning(std::string(kind) + "holds no ads");
    return;
  }
  f.configs = std::move(parsed.lines);
  f.ads = std::move(parsed.rows);
  f.priorities = std::move(parsed.priority);
  f.version = parsed.version;
  const std::string self = PackageId();
  engine::IFiles* files = Files();
  for (size_t n = 1; n < f.ads.size(); ++n) {
    if (!parsed.valid[n]) continue;
    const int id = static_cast<int>(n);
    if (f.ads[n][HouseAdFeed::kPackage] == self) continue;
    if (f.droppedFiles.count(CacheFileOf(k, id))) continue;
    if (f.priorities[n] > 0) AddOnce(f.idsList, id);
    if (files && files->Exists(CacheFileOf(k, id))) {
      AddOnce(f.hasDownloadedIdsList, id);
      // A refresh puts back only what this launch has not shown yet.
      if (!f.shownFiles.count(CacheFileOf(k, id))) AddOnce(f.needFirstShowIdsList, id);
    }
  }
  if (k == Kind::Icon && f.version == engine::PlayerPrefs::GetString(IconAdConfigVersion, "")) return;
  DownloadByPriority(k);
}

void KV_MyAdServices::DownloadByPriority(Kind k) {
  // A download on its way goes on with the lists as they are when it ends.
  if (mediaBusy_[static_cast<int>(k)]) return;
  Feed& f = FeedOf(k);
  const std::string self = PackageId();
  int best = -1;
  for (int id : f.idsList) {
    if (Contains(f.hasDownloadedIdsList, id)) continue;
    if (f.ads[static_cast<size_t>(id)][HouseAdFeed::kPackage] == self) continue;
    // The comparison is strict, so the earlier row wins a tie: with priorities 3, 5, 5 for ids 1,
    // 2, 3 the choice is 2.
    if (best < 0 || f.priorities[static_cast<size_t>(id)] > f.priorities[static_cast<size_t>(best)]) best = id;
  }
  if (best < 0) {
    // Reached when each wanted icon is on disk; a chain broken by an error does not get here, so
    // the next run tries the rest.
    if (k == Kind::Icon) engine::PlayerPrefs::SetString(IconAdConfigVersion, f.version);
    return;
  }
  DownloadById(k, best);
}

void KV_MyAdServices::DownloadById(Kind k, int id) {
  const Lines& L = k == Kind::Icon ? kIconLines : kVideoLines;
  MyDebug::Log(std::string(L.mediaStart) + std::to_string(id));
  engine::IHttp* http = world().platform.http;
  if (!http) return;
  Feed& f = FeedOf(k);
  const std::string url = f.ads[static_cast<size_t>(id)][HouseAdFeed::kMediaUrl];
  const std::string file = CacheFileOf(k, id);
  ++downloading_;
  mediaBusy_[static_cast<int>(k)] = true;
  http->Get(url, k == Kind::Icon ? engine::HttpKind::Image : engine::HttpKind::Bytes,
            [this, k, id, file, alive = alive_](const engine::HttpResponse& r) {
              if (!*alive) return;
              --downloading_;
              mediaBusy_[static_cast<int>(k)] = false;
              const Lines& L = k == Kind::Icon ? kIconLines : kVideoLines;
              const char* kind = k == Kind::Icon ? "(MyAds) icon " : "(MyAds) video ";
              if (!r.ok) {
                MyDebug::Log(std::string(L.mediaError) + r.error);
                engine::Log::Warning(kind + std::to_string(id) + " not downloaded; no more of this feed now: " + r.error);
                return;
              }
              engine::IFiles* files = Files();
              if (!files || !files->Write(file, r.body) || !files->Exists(file)) {
                // Going on would pick the same ad again and again.
                engine::Log::Warning(kind + std::to_string(id) + " cannot be kept in the data folder; downloads stop");
                return;
              }
              MyDebug::Log(std::string(L.mediaSuccess) + std::to_string(id));
              Feed& f = FeedOf(k);
              AddOnce(f.hasDownloadedIdsList, id);
              if (!f.shownFiles.count(file)) AddOnce(f.needFirstShowIdsList, id);
              DownloadByPriority(k);
            });
}

// Ads not yet shown come first, by priority. If ids 2 (priority 1) and 4 (priority 3) are waiting,
// 4 is picked; once shown it leaves the waiting list and 2 follows, and after that the choice is
// random among the ads on disk. The result is kept in the feed's curShow fields.
bool KV_MyAdServices::Pick(Kind k) {
  Feed& f = FeedOf(k);
  if (f.hasDownloadedIdsList.empty()) return false;
  int id = -1;
  for (int c : f.needFirstShowIdsList) {
    const int32_t p = f.priorities[static_cast<size_t>(c)];
    if (p > 0 && (id < 0 || p > f.priorities[static_cast<size_t>(id)])) id = c;
  }
  // Nothing waiting (or only ads whose priority fell to 0): any ad on disk.
  if (id < 0)
    id = f.hasDownloadedIdsList[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(f.hasDownloadedIdsList.size())))];
  const auto& row = f.ads[static_cast<size_t>(id)];
  f.curShowId = id;
  f.curShowUrl = row[HouseAdFeed::kStoreUrl];
  f.curShowName = row[HouseAdFeed::kName];
  if (k == Kind::Video) curShowVideoAdVideoUrl = CacheFileOf(k, id);
  return true;
}

// More than a question: each call chooses anew and replaces the current ad, so another call before
// ShowIconAd can change what is shown.
bool KV_MyAdServices::HasIconAd() { return Pick(Kind::Icon); }
bool KV_MyAdServices::HasVideoAd() { return Pick(Kind::Video); }

void KV_MyAdServices::ShowIconAd() {
  if (icon.curShowId < 0) return;
  if (curShowIconAdNameText) curShowIconAdNameText->text = icon.curShowName;
  if (curShowIconAdImage) {
    engine::IFiles* files = Files();
    auto bytes = files ? files->Read(CacheFileOf(Kind::Icon, icon.curShowId)) : std::nullopt;
    // Clear until the picture is decoded (at once here, or a frame later where the platform
    // decodes on its own side).
    curShowIconAdImage->sprite.clear();
    curShowIconAdImage->color.a = 0;
    const int id = icon.curShowId;
    engine::World* w = &world();
    const engine::NodeId target = curShowIconAdImage->node()->id();
    auto show = [w, target, id, alive = alive_](std::optional<engine::Bitmap> bitmap) {
      if (!*alive) return;
      engine::Node* n = w->FindById(target);
      engine::Image* image = n ? n->GetComponent<engine::Image>() : nullptr;
      if (!image) return;  // the hub was left meanwhile
      if (!bitmap) {
        engine::Log::Warning("(MyAds) the cached icon of ad " + std::to_string(id) + " is not a readable image");
        return;
      }
      const std::string name = "houseIcon" + std::to_string(id);
      image->sprite = engine::Bitmaps::SpriteName(name, engine::Bitmaps::Put(name, std::move(*bitmap)));
      image->color = engine::Color::White();
      w->MarkDirty();
    };
    if (bytes) engine::Bitmaps::DecodeLater(std::move(*bytes), std::move(show));
    else show(std::nullopt);
  }
  icon.shownFiles.insert(CacheFileOf(Kind::Icon, icon.curShowId));
  std::erase(icon.needFirstShowIdsList, icon.curShowId);
  world().MarkDirty();
}

void KV_MyAdServices::DropVideoAd(int id, const std::string& error) {
  if (id < 0 || static_cast<size_t>(id) >= video.ads.size()) return;
  const std::string file = CacheFileOf(Kind::Video, id);
  engine::IFiles* files = Files();
  const bool removed = files && files->Remove(file);
  engine::Log::Warning("(MyAds) video " + std::to_string(id) + " does not decode (" + error + "); " +
                       (removed ? "dropped from the cache" : "left out, its file cannot be removed"));
  video.droppedFiles.insert(file);
  // Every ad of the feed that uses this file goes.
  for (size_t n = 1; n < video.ads.size(); ++n) {
    if (CacheFileOf(Kind::Video, static_cast<int>(n)) != file) continue;
    const int other = static_cast<int>(n);
    std::erase(video.idsList, other);
    std::erase(video.hasDownloadedIdsList, other);
    std::erase(video.needFirstShowIdsList, other);
  }
  if (video.curShowId == id) video.curShowId = -1;
}

void KV_MyAdServices::ShowVideoAd() {
  if (video.curShowId < 0) return;
  if (curShowVideoAdNameText) curShowVideoAdNameText->text = video.curShowName;
  if (curShowVideoAdPlayer) {
    curShowVideoAdPlayer->url = curShowVideoAdVideoUrl;
    curShowVideoAdPlayer->Play();
  }
  video.shownFiles.insert(CacheFileOf(Kind::Video, video.curShowId));
  std::erase(video.needFirstShowIdsList, video.curShowId);
  world().MarkDirty();
}
