#include "services/MyAdUi.h"

#include "art/SpriteNames.h"
#include "core/Keys.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "services/GameConfig.h"
#include "services/KV_MyAdServices.h"
#include "services/MyDebug.h"
#include "ui/MyAniUtility.h"
#include "ui/MySoundUtility.h"
#include "ui/Kit.h"

using KV_Utility::MyAniUtility;
using KV_Utility::MyDebug;
using KV_Utility::MySoundUtility;
using engine::Node;
using engine::Vec2;

namespace {
constexpr std::string_view kShowMyAdKey = Keys::ShowMyAd;
const engine::Color kInk = engine::Color::Hex(0x5A3A1E);

engine::Button* Card(Node* parent, const char* name, kit::Rect at) {
  return kit::Button(parent, name, at, {.sprite = art::sprite::kPanel});
}
}  // namespace

// Returns null for a null host and the existing view on a repeat call, so cards and click handlers
// are not added twice.
MyAdUi* MyAdUi::Attach(Node* host) {
  if (!host) return nullptr;
  if (auto* existing = host->GetComponent<MyAdUi>()) return existing;
  auto* view = host->AddComponent<MyAdUi>();
  // Beside the lowest game card, clear of the banner: the icon on the left, the video on the
  // right; both hidden until shown.
  const kit::TextStyle name{.size = 36, .color = kInk};
  view->iconAdBtn = Card(host, "iconAdBtn", {.pos = {-395, 350}, .size = {240, 290}});
  Node* iconNode = view->iconAdBtn->node();
  view->iconAdImage = kit::Image(iconNode, "iconAdImage", {.pos = {0, 30}, .size = {180, 180}}, {});
  // Transparent at first, so the card shows no blank square before it has a picture.
  view->iconAdImage->color.a = 0;
  view->iconAdNameText = kit::Label(iconNode, "iconAdNameText", {.pos = {0, -105}, .size = {220, 56}}, "", name);
  iconNode->SetActive(false);

  view->videoAdBtn = Card(host, "videoAdBtn", {.pos = {395, 350}, .size = {270, 250}});
  Node* videoNode = view->videoAdBtn->node();
  auto* screen = kit::Image(videoNode, "videoAdPlayer", {.pos = {0, 25}, .size = {246, 138}}, {});
  screen->color.a = 0;
  view->videoAdPlayer = screen->node()->AddComponent<engine::VideoPlayer>();
  view->videoAdNameText = kit::Label(videoNode, "videoAdNameText", {.pos = {0, -85}, .size = {246, 56}}, "", name);
  videoNode->SetActive(false);
  view->iconAdBtn->onClick.Subscribe([view] { view->OnClickIconAdBtn(); });
  view->videoAdBtn->onClick.Subscribe([view] { view->OnClickVideoAdBtn(); });
  return view;
}

void MyAdUi::Awake() {}

void MyAdUi::ShowMyAd() {
  KV_MyAdServices* s = KV_MyAdServices::instance;
  // Checked before the key below, so a call while ads are off or the service is absent does not
  // use up the skipped first chance.
  if (!GameConfig::ShowMyAd || !s) return;
  // The very first chance after installation shows nothing.
  if (!engine::PlayerPrefs::HasKey(kShowMyAdKey)) {
    engine::PlayerPrefs::SetInt(kShowMyAdKey, 1);
    return;
  }
  MyDebug::Log("Try Show MyAds");
  // A kind that still needs its first showing goes first, video before icon; after that any video
  // wins over any icon. If a first video is wanted but none is available, the icon gets its turn.
  if (s->HasNeedFirstShowVideoAds() && s->HasVideoAd()) {
    MyDebug::Log("MyAd: First show video ad.");
    ShowVideo();
  } else if (s->HasNeedFirstShowIconAds() && s->HasIconAd()) {
    MyDebug::Log("MyAd: First show icon ad.");
    ShowIcon();
  } else if (s->HasVideoAd()) {
    MyDebug::Log("MyAd: Random show video ad.");
    ShowVideo();
  } else if (s->HasIconAd()) {
    MyDebug::Log("MyAd: random show icon ad.");
    ShowIcon();
  }
}

// Called from ShowMyAd, which has already checked that the service exists; it is not checked again
// here.
void MyAdUi::ShowIcon() {
  KV_MyAdServices* s = KV_MyAdServices::instance;
  s->curShowIconAdNameText = iconAdNameText;
  s->curShowIconAdImage = iconAdImage;
  s->ShowIconAd();
  MyAniUtility::ShowObj(iconAdBtn->node());
}

void MyAdUi::ShowVideo() {
  KV_MyAdServices* s = KV_MyAdServices::instance;
  s->curShowVideoAdNameText = videoAdNameText;
  s->curShowVideoAdPlayer = videoAdPlayer;
  // The player measures its view when it starts, so the view is shown first.
  videoAdBtn->node()->SetActive(true);
  videoAdPlayer->onFailed = [this](const std::string& error) { OnVideoFailed(error); };
  shownVideoId_ = s->curShowVideoAdId;
  s->ShowVideoAd();
  MyAniUtility::ShowObj(videoAdBtn->node());
}

void MyAdUi::OnVideoFailed(const std::string& error) {
  KV_MyAdServices* s = KV_MyAdServices::instance;
  videoAdBtn->node()->SetActive(false);
  if (!s) return;
  s->DropVideoAd(shownVideoId_, error);
  // The next ad in its place, by the same rules.
  if (!iconAdBtn->node()->activeSelf()) ShowMyAd();
}

void MyAdUi::HideMyAd() {
  if (iconAdBtn) MyAniUtility::HideObj(iconAdBtn->node());
  if (videoAdBtn) MyAniUtility::HideObj(videoAdBtn->node());
}

void MyAdUi::OnClickIconAdBtn() {
  MySoundUtility::PlayBtnSound();
  if (auto* s = KV_MyAdServices::instance; s && world().platform.device) world().platform.device->OpenURL(s->curShowIconAdUrl);
  // Hidden at once, without the animation HideMyAd plays, and even when no page could be opened.
  iconAdBtn->node()->SetActive(false);
}

void MyAdUi::OnClickVideoAdBtn() {
  MySoundUtility::PlayBtnSound();
  if (auto* s = KV_MyAdServices::instance; s && world().platform.device) world().platform.device->OpenURL(s->curShowVideoAdUrl);
  videoAdBtn->node()->SetActive(false);
}
