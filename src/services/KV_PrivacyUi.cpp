#include "services/KV_PrivacyUi.h"

#include <string>
#include <string_view>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "engine/Localization.h"
#include "engine/Store.h"
#include "services/GameConfig.h"
#include "services/KV_AdServices.h"
#include "services/KV_PrivacyServices.h"
#include "ui/MyAniUtility.h"
#include "ui/MySoundUtility.h"
#include "ui/UiBuild.h"

using KV_Utility::MyAniUtility;
using KV_Utility::MySoundUtility;

namespace {

namespace sprite = art::sprite;
namespace pal = art::palette;
using engine::Node;
using engine::Vec2;

using ui::Box;
std::string Text(std::string_view key, std::string_view english) { return ui::TextOr(key, english); }

engine::Label* AddText(Node* parent, const char* name, Vec2 pos, Vec2 size, float fontSize, engine::Color color,
                       const std::string& text) {
  auto* label = Box(parent, name, pos, size)->AddComponent<engine::Label>(text, fontSize, color);
  label->shrinkToFit = true;
  return label;
}

engine::Button* AddButton(Node* parent, const char* name, const char* spriteName, Vec2 pos, Vec2 size,
                          const std::string& text, float fontSize, engine::Color textColor) {
  Node* n = Box(parent, name, pos, size);
  n->AddComponent<engine::Image>(spriteName);
  auto* button = n->AddComponent<engine::Button>();
  auto* label = AddText(n, "Text", {0, 4}, {size.x * 0.86f, size.y * 0.8f}, fontSize, textColor, text);
  label->bold = true;
  label->wrap = false;  // one line, shrunk to fit
  return button;
}

engine::Image* AddBackdrop(Node* parent, const char* name, Vec2 canvas) {
  return Box(parent, name, {0, 0}, canvas)->AddComponent<engine::Image>(sprite::kDimMask);
}

void OpenAddress(const std::string& url) {
  engine::World* w = engine::World::Current();
  if (w && w->platform.device && !url.empty()) w->platform.device->OpenURL(url);
}

void BuildPolicyPanel(KV_PrivacyUi& ui, Node& root, Vec2 canvas, bool landscape) {
  ui.privacyBg = AddBackdrop(&root, "privacyBg", canvas);
  const Vec2 size = landscape ? Vec2{1500, 1000} : Vec2{920, 1160};
  Node* panel = Box(&root, "privacyPanel", {0, 0}, size);
  panel->AddComponent<engine::Image>(sprite::kPanel);
  ui.privacyPanel = panel;

  const float top = size.y * 0.5f;
  AddText(panel, "privacyTitle", {0, top - 110}, {size.x - 160, 110}, 66, pal::kInk,
          Text("Privacy.Title", "Privacy & Terms"))
      ->bold = true;
  auto* tips = AddText(panel, "privacyTips", {0, landscape ? 170.f : 190.f},
                       {size.x - 140, landscape ? 300.f : 440.f}, 44, pal::kInk,
                       Text("Privacy.Tips",
                            "Welcome to Pocket Puzzles! Before you play, please read our Privacy Policy and "
                            "Terms of Service. We and our ad and analytics partners use device identifiers to "
                            "show ads and to learn how the game is played. Tap Accept to agree and start playing."));
  tips->align = engine::TextAlign::Left;
  tips->valign = engine::TextVAlign::Top;

  // The three links in a column: long titles (Russian, German) keep a readable size.
  const float linkTop = landscape ? -40.f : -90.f;
  const Vec2 linkSize{640, 76};
  ui.privacyBtn = AddButton(panel, "privacyBtn", sprite::kBtnBlue, {0, linkTop}, linkSize,
                            Text("Privacy.Policy", "Privacy Policy"), 34, pal::kTextLight);
  ui.termsBtn = AddButton(panel, "termsBtn", sprite::kBtnBlue, {0, linkTop - 85}, linkSize,
                          Text("Privacy.Terms", "Terms of Service"), 34, pal::kTextLight);
  ui.thirdBtn = AddButton(panel, "thirdBtn", sprite::kBtnBlue, {0, linkTop - 170}, linkSize,
                          Text("Privacy.Third", "Our Partners"), 34, pal::kTextLight);

  const float buttonY = -top + (landscape ? 120.f : 140.f);
  const Vec2 buttonSize{360, 140};
  ui.rejectBtn = AddButton(panel, "rejectBtn", sprite::kBtnGrey, {-220, buttonY}, buttonSize,
                           Text("Privacy.Reject", "Reject"), 52, pal::kInk);
  ui.acceptBtn = AddButton(panel, "acceptBtn", sprite::kBtnGreen, {220, buttonY}, buttonSize,
                           Text("Privacy.Accept", "Accept"), 52, pal::kTextLight);
}

void BuildQuitConfirmation(KV_PrivacyUi& ui, Node& root, Vec2 canvas, bool landscape) {
  Node* quit = Box(&root, "quitUi", {0, 0}, canvas);
  ui.quitUi = quit;
  ui.quitBg = AddBackdrop(quit, "quitBg", canvas);
  const Vec2 size = landscape ? Vec2{1000, 660} : Vec2{840, 740};
  Node* panel = Box(quit, "quitPanel", {0, 0}, size);
  panel->AddComponent<engine::Image>(sprite::kPanel);
  ui.quitPanel = panel;
  AddText(panel, "quitTitle", {0, size.y * 0.5f - 110}, {size.x - 140, 100}, 62, pal::kInk,
          Text("Privacy.QuitTitle", "Are you sure?"))
      ->bold = true;
  AddText(panel, "quitTips", {0, 30}, {size.x - 140, 240}, 44, pal::kInk,
          Text("Privacy.QuitTips", "To play, please accept the Privacy Policy and Terms of Service. Leave the game now?"));
  const float y = -size.y * 0.5f + 130;
  ui.backBtn = AddButton(panel, "backBtn", sprite::kBtnGreen, {-190, y}, {320, 130}, Text("Privacy.Back", "Back"), 52,
                         pal::kTextLight);
  ui.quitBtn = AddButton(panel, "quitBtn", sprite::kBtnRed, {190, y}, {320, 130}, Text("Privacy.Quit", "Quit"), 52,
                         pal::kTextLight);
  quit->SetActive(false);
}

}  // namespace

