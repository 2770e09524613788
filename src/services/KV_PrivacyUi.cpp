#include "services/KV_PrivacyUi.h"

#include <string>
#include <string_view>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "engine/BackKey.h"
#include "engine/Localization.h"
#include "services/GameConfig.h"
#include "services/KV_AdServices.h"
#include "services/KV_PrivacyServices.h"
#include "services/PrivacyConsent.h"
#include "ui/MyAniUtility.h"
#include "ui/MySoundUtility.h"
#include "core/DialogKit.h"
#include "core/GameSceneKit.h"
#include "ui/Kit.h"

using KV_Utility::MyAniUtility;
using KV_Utility::MySoundUtility;

namespace {

using namespace scenekit::names;

using kit::Ink;
using kit::Text;

// The dialog's buttons: a one-line bold caption, shrunk to fit.
kit::ButtonStyle Choice(const char* spriteName, std::string text, float fontSize, engine::Color textColor) {
  return {.sprite = spriteName,
          .caption = std::move(text),
          .captionStyle = {.size = fontSize, .color = textColor, .bold = true, .wrap = false}};
}

// Does nothing without a current world or a device, or when the address is empty; the tap then has
// no effect beyond its sound.
void OpenAddress(const std::string& url) {
  engine::World* w = engine::World::Current();
  if (w && w->platform.device && !url.empty()) w->platform.device->OpenURL(url);
}

void BuildPolicyPanel(KV_PrivacyUi& ui, Node& root, Vec2 canvas, bool landscape) {
  ui.privacyBg = kit::Backdrop(&root, "privacyBg", canvas, true);
  const Vec2 size = landscape ? Vec2{1500, 1000} : Vec2{920, 1260};
  Node* panel = kit::DialogPanel(&root, "privacyPanel", {.size = size}, {.touchable = true});
  ui.privacyPanel = panel;

  const float top = size.y * 0.5f;
  kit::Label(panel, "privacyTitle", {.pos = {0, top - 110}, .size = {size.x - 160, 110}},
             Text("Privacy.Title", "Privacy & Terms"), Ink(66, true));
  auto tipsStyle = Ink(44);
  tipsStyle.align = engine::TextAlign::Left;
  auto* tips = kit::Label(panel, "privacyTips",
                       {.pos = {0, landscape ? 170.f : 220.f}, .size = {size.x - 140, landscape ? 300.f : 440.f}},
                       Text("Privacy.Tips",
                            "Welcome to Pocket Puzzles! Before you play, please read our Privacy Policy and "
                            "Terms of Service. We and our ad and analytics partners use device identifiers to "
                            "show ads and to learn how the game is played. Tap Accept to agree and start playing."),
                       tipsStyle);
  // Top alignment keeps a short translation close under the title and leaves the spare room below
  // it.
  tips->valign = engine::TextVAlign::Top;

  // The three links in a column, each a comfortable finger's height; long titles (Russian,
  // German) keep a readable size.
  const float linkTop = landscape ? -30.f : -75.f;
  // The step has to exceed the link height: 108 - 96 leaves a gap of 12 in landscape, 118 - 104
  // one of 14 in portrait. Landscape is tight: the link centres are at -30, -138 and -246, so the
  // last link ends at -294, while the answer buttons begin at -500 + 120 + 70 = -310.
  const float linkStep = landscape ? 108.f : 118.f;
  const Vec2 linkSize{660, landscape ? 96.f : 104.f};
  ui.privacyBtn = kit::Button(panel, "privacyBtn", {.pos = {0, linkTop}, .size = linkSize},
      Choice(sprite::kBtnBlue, Text("Privacy.Policy", "Privacy Policy"), 40, pal::kTextLight));
  ui.termsBtn = kit::Button(panel, "termsBtn", {.pos = {0, linkTop - linkStep}, .size = linkSize},
      Choice(sprite::kBtnBlue, Text("Privacy.Terms", "Terms of Service"), 40, pal::kTextLight));
  ui.thirdBtn = kit::Button(panel, "thirdBtn", {.pos = {0, linkTop - 2 * linkStep}, .size = linkSize},
      Choice(sprite::kBtnBlue, Text("Privacy.Third", "Our Partners"), 40, pal::kTextLight));

  const float buttonY = -top + (landscape ? 120.f : 140.f);
  const Vec2 buttonSize{360, 140};
  ui.rejectBtn = kit::Button(panel, "rejectBtn", {.pos = {-220, buttonY}, .size = buttonSize},
      Choice(sprite::kBtnGrey, Text("Privacy.Reject", "Reject"), 52, pal::kInk));
  ui.acceptBtn = kit::Button(panel, "acceptBtn", {.pos = {220, buttonY}, .size = buttonSize},
      Choice(sprite::kBtnGreen, Text("Privacy.Accept", "Accept"), 52, pal::kTextLight));
  // Back on the consent means no: it leads to the leave-or-stay question.
  engine::BackKey::On(&root, ui.rejectBtn, engine::BackKey::kService);
}

void BuildQuitConfirmation(KV_PrivacyUi& ui, Node& root, Vec2 canvas, bool landscape) {
  // The question has a full-canvas node of its own, so one SetActive call switches its backdrop,
  // panel and buttons together.
  Node* quit = kit::Panel(&root, "quitUi", {.size = canvas});
  ui.quitUi = quit;
  ui.quitBg = kit::Backdrop(quit, "quitBg", canvas, true);
  const Vec2 size = landscape ? Vec2{1000, 660} : Vec2{840, 740};
  Node* panel = kit::DialogPanel(quit, "quitPanel", {.size = size}, {.touchable = true});
  ui.quitPanel = panel;
  kit::Label(panel, "quitTitle", {.pos = {0, size.y * 0.5f - 110}, .size = {size.x - 140, 100}},
             Text("Privacy.QuitTitle", "Are you sure?"), Ink(62, true));
  kit::Label(panel, "quitTips", {.pos = {0, 30}, .size = {size.x - 140, 240}},
             Text("Privacy.QuitTips", "To play, please accept the Privacy Policy and Terms of Service. Leave the game now?"),
             Ink(44));
  const float y = -size.y * 0.5f + 130;
  ui.backBtn = kit::Button(panel, "backBtn", {.pos = {-190, y}, .size = {320, 130}},
      Choice(sprite::kBtnGreen, Text("Privacy.Back", "Back"), 52, pal::kTextLight));
  ui.quitBtn = kit::Button(panel, "quitBtn", {.pos = {190, y}, .size = {320, 130}},
      Choice(sprite::kBtnRed, Text("Privacy.Quit", "Quit"), 52, pal::kTextLight));
  // Registered one level above the policy panel's entry, so that back, while the question is open,
  // means staying in the dialog and not rejecting again.
  engine::BackKey::On(quit, ui.backBtn, engine::BackKey::kService + 1);
  // Starts hidden; OnClickRejectBtn switches it on and OnClickBackBtn switches it off after the
  // hide.
  quit->SetActive(false);
}

}  // namespace

