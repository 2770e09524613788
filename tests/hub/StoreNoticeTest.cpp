/*
 * Checks that the player is told, once and as a tip on the hub, when progress cannot be stored.
 * One test makes the data folder unusable before launch, the other raises the notice by hand while
 * another tip is showing. Notices are static state, so they are reset around every test.
 */
#include <filesystem>
#include <fstream>

#include "HubFixture.h"
#include "ui/KitLocalization.h"

namespace {

namespace fs = std::filesystem;
using hub_test::HubFixture;

class StoreNoticeTest : public HubFixture {
 protected:
  void SetUp() override {
    HubFixture::SetUp();
    engine::StoreNotices::Reset();
  }
  void TearDown() override {
    HubFixture::TearDown();
    engine::StoreNotices::Reset();
    std::error_code ec;
    // Not every test creates the file. With the error code, removing a missing one does not throw.
    fs::remove(blocked, ec);
  }
  // The process id keeps test processes running side by side from sharing the path.
  fs::path blocked = fs::temp_directory_path() / ("pp-notice-" + std::to_string(::getpid()));
};

// Progress that will not be kept is said once, as a tip on the hub, in the player's language.
TEST_F(StoreNoticeTest, ADataFolderThatCannotBeUsedIsToldOnceOnTheHub) {
  // A regular file cannot contain a folder, so the data folder below it cannot be created.
  std::ofstream(blocked) << "a file where the folder should be";
  host->setup().temporaryDataDir = false;
  host->setup().dataDir = (blocked / "pocket-puzzles").string();
  device->language = "German";
  LaunchToHub();
  EXPECT_FALSE(host->storesPersistent());
  EXPECT_TRUE(Active("Tips/tipsText"));
  EXPECT_EQ(TextOf("Tips/tipsText"), "Speichern nicht möglich: Änderungen gehen verloren");
  RunFor(2);
  EXPECT_FALSE(Active("Tips/tipsText"));
  RunFor(2);
  EXPECT_FALSE(Active("Tips/tipsText"));
}

TEST_F(StoreNoticeTest, AFailingSaveIsToldOnceWhenNoOtherTipIsUp) {
  LaunchToHub();
  EXPECT_FALSE(Active("Tips/tipsText"));
  home()->tips->ShowTips("another tip");  // up already: the notice waits for it
  engine::StoreNotices::Raise(engine::StoreNotice::SaveFailing);
  Frames(2);
  EXPECT_EQ(TextOf("Tips/tipsText"), "another tip");
  RunFor(2);
  EXPECT_EQ(TextOf("Tips/tipsText"), KV_Utility::KitText("SaveFailing"));
  EXPECT_EQ(TextOf("Tips/tipsText"), "Storage full: progress isn't being saved");
  RunFor(2);
  engine::StoreNotices::Raise(engine::StoreNotice::SaveFailing);
  Frames(2);
  EXPECT_FALSE(Active("Tips/tipsText"));
}

}  // namespace
