#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>

#include "NetFixture.h"
#include "TinyVideo.h"
#include "backends/media/FfmpegVideo.h"
#include "services/MyAdUi.h"

namespace {

namespace fs = std::filesystem;

class HouseAdsTest : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    device.packageId = "com.pocketpuzzles.app";
    MakeNetServices();
  }
  std::string Line(int id, const char* pkg, int priority, const std::string& media, const char* name = nullptr) {
    return std::to_string(id) + "\t" + (name ? name : "Game" + std::to_string(id)) + "\t" + pkg + "\t" +
           std::to_string(priority) + "\t" + media + "\thttps://store.example.com/app" + std::to_string(id) + "\t-";
  }
  // An icon feed on the server, each ad's icon at /iN.png.
  std::string IconFeed(const std::string& version, std::vector<std::pair<const char*, int>> ads) {
    std::string feed = version + "\tx\tx\tx\tx\tx\tx";
    for (size_t i = 0; i < ads.size(); ++i) {
      const int id = static_cast<int>(i + 1);
      const std::string path = "/i" + std::to_string(id) + ".png";
      feed.append("\n").append(Line(id, ads[i].first, ads[i].second, server.Url(path)));
    }
    return feed;
  }
  void ServeIcons(int count) {
    for (int id = 1; id <= count; ++id)
      server.Serve("/i" + std::to_string(id) + ".png", nettest::Png(4, 4, static_cast<uint8_t>(id * 20), 0, 0), "image/png");
  }
  void Fetch(bool icons = true, bool videos = false) {
    GameConfig::IconAdConfigUrl = server.Url("/icons.txt");
    GameConfig::VideoAdConfigUrl = server.Url("/videos.txt");
    if (icons) houseAds->GetIconAd();
    if (videos) houseAds->GetVideoAd();
    ASSERT_TRUE(Settle());
  }
  std::vector<int> DownloadOrder(const char* prefix = "IconAd: Start download by id: ") const {
    std::vector<int> ids;
    for (auto& l : logs) {
      auto at = l.second.find(prefix);
      if (at != std::string::npos) ids.push_back(std::stoi(l.second.substr(at + std::strlen(prefix))));
    }
    return ids;
  }
  std::vector<int> FirstShowOrder() {
    std::vector<int> order;
    while (houseAds->HasNeedFirstShowIconAds() && houseAds->HasIconAd()) {
      order.push_back(houseAds->curShowIconAdId);
      houseAds->ShowIconAd();
    }
    return order;
  }
};

TEST_F(HouseAdsTest, IconsDownloadOneAtATimeByPriorityAndShowOnceEachInThatOrder) {
  // 1:5  2:9  3:9  4:0 (never)  5:own app (never)  6:3
  server.Serve("/icons.txt", IconFeed("v1", {{"com.a", 5}, {"com.b", 9}, {"com.c", 9}, {"com.d", 0},
                                             {"com.pocketpuzzles.app", 99}, {"com.f", 3}}));
  ServeIcons(6);
  Fetch();
  // Highest priority first, and equal ones in feed order: 2 and 3 at 9, then 1 at 5, then 6 at 3.
  // Number 4 is out for its priority of 0, and 5 as the app itself in spite of its 99.
  EXPECT_EQ(DownloadOrder(), (std::vector<int>{2, 3, 1, 6}));
  EXPECT_EQ(server.Hits("/i4.png") + server.Hits("/i5.png"), 0);
  // The version is stored once the media are down; a later launch compares it to decide whether to
  // download at all.
  EXPECT_EQ(engine::PlayerPrefs::GetString("IconAdConfigVersion", ""), "v1");
  EXPECT_TRUE(Exists("IconAdConfig.txt"));
  EXPECT_TRUE(Exists(HouseAdFeed::HashName(server.Url("/i2.png"))));
  EXPECT_TRUE(Logged("vexo===>" + std::to_string(0) + "IconAd: Start get") || AnyLogContains("IconAd: Start get"));
  EXPECT_TRUE(AnyLogContains("IconAd: Download success with id= 2"));
  EXPECT_EQ(FirstShowOrder(), (std::vector<int>{2, 3, 1, 6}));
  // Then random picks among the four on disk.
  ASSERT_TRUE(houseAds->HasIconAd());
  EXPECT_NE(houseAds->curShowIconAdId, 4);
  EXPECT_NE(houseAds->curShowIconAdId, 5);
  EXPECT_EQ(houseAds->curShowIconAdUrl, "https://store.example.com/app" + std::to_string(houseAds->curShowIconAdId));

  // Next launch, same version: nothing downloaded even with a file gone; what is there shows.
  fs::remove(fs::path(dataDir) / HouseAdFeed::HashName(server.Url("/i6.png")));
  RelaunchNet();
  MakeNetServices();
  // Cleared so that DownloadOrder sees only what this launch does.
  logs.clear();
  Fetch();
  EXPECT_TRUE(DownloadOrder().empty());
  // The first showings start over with each launch: these three had already been shown in the one
  // before.
  EXPECT_EQ(FirstShowOrder(), (std::vector<int>{2, 3, 1}));
}

