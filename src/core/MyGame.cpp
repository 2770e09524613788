#include "core/MyGame.h"

#include "core/DialogKit.h"
#include "core/GameSceneKit.h"
#include "engine/BackKey.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "art/SpriteNames.h"
#include "core/GameData.h"
#include "core/Keys.h"
#include "core/RewardedVideo.h"
#include "core/SoundManager.h"
#include "core/UICurrencyCollect.h"
#include "core/Wallet.h"
#include "engine/Localization.h"
#include "engine/Store.h"
#include "engine/Tween.h"
#include "ui/MyAniUtility.h"

namespace {
using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr int kSortingOrder = 800;  // above every screen, below the services' prompts

std::string Text(std::string_view key) { return engine::Localization::Text(key); }

engine::Node* AddNode(engine::Node& parent, std::string name, Vec2 size, Vec3 pos = {}) {
  engine::Node* n = parent.CreateChild(std::move(name));
  n->size = size;
  n->localPosition = pos;
  return n;
}

engine::Label* AddLabel(engine::Node& parent, std::string name, std::string text, Vec2 size, Vec3 pos, float fontSize,
                        Color color = Color::Black()) {
  auto* label = AddNode(parent, std::move(name), size, pos)->AddComponent<engine::Label>(std::move(text), fontSize, color);
  // Localized texts differ in length, so a label gives up font size rather than leave its box.
  label->shrinkToFit = true;
  return label;
}

// A full-canvas dialog: a backdrop that swallows touches (dimmed or clear), and a panel.
// The dialog family: a ribbon title over the cream panel, as every dialog of the game.
engine::Node* AddDialog(engine::Node& parent, std::string name, Vec2 canvas, Vec2 panelSize, bool dim,
                        Vec3 panelPos, std::string title) {
  engine::Node* ui = AddNode(parent, std::move(name), canvas);
  // Oversized by a fifth, 1296 for a 1080-wide canvas, so the backdrop reaches past the screen's
  // edges.
  engine::Node* bg = AddNode(*ui, "bg", canvas * 1.2f);
  if (dim) bg->AddComponent<engine::Image>(art::sprite::kDimMask);
  else bg->AddComponent<engine::Image>("", Color::Clear());
  kit::DialogPanel(ui, "panel", {.pos = {panelPos.x, panelPos.y}, .size = panelSize},
                   {.ribbon = true, .title = std::move(title)});
  // Dialogs are built hidden; ShowShopUI and the reward routine switch them on.
  ui->SetActive(false);
  return ui;
}

// Looks up a label by its path of node names and gives it the text in the current language. A
// missing root, node or label is skipped silently, so a mistyped path shows up only as a stale
// text.
void SetText(engine::Node* root, std::string_view path, std::string_view key) {
  if (!root) return;
  if (engine::Node* n = root->Find(path))
    if (auto* label = n->GetComponent<engine::Label>()) label->text = Text(key);
}
}  // namespace

// A second call returns the live Instance, so the overlay is set up once. The component comes out
// through the captured game variable, because Instantiate itself returns only the node.
MyGame* MyGame::Create(engine::World& world) {
  if (Instance) return Instance;
  MyGame* game = nullptr;
  engine::Node* node = world.Instantiate({"MyGame", [&game](engine::Node& n) {
                                            n.size = n.world().canvasSize();
                                            n.sortingOrder = kSortingOrder;
                                            game = n.AddComponent<MyGame>();
                                            game->BuildUi();
                                          }});
  node->DontDestroyOnLoad();
  return game;
}

