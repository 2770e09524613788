#include "services/KV_UpdateUi.h"

#include <string>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "services/GameConfig.h"
#include "services/KV_UpdateServices.h"
#include "ui/MyAniUtility.h"
#include "ui/MySoundUtility.h"
#include "ui/UiBuild.h"

using KV_Utility::MyAniUtility;
using KV_Utility::MySoundUtility;
using engine::Node;
using engine::Vec2;

namespace {
namespace sprite = art::sprite;
namespace pal = art::palette;

engine::Label* AddText(Node* parent, const char* name, Vec2 pos, Vec2 size, float fontSize, const std::string& text) {
  auto* label = ui::Box(parent, name, pos, size)->AddComponent<engine::Label>(text, fontSize, pal::kInk);
  label->shrinkToFit = true;
  return label;
}

engine::Button* AddButton(Node* parent, const char* name, const char* spriteName, Vec2 pos, const std::string& text) {
  Node* n = ui::Box(parent, name, pos, {300, 130});
  n->AddComponent<engine::Image>(spriteName);
  auto* button = n->AddComponent<engine::Button>();
  auto* label = AddText(n, "Text", {0, 4}, {260, 100}, 50, text);
  label->color = pal::kTextLight;
  label->bold = true;
  label->wrap = false;
  return button;
}
}  // namespace

engine::Prefab KV_UpdateUi::MakePrefab() {
  return {"UpdateUi", [](Node& root) {
            const Vec2 canvas = root.world().canvasSize();
            root.size = canvas;
            auto* ui = root.AddComponent<KV_UpdateUi>();
            ui->bg = ui::Box(&root, "bg", {0, 0}, canvas)->AddComponent<engine::Image>(sprite::kDimMask);
            const Vec2 size{920, 900};
            Node* panel = ui::Box(&root, "panel", {0, 0}, size);
            panel->AddComponent<engine::Image>(sprite::kPanel);
            ui->panel = panel;
            ui->updateTitle = AddText(panel, "updateTitle", {0, 330}, {800, 110}, 62, "");
            ui->updateTitle->bold = true;
            ui->updateTips = AddText(panel, "updateTips", {0, 60}, {800, 380}, 44, "");
            const float y = -320;
            ui->cancelBtn = AddButton(panel, "cancelBtn", sprite::kBtnRed, {-300, y}, ui::TextOr("Update.Cancel", "Cancel"));
            ui->laterBtn = AddButton(panel, "laterBtn", sprite::kBtnOrange, {0, y}, ui::TextOr("Update.Later", "Later"));
            ui->updateBtn = AddButton(panel, "updateBtn", sprite::kBtnGreen, {300, y}, ui::TextOr("Update.Update", "Update"));
            ui->quitBtn = AddButton(panel, "quitBtn", sprite::kBtnRed, {-300, y}, ui::TextOr("Update.Quit", "Quit"));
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
  if (updateTitle) updateTitle->text = GameConfig::UpdateTitle;
  if (updateTips) updateTips->text = GameConfig::UpdateTips;
  MyAniUtility::FadeShowImage(bg);
  MyAniUtility::ShowObj(panel);
}

void KV_UpdateUi::Hide() {
  MyAniUtility::FadeHideImage(bg);
  engine::NodeRef self = node()->ref();
  MyAniUtility::HideObj(panel, [self] {
    if (engine::Node* n = self.Get()) n->Destroy();
  });
}

void KV_UpdateUi::OnCancelBtnClicked() {
  MySoundUtility::PlayBtnSound();
  if (answered_) return;
  answered_ = true;
  if (auto* s = KV_UpdateServices::instance) s->Answer(false);
  Hide();
}

void KV_UpdateUi::OnLaterBtnClicked() {
  MySoundUtility::PlayBtnSound();
  if (answered_) return;
  answered_ = true;
  if (auto* s = KV_UpdateServices::instance) s->Answer(true);
  Hide();
}

void KV_UpdateUi::OnUpdateBtnClicked() {
  MySoundUtility::PlayBtnSound();
  if (auto* s = KV_UpdateServices::instance) {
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
