/*
 * Builds the offline notice and runs it through two states, offline and online. The template
 * places both sets of texts and pictures on the same spots of one panel, and waking hides the
 * online set, so one set shows at a time. Check takes a fresh reading from the network service,
 * which also sets the time scale, while later lifts the hold without a reading. Both ways out
 * raise one closing flag, after which neither button acts again and the layout is no longer
 * refitted, and both end by destroying the notice's node.
 */
#include "services/KV_OfflineUi.h"

#include <string>
#include <string_view>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "engine/BackKey.h"
#include "engine/Assets.h"
#include "engine/Localization.h"
#include "services/KV_AdServices.h"
#include "services/KV_NetworkServices.h"
#include "ui/KitLocalization.h"
#include "ui/MyAniUtility.h"
#include "ui/MySoundUtility.h"
#include "core/DialogKit.h"
#include "core/GameSceneKit.h"
#include "ui/Kit.h"
#include "ui/MyUtility.h"
#include "ui/ScreenFit.h"

using KV_Utility::MyAniUtility;
using KV_Utility::MySoundUtility;
using KV_Utility::MyUtility;

namespace {

using namespace scenekit::names;

using kit::Ink;
using kit::Text;

kit::ButtonStyle Choice(const char* spriteName, std::string text, engine::Color textColor) {
  return {.sprite = spriteName, .caption = std::move(text), .captionStyle = {.size = 52, .color = textColor, .bold = true}};
}

constexpr Vec2 kButton{340, 136};

}  // namespace

// The canvas size and orientation are read inside the lambda, so they are those of the moment a
// notice is made, not of the moment the template is.
engine::Prefab KV_OfflineUi::MakePrefab() {
  return {"OfflineUi", [](Node& root) {
            const Vec2 canvas = root.world().canvasSize();
            const bool landscape = canvas.x > canvas.y;
            root.size = canvas;
            auto* ui = root.AddComponent<KV_OfflineUi>();
            ui->warningSound = engine::Assets::Clip("warningSound");
            ui->bg = kit::Backdrop(&root, "bg", canvas, true);

            // Sideways the notice stands in the safe area above the game screens' banner (a
            // fifth of the height), scaled down if even its short form would not fit there.
            const Vec2 size = landscape ? Vec2{1200, 800} : Vec2{880, 1000};
            Node* panel = kit::DialogPanel(&root, "panel", {.size = size}, {.touchable = true});
            ui->panel = panel;

            // Heights count from the panel's centre. In landscape the half height is 400, so the
            // title's centre is at 400 - 95 = 305 and its box ends at 250. The picture then spans
            // 225 down to 25 and the tips 10 down to -150, so a change to one value has to keep
            // these bands apart.
            const float titleY = size.y * 0.5f - (landscape ? 95.f : 110.f);
            const float pictureY = landscape ? 125.f : 170.f;
            const float tipsY = landscape ? -70.f : -80.f;
            const float pictureSide = landscape ? 200.f : 240.f;
            const Vec2 titleSize{size.x - 140, 110}, tipsSize{size.x - 160, landscape ? 160.f : 200.f};
            // Offline: the kit's text when it has one, the game's otherwise.
            const std::string offlineText = KV_Utility::KitLocalization().HasKey("OfflineTitle")
                                                ? KV_Utility::KitText("OfflineTitle")
                                                : Text("Offline.Title", "No internet connection");
            // The offline and online parts share these three rectangles, so the confirmation
            // appears exactly where the request stood.
            const kit::Rect title{.pos = {0, titleY}, .size = titleSize}, picture{.pos = {0, pictureY}, .size = {pictureSide, pictureSide}},
                tips{.pos = {0, tipsY}, .size = tipsSize};
            ui->offlineTitle = kit::Label(panel, "offlineTitle", title, offlineText, Ink(60, true))->node();
            ui->offlineObj = kit::Image(panel, "offlineObj", picture, {.sprite = sprite::kNoWifi})->node();
            ui->offlineTips = kit::Label(panel, "offlineTips", tips,
                                         Text("Offline.Tips", "Please connect to the internet, then tap Check."), Ink(44, false))
                                  ->node();
            ui->onlineTitle =
                kit::Label(panel, "onlineTitle", title, Text("Online.Title", "You are back online!"), Ink(60, true))->node();
            ui->onlineObj = kit::Image(panel, "onlineObj", picture, {.sprite = sprite::kCheck})->node();
            ui->onlineTips =
                kit::Label(panel, "onlineTips", tips, Text("Online.Tips", "Thank you. Enjoy the game!"), Ink(44, false))->node();

            const float buttonY = -size.y * 0.5f + (landscape ? 110.f : 140.f);
            ui->laterBtn = kit::Button(panel, "laterBtn", {.pos = {-200, buttonY}, .size = kButton},
                                       Choice(sprite::kBtnGrey, Text("Offline.Later", "Later"), pal::kInk));
            ui->checkBtn = kit::Button(panel, "checkBtn", {.pos = {200, buttonY}, .size = kButton},
                                       Choice(sprite::kBtnGreen, Text("Offline.Check", "Check"), pal::kTextLight));
            // At build time only landscape is fitted; a portrait panel keeps its drawn size unless
            // the canvas changes and FitCanvas runs.
            if (landscape)
              KV_Utility::FitPanelInto(*panel, KV_Utility::SafeRectAbove(root.world(), scenekit::BannerStrip(canvas)), 20);
            // Back means later while that is offered; otherwise the notice stays until online.
            engine::BackKey::On(&root, ui->laterBtn, engine::BackKey::kService);
          }};
}