TEST_F(HouseAdsTest, AShownAdLeavesTheFirstShowQueueAndARefreshAddsOnlyNewOnes) {
  // Ads by (package, priority, icon); the icon names the cache file, the line number the id.
  auto feed = [&](const char* version, std::vector<std::tuple<const char*, int, int>> ads) {
    std::string text = std::string(version) + "\tx\tx\tx\tx\tx\tx";
    for (size_t i = 0; i < ads.size(); ++i)
      text.append("\n").append(Line(static_cast<int>(i + 1), std::get<0>(ads[i]), std::get<1>(ads[i]),
                                     server.Url("/i" + std::to_string(std::get<2>(ads[i])) + ".png")));
    return text;
  };
  ServeIcons(4);
  struct Step {
    std::string feed;
    int showFirst;                // how many to show before the next refresh
    std::vector<int> firstShows;  // then the queue, in showing order, ids of this feed
  } steps[] = {
      {feed("v1", {{"com.a", 5, 1}, {"com.b", 9, 2}, {"com.c", 7, 3}}), 1, {}},  // 2 shown
      {feed("v1", {{"com.a", 5, 1}, {"com.b", 9, 2}, {"com.c", 7, 3}}), 0, {3, 1}},
      {feed("v1", {{"com.a", 5, 1}, {"com.b", 9, 2}, {"com.c", 7, 3}}), 0, {}},
      // A new ad, the lines renumbered: only the new one waits.
      {feed("v2", {{"com.d", 1, 4}, {"com.b", 9, 2}, {"com.c", 7, 3}, {"com.a", 5, 1}}), 0, {1}},
  };
  int n = 0;
  for (auto& st : steps) {
    SCOPED_TRACE(n);
    const std::string path = "/icons" + std::to_string(n++) + ".txt";
    server.Serve(path, st.feed);
    GameConfig::IconAdConfigUrl = server.Url(path);
    houseAds->GetIconAd();
    ASSERT_TRUE(Settle());
    for (int i = 0; i < st.showFirst; ++i) {
      ASSERT_TRUE(houseAds->HasIconAd());
      houseAds->ShowIconAd();
    }
    if (st.showFirst == 0) {
      EXPECT_EQ(FirstShowOrder(), st.firstShows);
    }
  }
  EXPECT_FALSE(houseAds->HasNeedFirstShowIconAds());
  EXPECT_TRUE(houseAds->HasIconAd());  // random picks from here on
}

// Asking twice fetches the feed twice, but the two runs must not overlap on the media: each icon
// is requested once, and still in priority order.
TEST_F(HouseAdsTest, TwoUpdatesInARowStillDownloadOneAtATime) {
  server.Serve("/icons.txt", IconFeed("v1", {{"com.a", 5}, {"com.b", 4}}));
  ServeIcons(2);
  GameConfig::IconAdConfigUrl = server.Url("/icons.txt");
  houseAds->GetIconAd();
  houseAds->GetIconAd();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Hits("/icons.txt"), 2);
  EXPECT_EQ(server.Hits("/i1.png"), 1);
  EXPECT_EQ(server.Hits("/i2.png"), 1);
  EXPECT_EQ(DownloadOrder(), (std::vector<int>{1, 2}));
}

TEST_F(HouseAdsTest, ACachedFeedServesWhenTheDownloadFails) {
  server.Serve("/icons.txt", IconFeed("v1", {{"com.a", 5}}));
  ServeIcons(1);
  // Fills the cache with the feed and its icon, which the next launch has to live on.
  Fetch();
  RelaunchNet();
  MakeNetServices();
  GameConfig::IconAdConfigUrl = "http://127.0.0.1:1/nothing-listens-here";
  logs.clear();
  houseAds->GetIconAd();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(AnyLogContains("IconAd: Config txt download error: "));
  EXPECT_TRUE(AnyLogContains("IconAd: Config txt get from local cache= v1"));
  EXPECT_TRUE(houseAds->HasIconAd());
  EXPECT_EQ(houseAds->curShowIconAdId, 1);
}

