#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/Presentation.h"
#include "engine/VideoPlayer.h"
#include "services/HouseAdFeed.h"

// The maker's own cross-promotion: downloads the icon and video feeds (only from the
// remote-configuration handler), caches them and their media in the data folder under names
// made only from the string hash of the media address, downloads the media one item at a time
// in priority order, and picks what the hub shows. Lives on the services object.
class KV_MyAdServices : public engine::Component {
 public:
  static inline KV_MyAdServices* instance = nullptr;
  static constexpr std::string_view IconAdConfigTxtName = "IconAdConfig.txt";
  static constexpr std::string_view IconAdConfigVersion = "IconAdConfigVersion";
  static constexpr std::string_view VideoAdConfigTxtName = "VideoAdConfig.txt";
  static constexpr std::string_view VideoAdConfigVersion = "VideoAdConfigVersion";

  // One media kind's state; the icon and the video kind share the code.
  struct Feed {
    std::string configTxt;                 // the feed text last read
    std::vector<std::string> configs;      // its lines
    std::vector<HouseAdFeed::Row> ads;     // row index = line number = ad id
    std::vector<int32_t> priorities;       // per row
    std::vector<int> idsList;              // priority above 0, not this app, feed order
    std::vector<int> hasDownloadedIdsList; // cache file exists
    std::vector<int> needFirstShowIdsList; // not shown since found on disk or downloaded
    std::set<std::string> shownFiles;      // cache files of the ads shown in this launch
    std::set<std::string> droppedFiles;    // media that did not decode, in this launch
    std::string version;                   // header field 0
    int curShowId = -1;
    std::string curShowUrl, curShowName;
  };

  Feed icon, video;
  // The names the services use for these fields.
  std::string& _iconAdConfigTxt = icon.configTxt;
  std::vector<int>& _iconAdIdsList = icon.idsList;
  std::vector<int>& _hasDownloadedIconAdIdsList = icon.hasDownloadedIdsList;
  std::vector<int>& _needFirstShowIconAdIdsList = icon.needFirstShowIdsList;
  std::string& _videoAdConfigTxt = video.configTxt;
  std::vector<int>& _videoAdIdsList = video.idsList;
  std::vector<int>& _hasDownloadedVideoAdIdsList = video.hasDownloadedIdsList;
  std::vector<int>& _needFirstShowVideoAdIdsList = video.needFirstShowIdsList;
  int& curShowIconAdId = icon.curShowId;
  std::string& curShowIconAdUrl = icon.curShowUrl;
  std::string& curShowIconAdName = icon.curShowName;
  int& curShowVideoAdId = video.curShowId;
  std::string& curShowVideoAdUrl = video.curShowUrl;
  std::string& curShowVideoAdName = video.curShowName;
  std::string curShowVideoAdVideoUrl;  // the local file of the pick
  // Where the pick is drawn, handed over by the view.
  engine::Label* curShowIconAdNameText = nullptr;
  engine::Image* curShowIconAdImage = nullptr;
  engine::Label* curShowVideoAdNameText = nullptr;
  engine::VideoPlayer* curShowVideoAdPlayer = nullptr;

  static KV_MyAdServices* AddTo(engine::Node& services);

  void GetIconAd();
  void GetVideoAd();
  bool HasNeedFirstShowIconAds() const { return !icon.needFirstShowIdsList.empty(); }
  bool HasNeedFirstShowVideoAds() const { return !video.needFirstShowIdsList.empty(); }
  bool HasIconAd();
  bool HasVideoAd();
  void ShowIconAd();
  void ShowVideoAd();
  // The video `id` does not decode: its file leaves the cache and the ad the lists (and is not
  // downloaded again in this launch), with one log line.
  void DropVideoAd(int id, const std::string& error);

  // Downloads of feeds or media on their way.
  int downloading() const { return downloading_; }
  static std::string IconFileName(std::string_view mediaUrl) { return HouseAdFeed::HashName(mediaUrl); }
  static std::string VideoFileName(std::string_view mediaUrl) { return HouseAdFeed::HashName(mediaUrl) + ".mp4"; }

  ~KV_MyAdServices() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  enum class Kind { Icon, Video };
  Feed& FeedOf(Kind k) { return k == Kind::Icon ? icon : video; }
  void Get(Kind k);
  void ReadConfigAndDownload(Kind k);
  void DownloadByPriority(Kind k);
  void DownloadById(Kind k, int id);
  bool Pick(Kind k);
  std::string CacheFileOf(Kind k, int id) const;
  engine::IFiles* Files() const;
  std::string PackageId() const;
  void Unregister();
  int downloading_ = 0;
  bool mediaBusy_[2] = {false, false};  // one media download at a time per kind
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