// The child names given here double as lookup paths in ShowShopUI and LayOutPanels; renaming one
// breaks that lookup without an error.
void MyGame::BuildUi() {
  engine::Node& root = *node();
  const Vec2 canvas = root.world().canvasSize();

  // The shop and the claim that opens over it share the screen without overlapping (see
  // LayOutPanels). The coins fly to the shop's balance.
  const Vec3 shopAt{0, 300, 0}, claimAt{0, -452, 0};
  shopUI = AddDialog(root, "shopUI", canvas, {900, 760}, true, shopAt, Text("Shop.Title"));
  engine::Node* shopPanel = shopUI->Find("panel");
  engine::Node* close = AddNode(*shopPanel, "closeShopBtn", {110, 110}, {395, 325, 0});
  close->AddComponent<engine::Image>(art::sprite::kClose);
  closeShopBtn = close->AddComponent<engine::Button>();
  engine::Node* balance = AddNode(*shopPanel, "balance", {700, 150}, {0, 120, 0});
  balance->AddComponent<engine::Image>(art::sprite::kPanelInner);
  diamondObj = AddNode(*balance, "diamondObj", {110, 110}, {-110, 0, 0});
  diamondObj->AddComponent<engine::Image>(art::sprite::kDiamond);
  diamondCountText = AddLabel(*balance, "diamondCountText", "0", {380, 110}, {160, 0, 0}, 64);
  diamondCountText->bold = true;
  diamondCountText->align = engine::TextAlign::Left;
  engine::Node* video = AddNode(*shopPanel, "videoAddDiamondBtn", {600, 170}, {0, -150, 0});
  video->AddComponent<engine::Image>(art::sprite::kBtnGreen);
  videoAddDiamondBtn = video->AddComponent<engine::Button>();
  AddNode(*video, "videoIcon", {90, 90}, {-210, 0, 0})->AddComponent<engine::Image>(art::sprite::kVideo);
  AddNode(*video, "diamondIcon", {80, 80}, {-100, 0, 0})->AddComponent<engine::Image>(art::sprite::kDiamond);
  AddLabel(*video, "amountText", std::string("+").append(std::to_string(kShopVideoDiamonds)), {180, 100}, {20, 0, 0}, 60, Color::White())
      ->bold = true;
  AddLabel(*video, "freeText", Text("Shop.Free"), {160, 90}, {200, 0, 0}, 46, Color::White());
  AddLabel(*shopPanel, "tipsText", Text("Shop.VideoTips"), {780, 90}, {0, -300, 0}, 40, Color::Hex(0x555555));

  // The backdrop is clear, so the shop's balance stays in full view while the diamonds fly to it.
  claimDiamondUI = AddDialog(root, "claimDiamondUI", canvas, {820, 560}, false, claimAt, Text("Claim.Title"));
  engine::Node* claimPanel = claimDiamondUI->Find("panel");
  engine::Node* icon = AddNode(*claimPanel, "iconTemplate", {150, 150}, {-90, 50, 0});
  icon->AddComponent<engine::Image>(art::sprite::kDiamond);
  claimDiamondCountText = AddLabel(*claimPanel, "claimDiamondCountText", "0", {240, 110}, {90, 50, 0}, 80);
  claimDiamondCountText->bold = true;
  engine::Node* claim = AddNode(*claimPanel, "claimDiamondBtn", {420, 140}, {0, -160, 0});
  claim->AddComponent<engine::Image>(art::sprite::kBtnOrange);
  claimDiamondBtn = claim->AddComponent<engine::Button>();
  AddLabel(*claim, "Text", Text("Claim.Button"), {380, 110}, {}, 56, Color::White())->bold = true;

  rewardVideoNotReadyUI = AddNode(root, "rewardVideoNotReadyUI", {860, 150});
  rewardVideoNotReadyUI->AddComponent<engine::Image>(art::sprite::kToast);
  AddLabel(*rewardVideoNotReadyUI, "tipsText", Text("Shop.VideoNotReady"), {800, 120}, {}, 46, Color::White());
  rewardVideoNotReadyUI->SetActive(false);

  // The claim dialog is bound to its claim button, having no close button, so going back takes the
  // diamonds instead of dropping them.
  engine::BackKey::On(shopUI, closeShopBtn, engine::BackKey::kDialog);
  engine::BackKey::On(claimDiamondUI, claimDiamondBtn, engine::BackKey::kDialog + 1);  // over the shop

  currencyCollect = root.AddComponent<UICurrencyCollect>();
  // The claim panel's icon is the pattern for the flying ones and the shop's diamond is their
  // target, so both nodes must exist by now.
  currencyCollect->iconTemplate = icon;
  currencyCollect->endPos = diamondObj;
  // Runs last because it moves the finished panels; on a wide canvas it replaces the upright
  // positions used above.
  LayOutPanels();
}