engine::Prefab KV_PrivacyUi::MakePrefab() {
  return {"PrivacyUi", [](Node& root) {
            engine::World& w = root.world();
            const Vec2 canvas = w.canvasSize();
            const bool landscape = canvas.x > canvas.y;
            root.size = canvas;
            auto* ui = root.AddComponent<KV_PrivacyUi>();
            BuildPolicyPanel(*ui, root, canvas, landscape);
            BuildQuitConfirmation(*ui, root, canvas, landscape);
          }};
}

void KV_PrivacyUi::Awake() {
  const Vec2 screen = world().screenSize();
  referenceResolution = screen.x > screen.y ? Vec2{1920, 1080} : Vec2{1080, 1920};
  BtnListen();
}

void KV_PrivacyUi::OnEnable() {
  world().SetTimeScale(0);
  if (KV_AdServices::instance) KV_AdServices::instance->HideHomBnrAd();
}

void KV_PrivacyUi::BtnListen() {
  auto bind = [](engine::Button* b, auto fn) {
    if (b) b->onClick.Subscribe(fn);
  };
  bind(acceptBtn, [this] { OnClickAcceptBtn(); });
  bind(rejectBtn, [this] { OnClickRejectBtn(); });
  bind(backBtn, [this] { OnClickBackBtn(); });
  bind(quitBtn, [this] { OnClickQuitBtn(); });
  bind(privacyBtn, [this] { OnClickPrivacyBtn(); });
  bind(termsBtn, [this] { OnClickTermsBtn(); });
  bind(thirdBtn, [this] { OnClickThirdBtn(); });
}

void KV_PrivacyUi::OnClickAcceptBtn() {
  MySoundUtility::PlayBtnSound();
  if (accepted_) return;
  accepted_ = true;
  engine::PlayerPrefs::SetInt(KV_PrivacyServices::PassPrivacy, 1);
  MyAniUtility::FadeHideImage(privacyBg);
  engine::NodeRef self = node()->ref();
  MyAniUtility::HideObj(privacyPanel, [this, self] {
    if (!self) return;
    world().SetTimeScale(1);
    if (KV_PrivacyServices::instance) KV_PrivacyServices::instance->ShowAttBeforeUi();
    if (KV_AdServices* f = KV_AdServices::instance; f && f->hasInitAdsSDK) f->ShowHomBnrAd(false);
    node()->Destroy();
  });
}

void KV_PrivacyUi::OnClickRejectBtn() {
  MySoundUtility::PlayBtnSound();
  if (accepted_ || !quitUi) return;
  quitUi->SetActive(true);
  MyAniUtility::FadeShowImage(quitBg);
  MyAniUtility::ShowObj(quitPanel);
}

void KV_PrivacyUi::OnClickBackBtn() {
  MySoundUtility::PlayBtnSound();
  MyAniUtility::FadeHideImage(quitBg);
  engine::Node* quit = quitUi;
  MyAniUtility::HideObj(quitPanel, [quit] {
    if (quit) quit->SetActive(false);
  });
}

void KV_PrivacyUi::OnClickQuitBtn() {
  MySoundUtility::PlayBtnSound();
  if (engine::IDevice* device = world().platform.device) device->Quit();
  world().quitRequested = true;
}

void KV_PrivacyUi::OnClickPrivacyBtn() {
  MySoundUtility::PlayBtnSound();
  OpenAddress(GameConfig::PrivacyUrl());
}

void KV_PrivacyUi::OnClickTermsBtn() {
  MySoundUtility::PlayBtnSound();
  OpenAddress(GameConfig::TermsUrl());
}

void KV_PrivacyUi::OnClickThirdBtn() {
  MySoundUtility::PlayBtnSound();
  OpenAddress(GameConfig::ThirdUrl());
}
