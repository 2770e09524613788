#include "services/KV_UpdateUi.h"

#include <string>
#include <string_view>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "services/GameConfig.h"
#include "services/KV_UpdateServices.h"
#include "ui/MyAniUtility.h"
#include "ui/MySoundUtility.h"
#include "core/DialogKit.h"
#include "core/GameSceneKit.h"
#include "engine/Localization.h"
#include "ui/Kit.h"

using KV_Utility::MyAniUtility;
using KV_Utility::MySoundUtility;

namespace {
using namespace scenekit::names;

using kit::Text;

engine::Button* Choice(Node* panel, const char* name, const char* spriteName, float x, std::string caption) {
  // Wide captions: "Aktualisieren" and "Mettre à jour" keep most of their size.
  return kit::Button(panel, name, {.pos = {x, -310}, .size = {284, 130}},
                     {.sprite = spriteName,
                      .caption = std::move(caption),
                      .captionStyle = {.size = 50, .color = kit::CaptionColor(spriteName, pal::kTextLight), .bold = true,
                                       .wrap = false},
                      .captionPart = {0.92f, 0.8f}});
}
}  // namespace

engine::Prefab KV_UpdateUi::MakePrefab() {
  return {"UpdateUi", [](Node& root) {
            const Vec2 canvas = root.world().canvasSize();
            root.size = canvas;
            auto* ui = root.AddComponent<KV_UpdateUi>();
            ui->bg = kit::Backdrop(&root, "bg", canvas, true);
            Node* panel = kit::DialogPanel(&root, "panel", {.size = {1000, 900}}, {.touchable = true});
            ui->panel = panel;
            ui->updateTitle = kit::Label(panel, "updateTitle", {.pos = {0, 330}, .size = {800, 110}}, "",
                                         {.size = 62, .color = pal::kInk, .bold = true});
            ui->updateTips = kit::Label(panel, "updateTips", {.pos = {0, 60}, .size = {800, 380}}, "",
                                        {.size = 44, .color = pal::kInk});
            ui->cancelBtn = Choice(panel, "cancelBtn", sprite::kBtnGrey, -300, Text("Update.Cancel", "Cancel"));
            ui->laterBtn = Choice(panel, "laterBtn", sprite::kBtnOrange, 0, Text("Update.Later", "Later"));
            ui->updateBtn = Choice(panel, "updateBtn", sprite::kBtnGreen, 300, Text("Update.Update", "Update"));
            ui->quitBtn = Choice(panel, "quitBtn", sprite::kBtnRed, -300, Text("Update.Quit", "Quit"));
          }};
}

void KV_UpdateUi::Awake() {
  const Vec2 screen = world().screenSize();
  referenceResolution = screen.x > screen.y ? Vec2{1920, 1080} : Vec2{1080, 1920};
  auto bind = [](engine::Button* b, auto fn) {
    if (b) b->onClick.Subscribe(fn);
  };
  bind(cancelBtn, [this] { OnCancelBtnClicked(); });
  bind(laterBtn, [this] { OnLaterBtnClicked(); });
  bind(updateBtn, [this] { OnUpdateBtnClicked(); });
  bind(quitBtn, [this] { OnQuitBtnClicked(); });
}

void KV_UpdateUi::Start() {
  const bool forced = GameConfig::ForceUpdate;
  if (quitBtn) quitBtn->node()->SetActive(forced);
  if (laterBtn) laterBtn->node()->SetActive(!forced);
  if (cancelBtn) cancelBtn->node()->SetActive(!forced);
  // Alone, the update button moves to where later stood.
  if (forced && updateBtn) updateBtn->node()->localPosition.x = 220;
  if (forced && quitBtn) quitBtn->node()->localPosition.x = -220;
  // The announcement's own words win; without them the prompt speaks the player's language.
  if (updateTitle)
    updateTitle->text = GameConfig::UpdateTitle.empty() ? engine::Localization::Text("Update.Title") : GameConfig::UpdateTitle;
  if (updateTips)
    updateTips->text = GameConfig::UpdateTips.empty() ? engine::Localization::Text("Update.Tips") : GameConfig::UpdateTips;
  MyAniUtility::FadeShowImage(bg);
  MyAniUtility::ShowObj(panel);
}

void KV_UpdateUi::Hide() {
  MyAniUtility::FadeHideImage(bg);
  engine::NodeRef self = node()->ref();
  // The callback holds a node reference instead of this, because the node may already be destroyed
  // when the hide ends.
  MyAniUtility::HideObj(panel, [self] {
    if (engine::Node* n = self.Get()) n->Destroy();
  });
}

void KV_UpdateUi::OnCancelBtnClicked() {
  MySoundUtility::PlayBtnSound();
  // The buttons are still there while the panel hides, so a second tap would otherwise overwrite
  // the answer and start another hide.
  if (answered_) return;
  answered_ = true;
  if (auto* s = KV_UpdateServices::instance) s->Answer(false);
  Hide();
}

void KV_UpdateUi::OnLaterBtnClicked() {
  MySoundUtility::PlayBtnSound();
  if (answered_) return;
  answered_ = true;
  // True keeps the version prompting, though hasShowUpdate holds back an unforced prompt until the
  // next launch.
  if (auto* s = KV_UpdateServices::instance) s->Answer(true);
  Hide();
}

void KV_UpdateUi::OnUpdateBtnClicked() {
  MySoundUtility::PlayBtnSound();
  if (auto* s = KV_UpdateServices::instance) {
    // Saved before the store page opens, which can take the player out of the app. True lets the
    // prompt return if the player comes back without updating.
    s->Answer(true);
    s->OpenStorePage();
  }
  node()->Destroy();
}

void KV_UpdateUi::OnQuitBtnClicked() {
  MySoundUtility::PlayBtnSound();
  if (engine::IDevice* device = world().platform.device) device->Quit();
  world().quitRequested = true;
}