void KV_OfflineUi::Awake() {
  fitted_ = world().canvasSize();  // laid out for it when made
  const Vec2 screen = world().screenSize();
  referenceResolution = screen.x > screen.y ? Vec2{1920, 1080} : Vec2{1080, 1920};
  BtnListen();
  MyAniUtility::FadeShowImage(bg);
  MyAniUtility::ShowObj(panel);
  // The template leaves both sets active on top of each other, so one has to be switched off
  // before the notice is seen.
  MyUtility::SetDeActive(onlineTitle, onlineTips, onlineObj);
  MyUtility::SetActive(offlineTitle, offlineTips, offlineObj);
  // This tests whether a value was given, not whether it is true. KV_NetworkServices gives one
  // while building, because it raises hasShowOfflineUi right after making the notice. Left unset,
  // the button shows when there is no service or when the service has recorded no notice yet.
  if (!showLaterBtn) showLaterBtn = !(KV_NetworkServices::instance && KV_NetworkServices::instance->hasShowOfflineUi);
  if (laterBtn) {
    laterBtn->node()->SetActive(*showLaterBtn);
    // A lone check button sits in the middle.
    if (!*showLaterBtn && checkBtn) checkBtn->node()->localPosition.x = 0;
  }
}

// Compares sizes each frame to catch a rotation. While closing, a change is ignored, so the panel
// is not refitted in the middle of its hide animation.
void KV_OfflineUi::Update() {
  if (world().canvasSize() != fitted_ && !closing_) FitCanvas();
}

// Keeps the layout chosen at build time: the root and backdrop take the new canvas size and the
// panel is fitted as a whole, while the texts, picture and buttons are not placed anew.
void KV_OfflineUi::FitCanvas() {
  engine::World& w = world();
  const Vec2 canvas = w.canvasSize();
  // Recorded before the early return below, so a notice without a panel does not come back here
  // every frame.
  fitted_ = canvas;
  node()->size = canvas;
  if (bg) bg->node()->size = canvas;
  if (!panel) return;
  // Clear of the game screens' banner.
  KV_Utility::FitPanelInto(*panel, KV_Utility::SafeRectAbove(w, scenekit::BannerStrip(canvas)), 20);
}

void KV_OfflineUi::BtnListen() {
  if (laterBtn) laterBtn->onClick.Subscribe([this] { OnClickLaterBtn(); });
  if (checkBtn) checkBtn->onClick.Subscribe([this] { OnClickCheckBtn(); });
}

// Lets the player go on offline. The time scale returns to 1 at the tap, without waiting for the
// panel to hide.
void KV_OfflineUi::OnClickLaterBtn() {
  MySoundUtility::PlayBtnSound();
  if (closing_) return;
  closing_ = true;
  world().SetTimeScale(1);
  // The callback holds a node reference instead of this component, because the node may be gone by
  // the time the hide ends; Get() then gives null and nothing is left to do.
  engine::NodeRef self = node()->ref();
  MyAniUtility::HideObj(panel, [self] {
    if (engine::Node* n = self.Get()) n->Destroy();
  });
}

void KV_OfflineUi::OnClickCheckBtn() {
  if (closing_) return;
  KV_NetworkServices* service = KV_NetworkServices::instance;
  // IsOffline also sets the time scale, 0 when offline and 1 when online, so a successful check
  // releases the game without a further call here. With no service the answer counts as offline
  // and the notice stays.
  const bool offline = service ? service->IsOffline() : true;
  if (offline) {
    MySoundUtility::Play2DSound(warningSound);
    if (checkBtn) MyAniUtility::ShakeObjSmall(checkBtn->node());
    MyAniUtility::ShakeObjPos(offlineTitle);
    return;
  }
  MySoundUtility::PlayBtnSound();
  closing_ = true;
  engine::NodeRef self = node()->ref();
  MyAniUtility::HideObj(offlineTitle);
  MyAniUtility::HideObj(offlineObj);
  // Only the last of the three hides carries the callback, which starts the online set; the last
  // show in turn starts the closing. Each callback tests the reference first, since it goes on to
  // use this component's fields.
  MyAniUtility::HideObj(offlineTips, [this, self] {
    if (!self) return;
    MyAniUtility::ShowObj(onlineTitle);
    MyAniUtility::ShowObj(onlineObj);
    MyAniUtility::ShowObj(onlineTips, [this, self] {
      if (!self) return;
      MyAniUtility::HideObj(panel, 1);
      MyAniUtility::FadeHideImage(bg, 1);
      node()->Destroy(2);
    });
  });
  // Runs at the tap and does not wait for the callbacks above. Without a facade or its ad layer
  // the notice still closes as usual.
  if (KV_AdServices* f = KV_AdServices::instance; f && f->ads) f->ads->MsgCheckAds();
}