// Places the panels and records the canvas and claim state it did so for. Update compares exactly
// these two, so a layout that comes to depend on anything else needs that value recorded and
// compared too.
void MyGame::LayOutPanels() {
  engine::Node& root = *node();
  const Vec2 canvas = root.world().canvasSize();
  const bool claim = claimDiamondUI && claimDiamondUI->activeSelf();
  laidCanvas_ = canvas;
  laidWithClaim_ = claim;
  root.size = canvas;
  for (engine::Node* ui : {shopUI, claimDiamondUI}) {
    if (!ui) continue;
    ui->size = canvas;
    if (engine::Node* bg = ui->Find("bg")) bg->size = canvas * 1.2f;
  }
  // Upright, the 760-high shop spans -80 to 680 and the 560-high claim -732 to -172, a gap of 92.
  // Sideways with both open, the 900-wide shop spans -920 to -20 and the 820-wide claim 60 to 880,
  // a gap of 80; without the claim the shop takes the middle.
  const bool landscape = canvas.x > canvas.y;
  // Sideways the panels stand a little low: the shop's ribbon rises above its panel.
  const Vec3 shopAt = !landscape ? Vec3{0, 300, 0} : claim ? Vec3{-470, -30, 0} : Vec3{0, -30, 0};
  const Vec3 claimAt = landscape ? Vec3{470, -30, 0} : Vec3{0, -452, 0};
  if (shopUI)
    if (engine::Node* p = shopUI->Find("panel")) p->localPosition = shopAt;
  if (claimDiamondUI)
    if (engine::Node* p = claimDiamondUI->Find("panel")) p->localPosition = claimAt;
  // The notice stays clear of a game screen's banner at the bottom.
  const float banner = scenekit::BannerStrip(canvas);
  // On 1920x1080 this gives -540 + 216 + 95 = -229, so the 150-high notice ends 20 above the
  // banner. On 1080x1920 the cap of 520 wins over 850; only canvases lower than 1260 use the
  // second term.
  const float noticeY = landscape ? -canvas.y / 2 + banner + 95 : -std::min(520.f, canvas.y * 0.5f - 110.f);
  if (rewardVideoNotReadyUI) rewardVideoNotReadyUI->localPosition = {0, noticeY, 0};
  root.world().MarkDirty();
}

// Polling catches every way the claim can open or close: whoever hides it need not know about
// layout, and the shop still returns to its place.
void MyGame::Update() {
  const bool claim = claimDiamondUI && claimDiamondUI->activeSelf();
  if (world().canvasSize() != laidCanvas_ || claim != laidWithClaim_) LayOutPanels();
}

void MyGame::Awake() {
  // A duplicate leaves before registering or subscribing, so its teardown cannot clear the live
  // Instance and it grants no reward of its own.
  if (Instance && Instance != this) {
    node()->Destroy();
    return;
  }
  Instance = this;
  registered_ = true;
  node()->DontDestroyOnLoad();
  world().SetTargetFrameRate(60);
  // A set shopUI means the panels already exist, as after BuildUi in Create; building again would
  // leave a second set of nodes.
  if (!shopUI) BuildUi();
  BtnListen();
  // Listens for the whole run: it grants only its own placement.
  completedToken_ = RewardedVideo::completedEvent.Subscribe([this] { OnRewardVideoCompleted(); });
}

// Zeroing the token keeps the destructor from unsubscribing a second time.
void MyGame::OnDestroy() {
  if (completedToken_) RewardedVideo::completedEvent.Unsubscribe(completedToken_);
  completedToken_ = 0;
  if (registered_ && Instance == this) Instance = nullptr;
}

// Repeats the cleanup for a component deleted without OnDestroy; otherwise completedEvent would
// keep a handler holding a dead this pointer.
MyGame::~MyGame() {
  if (completedToken_) RewardedVideo::completedEvent.Unsubscribe(completedToken_);
  if (registered_ && Instance == this) Instance = nullptr;
}

// Meant to run once, from Awake: another call would subscribe every handler again.
void MyGame::BtnListen() {
  if (videoAddDiamondBtn) videoAddDiamondBtn->onClick.Subscribe([this] { OnClickVideoAddDiamondBtn(); });
  if (closeShopBtn) closeShopBtn->onClick.Subscribe([this] { OnClickCloseShopBtn(); });
  if (claimDiamondBtn) claimDiamondBtn->onClick.Subscribe([this] { OnClickClaimDiamondBtn(); });
}

void MyGame::ShowShopUI() {
  RewardedVideo::HideHomBnr();
  // The language may have changed since the panel was built.
  SetText(shopUI, "panel/Title/Text", "Shop.Title");
  SetText(claimDiamondUI, "panel/Title/Text", "Claim.Title");
  SetText(claimDiamondUI, "panel/claimDiamondBtn/Text", "Claim.Button");
  SetText(shopUI, "panel/videoAddDiamondBtn/freeText", "Shop.Free");
  SetText(shopUI, "panel/tipsText", "Shop.VideoTips");
  if (diamondCountText) diamondCountText->text = std::to_string(GameData::moneyCount);
  if (claimDiamondUI) claimDiamondUI->SetActive(false);
  if (shopUI) {
    shopUI->SetActive(true);
    KV_Utility::MyAniUtility::ShowObj(shopUI->Find("panel"));
  }
}

