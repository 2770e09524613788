#include "services/KV_OfflineUi.h"

#include <string>
#include <string_view>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "engine/Assets.h"
#include "engine/Localization.h"
#include "services/KV_AdServices.h"
#include "services/KV_NetworkServices.h"
#include "ui/KitLocalization.h"
#include "ui/MyAniUtility.h"
#include "ui/MySoundUtility.h"
#include "ui/UiBuild.h"
#include "ui/MyUtility.h"

using KV_Utility::MyAniUtility;
using KV_Utility::MySoundUtility;
using KV_Utility::MyUtility;

namespace {

namespace sprite = art::sprite;
namespace pal = art::palette;
using engine::Node;
using engine::Vec2;

using ui::Box;
std::string Text(std::string_view key, std::string_view english) { return ui::TextOr(key, english); }

Node* AddText(Node* parent, const char* name, Vec2 pos, Vec2 size, float fontSize, const std::string& text,
              bool bold) {
  Node* n = Box(parent, name, pos, size);
  auto* label = n->AddComponent<engine::Label>(text, fontSize, pal::kInk);
  label->bold = bold;
  label->shrinkToFit = true;
  return n;
}

Node* AddPicture(Node* parent, const char* name, const char* spriteName, Vec2 pos, Vec2 size) {
  Node* n = Box(parent, name, pos, size);
  n->AddComponent<engine::Image>(spriteName)->raycastTarget = false;
  return n;
}

engine::Button* AddButton(Node* parent, const char* name, const char* spriteName, Vec2 pos, const std::string& text,
                          engine::Color textColor) {
  const Vec2 size{340, 136};
  Node* n = Box(parent, name, pos, size);
  n->AddComponent<engine::Image>(spriteName);
  auto* button = n->AddComponent<engine::Button>();
  auto* label = Box(n, "Text", {0, 4}, {size.x * 0.86f, size.y * 0.8f})->AddComponent<engine::Label>(text, 52, textColor);
  label->bold = true;
  label->shrinkToFit = true;
  return button;
}

}  // namespace

engine::Prefab KV_OfflineUi::MakePrefab() {
  return {"OfflineUi", [](Node& root) {
            const Vec2 canvas = root.world().canvasSize();
            const bool landscape = canvas.x > canvas.y;
            root.size = canvas;
            auto* ui = root.AddComponent<KV_OfflineUi>();
            ui->warningSound = engine::Assets::Clip("warningSound");
            ui->bg = Box(&root, "bg", {0, 0}, canvas)->AddComponent<engine::Image>(sprite::kDimMask);

            const Vec2 size = landscape ? Vec2{1200, 860} : Vec2{880, 1000};
            Node* panel = Box(&root, "panel", {0, 0}, size);
            panel->AddComponent<engine::Image>(sprite::kPanel);
            ui->panel = panel;

            const float titleY = size.y * 0.5f - 110;
            const float pictureY = landscape ? 130.f : 170.f;
            const float tipsY = landscape ? -90.f : -80.f;
            const Vec2 titleSize{size.x - 140, 110}, tipsSize{size.x - 160, 200};
            // Offline: the kit's text when it has one, the game's otherwise.
            const std::string offlineText = KV_Utility::KitLocalization().HasKey("OfflineTitle")
                                                ? KV_Utility::KitText("OfflineTitle")
                                                : Text("Offline.Title", "No internet connection");
            ui->offlineTitle = AddText(panel, "offlineTitle", {0, titleY}, titleSize, 60, offlineText, true);
            ui->offlineObj = AddPicture(panel, "offlineObj", sprite::kNoWifi, {0, pictureY}, {240, 240});
            ui->offlineTips = AddText(panel, "offlineTips", {0, tipsY}, tipsSize, 44,
                                      Text("Offline.Tips", "Please connect to the internet, then tap Check."), false);
            ui->onlineTitle = AddText(panel, "onlineTitle", {0, titleY}, titleSize, 60,
                                      Text("Online.Title", "You are back online!"), true);
            ui->onlineObj = AddPicture(panel, "onlineObj", sprite::kCheck, {0, pictureY}, {240, 240});
            ui->onlineTips = AddText(panel, "onlineTips", {0, tipsY}, tipsSize, 44,
                                     Text("Online.Tips", "Thank you. Enjoy the game!"), false);

            const float buttonY = -size.y * 0.5f + 140;
            ui->laterBtn = AddButton(panel, "laterBtn", sprite::kBtnGrey, {-200, buttonY},
                                     Text("Offline.Later", "Later"), pal::kInk);
            ui->checkBtn = AddButton(panel, "checkBtn", sprite::kBtnGreen, {200, buttonY},
                                     Text("Offline.Check", "Check"), pal::kTextLight);
          }};
}

void KV_OfflineUi::Awake() {
  const Vec2 screen = world().screenSize();
  referenceResolution = screen.x > screen.y ? Vec2{1920, 1080} : Vec2{1080, 1920};
  BtnListen();
  MyAniUtility::FadeShowImage(bg);
  MyAniUtility::ShowObj(panel);
  MyUtility::SetDeActive(onlineTitle, onlineTips, onlineObj);
  MyUtility::SetActive(offlineTitle, offlineTips, offlineObj);
  if (!showLaterBtn) showLaterBtn = !(KV_NetworkServices::instance && KV_NetworkServices::instance->hasShowOfflineUi);
  if (laterBtn) {
    laterBtn->node()->SetActive(*showLaterBtn);
    // A lone check button sits in the middle.
    if (!*showLaterBtn && checkBtn) checkBtn->node()->localPosition.x = 0;
  }
}

void KV_OfflineUi::BtnListen() {
  if (laterBtn) laterBtn->onClick.Subscribe([this] { OnClickLaterBtn(); });
  if (checkBtn) checkBtn->onClick.Subscribe([this] { OnClickCheckBtn(); });
}

void KV_OfflineUi::OnClickLaterBtn() {
  MySoundUtility::PlayBtnSound();
  if (closing_) return;
  closing_ = true;
  world().SetTimeScale(1);
  engine::NodeRef self = node()->ref();
  MyAniUtility::HideObj(panel, [self] {
    if (engine::Node* n = self.Get()) n->Destroy();
  });
}

void KV_OfflineUi::OnClickCheckBtn() {
  if (closing_) return;
  KV_NetworkServices* service = KV_NetworkServices::instance;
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
  if (KV_AdServices* f = KV_AdServices::instance; f && f->ads) f->ads->MsgCheckAds();
}
