// The diamond balance at the top of its range, through every way a game, the hub or the shop
// adds to it: it stays at the top (in memory and in the store) instead of wrapping negative.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "../hub/HubFixture.h"
#include "core/GameData.h"
#include "core/Keys.h"
#include "core/MyGame.h"
#include "core/SceneNames.h"
#include "core/Wallet.h"
#include "engine/Store.h"
#include "games/blockpuzzle/BlockPuzzle.h"
#include "games/shootmerge/ShootMerge.h"
#include "games/wood2048/Wood2048.h"
#include "services/KV_AdServices.h"

namespace {

using P = GameData::AdPlacement;

class WalletTest : public hub_test::HubFixture {
 protected:
  template <class Screen>
  Screen* OpenScreen(const char* scene, const char* canvas) {
    w().LoadScene(scene);
    EXPECT_GT(FramesUntilScene(scene), 0) << scene;
    RunFor(0.5);
    engine::Node* n = Find(canvas);
    Screen* screen = n ? n->GetComponent<Screen>() : nullptr;
    if (!screen) ADD_FAILURE() << "no screen on " << canvas;
    return screen;
  }
  static void CompleteVideo(P placement) {
    GameData::RwdPlacement = placement;
    KV_AdServices::rwdAdCompletedEvent.Invoke();
  }
};

TEST_F(WalletTest, EveryGrantPathHoldsTheBalanceAtTheTopOfItsRange) {
  struct Case {
    const char* name;
    int32_t start;
    std::function<void()> grant;
  };
  // Each opens its screen from the hub and brings up its claim dialog; null when it cannot.
  auto blockDialog = [this](int money) {
    BlockPuzzle* s = OpenScreen<BlockPuzzle>(scenes::kBlockPuzzle, "BlockPuzzleCanvas");
    if (s) s->GameOver(), s->getMoneyCount = money;
    return s;
  };
  auto woodDialog = [this] {
    Wood2048* s = OpenScreen<Wood2048>(scenes::kWood2048, "Wood2048Canvas");
    if (s) s->ShowUnlockNumUI(128);
    return s;
  };
  auto shootDialog = [this] {
    ShootMerge* s = OpenScreen<ShootMerge>(scenes::kShootMerge, "ShootMergeCanvas");
    if (s) s->ShowUnlockNumUI(128);
    return s;
  };
  const Case cases[] = {
      {"shop video", INT32_MAX - 40,
       [&] {
         CompleteVideo(P::RwdGet100Diamond);
         RunFor(1.1);
         MyGame::Instance->OnClickClaimDiamondBtn();
       }},
      {"block puzzle claim", INT32_MAX - 5, [&] {
         if (auto* s = blockDialog(50)) s->OnClickClaimMoneyBtn();
       }},
      {"block puzzle three-fold", INT32_MAX - 5,
       [&] {
         blockDialog(50);
         CompleteVideo(P::BlockPuzzleGet3XMoney);
       }},
      {"block puzzle three-fold of a huge amount", 0,
       [&] {
         blockDialog(INT32_MAX / 2);
         CompleteVideo(P::BlockPuzzleGet3XMoney);
       }},
      {"block puzzle video", INT32_MAX - 5,
       [&] {
         OpenScreen<BlockPuzzle>(scenes::kBlockPuzzle, "BlockPuzzleCanvas");
         CompleteVideo(P::BlockPuzzleGetCoins);
       }},
      {"wood 2048 claim", INT32_MAX - 10, [&] {
         if (auto* s = woodDialog()) s->OnClickClaimMoneyBtn();
       }},
      {"wood 2048 three-fold", INT32_MAX - 10,
       [&] {
         woodDialog();
         CompleteVideo(P::Rwd2048Get3XMoney);
       }},
      {"wood 2048 three-fold of a huge amount", 0,
       [&] {
         if (auto* s = woodDialog()) s->getMoneyCount = INT32_MAX / 2;
         CompleteVideo(P::Rwd2048Get3XMoney);
       }},
      {"shoot merge claim", INT32_MAX - 10, [&] {
         if (auto* s = shootDialog()) s->OnClickClaimMoneyBtn();
       }},
      {"shoot merge three-fold", INT32_MAX - 10,
       [&] {
         shootDialog();
         CompleteVideo(P::ShootMergeGet3XMoney);
       }},
      {"shoot merge video", INT32_MAX - 10,
       [&] {
         OpenScreen<ShootMerge>(scenes::kShootMerge, "ShootMergeCanvas");
         CompleteVideo(P::ShootMergeGetCoins);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LaunchToHub();
    GameData::moneyCount = c.start;
    engine::PlayerPrefs::SetInt(Keys::moneyCount, c.start);
    c.grant();
    RunFor(3);
    EXPECT_EQ(GameData::moneyCount, INT32_MAX);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::moneyCount, 0), INT32_MAX);
    TearDown();
  }
}

// Paying takes from the balance through the same path, and a stored negative balance (the
// store is not guarded) still grows as it should.
TEST_F(WalletTest, PaymentsAndNegativeBalancesMoveByTheAmount) {
  const struct {
    int32_t start, amount, after;
  } cases[] = {
      {300, -100, 200},
      {-20, 100, 80},
      {INT32_MIN + 5, -10, INT32_MIN},
      {INT32_MAX, 0, INT32_MAX},
  };
  OpenStores();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.amount));
    GameData::moneyCount = c.start;
    EXPECT_EQ(Wallet::Add(c.amount), c.after);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::moneyCount, 0), c.after);
  }
}

}  // namespace