void MyGame::OnClickVideoAddDiamondBtn() {
  SoundManager::PlayBtnSound();
  // IEStartCheckRewards reads this after the video to decide whether the reward is the shop's, so
  // it has to be set before Show.
  GameData::RwdPlacement = GameData::AdPlacement::RwdGet100Diamond;
  if (RewardedVideo::Has()) {
    RewardedVideo::Show();
  } else {
    SoundManager::PlayWarningSound();
    ShowRewardVideoNotReadyUI();
  }
}

void MyGame::OnClickCloseShopBtn() {
  SoundManager::PlayBtnSound();
  if (shopUI) shopUI->SetActive(false);
  RewardedVideo::ShowHomBnr(false);
}

void MyGame::ShowRewardVideoNotReadyUI() {
  if (!rewardVideoNotReadyUI) return;
  SetText(rewardVideoNotReadyUI, "tipsText", "Shop.VideoNotReady");
  rewardVideoNotReadyUI->SetActive(true);
  // Moved behind its siblings in order, so that an open dialog does not cover it.
  rewardVideoNotReadyUI->SetAsLastSibling();
  // A new notice gets its own full 2 s instead of being cut short by the earlier timer.
  if (notReadyRoutine_) StopCoroutine(notReadyRoutine_);
  notReadyRoutine_ = StartCoroutine(HideNotReadyAfter(kNotReadyShowSeconds));
}

void MyGame::ShowRewardVideoNotReady() {
  if (Instance) Instance->ShowRewardVideoNotReadyUI();
}

engine::Routine MyGame::HideNotReadyAfter(float seconds) {
  co_await engine::Wait(seconds);
  // This routine is about to end, so its id is dropped and a later notice will not try to stop it.
  notReadyRoutine_ = 0;
  if (rewardVideoNotReadyUI) rewardVideoNotReadyUI->SetActive(false);
}

void MyGame::OnRewardVideoCompleted() {
  if (GameData::RwdPlacement != GameData::AdPlacement::RwdGet100Diamond) return;
  // Earned now, so written now: a kill before the claim panel or its coins loses nothing. The
  // panel and the coins only show what is already credited.
  Wallet::Add(kShopVideoDiamonds);
  StartCoroutine(IEStartCheckRewards());
}

engine::Routine MyGame::IEStartCheckRewards() {
  co_await engine::Wait(kGrantDelaySeconds);
  SoundManager::PlaySuccessSound();
  getDiamondCount = kShopVideoDiamonds;
  if (claimDiamondCountText) claimDiamondCountText->text = std::to_string(getDiamondCount);
  claimTaken_ = false;
  if (claimDiamondUI) {
    claimDiamondUI->SetActive(true);
    LayOutPanels();  // the shop steps aside in this frame
    KV_Utility::MyAniUtility::ShowObj(claimDiamondUI->Find("panel"));
  }
}

void MyGame::OnClickClaimDiamondBtn() {
  // One credit per opening of the claim panel.
  if (claimTaken_) return;
  claimTaken_ = true;
  SoundManager::PlayBtnSound();
  // Stays 0 without a collector, so the credit then follows with no flight to wait for.
  float wait = 0;
  if (currencyCollect) {
    engine::Node* from = currencyCollect->iconTemplate;
    const Vec2 fromPos = from ? from->WorldPosition() : node()->WorldPosition();
    currencyCollect->BoombToCollectCurrency(fromPos, kShopBurstCount);
    // The wait lets the balance change as the icons arrive rather than at the press.
    wait = currencyCollect->Duration();
  }
  StartCoroutine(AddDiamondsAfter(wait));
}

engine::Routine MyGame::AddDiamondsAfter(float seconds) {
  co_await engine::Wait(seconds);
  AddDiamonds();
}

void MyGame::AddDiamonds() { StartCoroutine(AddDiamondsSteps()); }

engine::Routine MyGame::AddDiamondsSteps() {
  if (diamondObj) engine::Tweens::Scale(diamondObj, 1.2f, 0.2f);
  co_await engine::Wait(0.2);
  // The balance was credited when the video completed; here the coins have landed.
  if (diamondCountText) diamondCountText->text = std::to_string(GameData::moneyCount);
  OnDiamondUpdateEvent.Invoke();
  if (diamondObj) engine::Tweens::Scale(diamondObj, 1.0f, 0.2f);
  co_await engine::Wait(0.2);
  // A claim panel reopened by another video meanwhile stays for its own claim.
  if (claimTaken_ && claimDiamondUI) claimDiamondUI->SetActive(false);
}
