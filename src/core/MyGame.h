#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"
#include "engine/World.h"

class UICurrencyCollect;

// The persistent currency controller: the shop panel with its 100-diamond video, the claim
// panel that credits the diamonds with the coin burst, and the notice that no video is ready.
// Its panels are nodes under its own long-lived node, drawn above every screen.
class MyGame : public engine::Component {
 public:
  static inline MyGame* Instance = nullptr;

  // Makes the long-lived "MyGame" node with its panels (BuildUi) and binds the buttons.
  // Returns the registered instance when there is one already.
  static MyGame* Create(engine::World& world);

  static constexpr float kNotReadyShowSeconds = 2.0f;
  static constexpr float kGrantDelaySeconds = 1.0f;
  static constexpr int kShopVideoDiamonds = 100;
  static constexpr int kShopBurstCount = 20;  // the amount credited divided by 10

  engine::Node* rewardVideoNotReadyUI = nullptr;
  engine::Node* shopUI = nullptr;
  engine::Node* diamondObj = nullptr;
  engine::Label* diamondCountText = nullptr;
  int getDiamondCount = 0;
  engine::Button* videoAddDiamondBtn = nullptr;
  engine::Button* closeShopBtn = nullptr;
  engine::Node* claimDiamondUI = nullptr;
  engine::Button* claimDiamondBtn = nullptr;
  engine::Label* claimDiamondCountText = nullptr;
  UICurrencyCollect* currencyCollect = nullptr;
  // Raised once the claim panel's coins have landed; listeners read GameData::moneyCount.
  static inline engine::Event<> OnDiamondUpdateEvent;

  // Builds the panels under this component's node and sets the fields above. Create calls it;
  // a test may call it on a node of its own before the component awakes.
  void BuildUi();

  void ShowShopUI();
  // Places the panels for the canvas's shape: in portrait the claim below the shop; held
  // sideways the shop in the middle, moved aside while the claim stands beside it.
  void LayOutPanels();
  void ShowRewardVideoNotReadyUI();
  // The claim panel's last step: shows the balance the video's completion credited.
  void AddDiamonds();
  // Credits the shop video's diamonds and writes them at once, then opens the claim panel.
  void OnRewardVideoCompleted();
  engine::Routine IEStartCheckRewards();

  // Button handlers, bound by BtnListen at creation.
  void BtnListen();
  void OnClickVideoAddDiamondBtn();
  void OnClickCloseShopBtn();
  void OnClickClaimDiamondBtn();

  // Null-safe form for screens: shows the notice on Instance, nothing without one.
  static void ShowRewardVideoNotReady();

  ~MyGame() override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Vec2 laidCanvas_{};
  bool laidWithClaim_ = false;
  engine::Routine HideNotReadyAfter(float seconds);
  engine::Routine AddDiamondsAfter(float seconds);
  engine::Routine AddDiamondsSteps();
  bool registered_ = false;
  bool claimTaken_ = false;  // the claim panel's button was accepted in this opening
  int completedToken_ = 0;
  engine::RoutineId notReadyRoutine_ = 0;
};