// Number 2 has the higher priority and comes first, so its failure shows whether the rest of the
// feed is given up. Each case breaks the download in a different way and must end the same: one
// line for the icon, no file, no second download.
TEST_F(HouseAdsTest, BadMediaStopsThatFeedForThisLaunchWithOneLine) {
  struct Case {
    const char* name;
    std::function<void(LoopbackServer&)> serve;  // the answer for /i2.png (the first download)
    const char* error;
  } cases[] = {
      {"not an image", [](LoopbackServer& s) { s.Serve("/i2.png", "<html>", "image/png"); }, "not an image"},
      {"cut off", [](LoopbackServer& s) { s.CutOff("/i2.png", std::string(50000, 'x')); }, ""},
      {"stall", [](LoopbackServer& s) { s.Stall("/i2.png"); }, "timed out"},
      {"redirect to a file", [](LoopbackServer& s) { s.Redirect("/i2.png", "file:///etc/hostname"); }, ""},
      {"oversized", [](LoopbackServer& s) { s.Serve("/i2.png", std::string(engine::kHttpImageCap + 1, 'x')); },
       "larger than"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A server for each case, so its hit counts start at zero.
    LoopbackServer local;
    std::string feed = "v1\tx\tx\tx\tx\tx\tx\n" + Line(1, "com.a", 5, local.Url("/i1.png")) + "\n" +
                       Line(2, "com.b", 9, local.Url("/i2.png"));
    local.Serve("/icons.txt", feed);
    local.Serve("/i1.png", nettest::Png(2, 2, 1, 2, 3), "image/png");
    c.serve(local);
    // Starts each case without a stored version, so the check at its end speaks for this case
    // alone.
    engine::PlayerPrefs::DeleteKey("IconAdConfigVersion");
    logs.clear();
    GameConfig::IconAdConfigUrl = local.Url("/icons.txt");
    houseAds->GetIconAd();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CountLogs("(MyAds) icon 2 not downloaded"), 1);
    EXPECT_EQ(CountLogs("IconAd: Download error\xEF\xBC\x9A"), 1);
    EXPECT_TRUE(AnyLogContains(c.error));
    EXPECT_EQ(local.Hits("/i1.png"), 0);  // no further download in this launch
    EXPECT_FALSE(Exists(HouseAdFeed::HashName(local.Url("/i2.png"))));
    // The version must stay unset after a failure. Once stored, it would make the next launch take
    // the feed as complete and download nothing.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("IconAdConfigVersion"));
  }
}

TEST_F(HouseAdsTest, BadFeedsLogOneLineEachAndWriteOnlyHashNamesInsideTheDataFolder) {
  // Addresses that try to lead the cache file elsewhere, a bad line of each kind, CR LF ends.
  std::string feed = "v2\tx\tx\tx\tx\tx\tx\r\n" +
                     Line(1, "com.a", 5, server.Url("/i1.png?f=../../../../tmp/evil")) + "\r\n" +
                     "2\tshort\tcom.b\r\n" +                                              // fewer fields
                     Line(4, "com.c", 5, server.Url("/i1.png")) + "\r\n" +                 // id is not 3
                     Line(4, "com.d", 1, "file:///etc/passwd") + "\r\n" +                  // other scheme
                     "5\tName\tcom.e\thigh\t" + server.Url("/i1.png") + "\thttps://s/x\t-\r\n";  // priority
  server.Serve("/icons.txt", feed);
  ServeIcons(1);
  Fetch();
  EXPECT_EQ(CountLogs("carriage returns before line feeds removed"), 1);
  EXPECT_EQ(CountLogs("removed; that line is left out"), 0);  // no line is left out for them
  EXPECT_EQ(CountLogs("line 2: fewer than 7 fields"), 1);
  EXPECT_EQ(CountLogs("line 3: the id '4' is not the line number"), 1);
  EXPECT_EQ(CountLogs("line 4: the media address is not http or https"), 1);
  EXPECT_EQ(CountLogs("line 5: the priority 'high' is not a whole number"), 1);
  EXPECT_EQ(DownloadOrder(), std::vector<int>{1});
  const std::regex allowed(R"(-?[0-9]+(\.mp4)?|IconAdConfig\.txt|VideoAdConfig\.txt)");
  for (auto& e : fs::recursive_directory_iterator(dataDir))
    EXPECT_TRUE(std::regex_match(e.path().filename().string(), allowed)) << e.path();
  EXPECT_FALSE(fs::exists("/tmp/evil"));

  // Over the cap, or empty: no ads, one line, the cached copy kept.
  struct Bad {
    std::string body;
    const char* line;
  } bad[] = {{std::string(engine::kHttpTextCap + 1, 'a'), "icon feed not downloaded"}, {"", "icon feed holds no ads"}};
  for (auto& b : bad) {
    LoopbackServer local;
    local.Serve("/icons.txt", b.body);
    logs.clear();
    GameConfig::IconAdConfigUrl = local.Url("/icons.txt");
    houseAds->GetIconAd();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CountLogs(b.line), 1) << b.line;
  }
}