engine::Prefab KV_PrivacyUi::MakePrefab() {
  return {"PrivacyUi", [](Node& root) {
            engine::World& w = root.world();
            const Vec2 canvas = w.canvasSize();
            const bool landscape = canvas.x > canvas.y;
            root.size = canvas;
            // The component has to exist before the two builders run, because they store the nodes
            // they make in its fields, and BtnListen later binds those buttons.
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

// The hold is set here as well as in KV_PrivacyServices::ShowPrivacyUi, so it also applies when
// the dialog is enabled in some other way.
void KV_PrivacyUi::OnEnable() {
  world().SetTimeScale(0);
  if (KV_AdServices::instance) KV_AdServices::instance->HideHomBnrAd();
}

void KV_PrivacyUi::BtnListen() {
  auto bind = [](engine::Button* b, auto fn) {
    // A template set in KV_PrivacyServices::privacyUi may leave some buttons null; those are
    // skipped.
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
  PrivacyConsent::Give();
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

// Writes and clears nothing; it only asks whether to leave. After an accept it plays the sound and
// stops, as the panel is already on its way out.
void KV_PrivacyUi::OnClickRejectBtn() {
  MySoundUtility::PlayBtnSound();
  if (accepted_ || !quitUi) return;
  // The node is activated before the animations, since the backdrop and panel they act on sit
  // beneath it.
  quitUi->SetActive(true);
  MyAniUtility::FadeShowImage(quitBg);
  MyAniUtility::ShowObj(quitPanel);
}

// Returns to the policy panel, which stayed in place all along. The game remains held, because the
// consent question is still unanswered.
void KV_PrivacyUi::OnClickBackBtn() {
  MySoundUtility::PlayBtnSound();
  MyAniUtility::FadeHideImage(quitBg);
  engine::Node* quit = quitUi;
  MyAniUtility::HideObj(quitPanel, [quit] {
    if (quit) quit->SetActive(false);
  });
}

// Stores no consent, so a player who has never accepted gets the dialog again at the next launch.
// The world's quit flag is set even when there is no device to ask.
void KV_PrivacyUi::OnClickQuitBtn() {
  MySoundUtility::PlayBtnSound();
  if (engine::IDevice* device = world().platform.device) device->Quit();
  world().quitRequested = true;
}

// Like the other two link handlers, this leaves the dialog open and the game held: reading a
// document is not an answer.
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