// A video that does not decode leaves the cache and the lists with one line, and the next
// ad takes its place at once.
TEST_F(HouseAdsTest, TheHubShowsTheVideoFirstAndOneThatDoesNotDecodeGivesWayToTheNext) {
  server.Serve("/icons.txt", IconFeed("v1", {{"com.a", 5}}));
  ServeIcons(1);
  std::string garbage(200 * 1024, '\0');
  std::mt19937 random(29);
  for (auto& c : garbage) c = static_cast<char>(random());
  const fs::path good = fs::path(dataDir) / "good-source.mp4";
  ASSERT_TRUE(nettest::WriteTinyMp4(good.string(), 64, 36, 6, 30));
  std::ifstream in(good, std::ios::binary);
  const std::string goodBytes((std::istreambuf_iterator<char>(in)), {});
  fs::remove(good);
  const std::string videoFeed = "v1\tx\tx\tx\tx\tx\tx\n" + Line(1, "com.v", 9, server.Url("/v1.mp4"), "Broken Video") +
                                "\n" + Line(2, "com.w", 4, server.Url("/v2.mp4"), "Video Game");
  server.Serve("/videos.txt", videoFeed);
  server.Serve("/v1.mp4", garbage, "video/mp4");
  server.Serve("/v2.mp4", goodBytes, "video/mp4");
  backends::media::FfmpegVideo decoder;
  world->platform.video = &decoder;
  Fetch(true, true);
  const std::string broken = HouseAdFeed::HashName(server.Url("/v1.mp4")) + ".mp4";
  ASSERT_TRUE(Exists(broken));
  GameConfig::ShowMyAd = true;
  engine::Node* host = world->CreateNode("myAdUi");
  host->size = {1000, 120};
  MyAdUi* view = MyAdUi::Attach(host);
  engine::PlayerPrefs::SetInt("ShowMyAd", 1);
  view->ShowMyAd();
  Run(0.1);
  EXPECT_TRUE(AnyLogContains("MyAd: First show video ad."));
  EXPECT_EQ(view->videoAdNameText->text, "Broken Video");
  // The decoder works on its own thread.
  auto runUntil = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Run(1.0 / 60);
    }
  };
  runUntil([&] { return CountLogs("does not decode") > 0; });
  runUntil([&] { return view->videoAdPlayer->framesShown() > 0; });
  EXPECT_EQ(CountLogs("(MyAds) video 1 does not decode"), 1);
  EXPECT_EQ(CountLogs("shows no video"), 0);  // one line, not two
  EXPECT_FALSE(Exists(broken));
  EXPECT_EQ(houseAds->_hasDownloadedVideoAdIdsList, std::vector<int>{2});
  EXPECT_EQ(houseAds->_videoAdIdsList, std::vector<int>{2});
  EXPECT_TRUE(view->videoAdBtn->node()->activeSelf());
  EXPECT_EQ(view->videoAdNameText->text, "Video Game");
  EXPECT_GT(view->videoAdPlayer->framesShown(), 0);
  EXPECT_FALSE(view->iconAdBtn->node()->activeSelf());
  Tap(view->videoAdBtn->node());
  EXPECT_EQ(device.openedUrls, std::vector<std::string>{"https://store.example.com/app2"});
  EXPECT_FALSE(view->videoAdBtn->node()->activeSelf());

  view->ShowMyAd();  // the icon's first show comes next
  Run(0.5);
  EXPECT_TRUE(AnyLogContains("MyAd: First show icon ad."));
  EXPECT_TRUE(engine::Bitmaps::IsBitmapSprite(view->iconAdImage->sprite));
  EXPECT_EQ(view->iconAdNameText->text, "Game1");

  // A refresh of the feed in this launch does not fetch the broken one again.
  houseAds->GetVideoAd();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Hits("/v1.mp4"), 1);
  EXPECT_EQ(houseAds->_videoAdIdsList, std::vector<int>{2});
  world.reset();  // before the decoder goes
}

// Where the platform decodes pictures on its own side (the browser), the icon shows when its
// picture is ready; one that is ready after the hub was left touches nothing.
TEST_F(HouseAdsTest, AnIconDecodedLaterShowsWhenReadyAndNeverOnAScreenLeft) {
  server.Serve("/icons.txt", IconFeed("v1", {{"com.a", 5}}));
  ServeIcons(1);
  Fetch();
  GameConfig::ShowMyAd = true;
  engine::PlayerPrefs::SetInt("ShowMyAd", 1);
  // Keeps each decode request with its callback, so the test decides when, and whether, a picture
  // becomes ready.
  std::vector<std::pair<std::string, engine::Bitmaps::Done>> waiting;
  engine::Bitmaps::SetLaterDecoder(
      [&](std::string bytes, engine::Bitmaps::Done done) { waiting.emplace_back(std::move(bytes), std::move(done)); });
  // The decoder is global and holds a reference to the local list above. This guard removes it
  // even when an ASSERT ends the test early, and being declared after the list it runs before the
  // list is destroyed.
  struct Unbind {
    ~Unbind() { engine::Bitmaps::SetLaterDecoder(nullptr); }
  } unbind;
  // A picture with a size but no pixels here, as when the platform holds them; the width is what
  // tells the pictures apart below.
  auto picture = [](int w, int h) {
    engine::Bitmap b;
    b.width = w;
    b.height = h;
    b.external = std::make_shared<engine::ExternalPicture>();
    return b;
  };

  MyAdUi* view = MyAdUi::Attach(world->CreateNode("myAdUi"));
  view->ShowMyAd();
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting[0].first.substr(1, 3), "PNG");  // the cached file, as downloaded and re-encoded
  EXPECT_TRUE(view->iconAdBtn->node()->activeSelf());
  EXPECT_TRUE(view->iconAdImage->sprite.empty());  // nothing yet, not a stale picture
  waiting[0].second(picture(4, 4));
  ASSERT_TRUE(engine::Bitmaps::IsBitmapSprite(view->iconAdImage->sprite));
  EXPECT_EQ(engine::Bitmaps::FromSprite(view->iconAdImage->sprite)->width, 4);
  EXPECT_FLOAT_EQ(view->iconAdImage->color.a, 1);

  // Asked again, then the hub goes before the picture is ready.
  MyAdUi* second = MyAdUi::Attach(world->CreateNode("myAdUi2"));
  second->ShowMyAd();
  ASSERT_EQ(waiting.size(), 2u);
  // The id is taken while the node exists; after Destroy the pointer must not be used, but the id
  // can still be looked up.
  const engine::NodeId gone = second->iconAdImage->node()->id();
  second->node()->Destroy();
  // Lets a few frames pass so that the destroyed node is really gone before its picture arrives.
  Run(0.1);
  ASSERT_EQ(world->FindById(gone), nullptr);
  waiting[1].second(picture(8, 8));
  // The late picture is 8 wide, so a width of still 4 shows that it did not land on the first view
  // instead.
  EXPECT_EQ(engine::Bitmaps::FromSprite(view->iconAdImage->sprite)->width, 4);
  // A picture that does not decode leaves the image clear, with one line.
  MyAdUi* third = MyAdUi::Attach(world->CreateNode("myAdUi3"));
  third->ShowMyAd();
  ASSERT_EQ(waiting.size(), 3u);
  waiting[2].second(std::nullopt);
  EXPECT_TRUE(third->iconAdImage->sprite.empty());
  EXPECT_EQ(CountLogs("is not a readable image"), 1);
}

// The first call only stores the mark under ShowMyAd and shows nothing; from the second on the hub
// shows ads. Tests that want an ad at once set the mark themselves.
TEST_F(HouseAdsTest, TheFirstChanceAfterInstallShowsNothing) {
  server.Serve("/icons.txt", IconFeed("v1", {{"com.a", 5}}));
  ServeIcons(1);
  Fetch();
  GameConfig::ShowMyAd = true;
  engine::Node* host = world->CreateNode("myAdUi");
  MyAdUi* view = MyAdUi::Attach(host);
  view->ShowMyAd();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowMyAd", 0), 1);
  EXPECT_FALSE(view->iconAdBtn->node()->activeSelf());
  view->ShowMyAd();
  EXPECT_TRUE(view->iconAdBtn->node()->activeSelf());
}

}  // namespace
