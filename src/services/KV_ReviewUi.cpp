#include "services/KV_ReviewUi.h"

#include "art/SpriteNames.h"
#include "engine/Assets.h"
#include "engine/Localization.h"
#include "services/KV_SocialServices.h"
#include "ui/MyAniUtility.h"
#include "ui/MySoundUtility.h"

namespace {
using engine::Vec2;
using engine::Vec3;

std::string Text(std::string_view key) { return engine::Localization::Table("Localization").Get(key); }

engine::Label* AddLabel(engine::Node& parent, std::string name, std::string text, Vec2 size, Vec3 pos, float fontSize,
                        engine::Color color) {
  engine::Node* n = parent.CreateChild(std::move(name));
  n->size = size;
  n->localPosition = pos;
  auto* label = n->AddComponent<engine::Label>(std::move(text), fontSize, color);
  label->shrinkToFit = true;
  return label;
}

engine::Button* AddButton(engine::Node& parent, std::string name, const char* sprite, std::string text, Vec3 pos) {
  engine::Node* n = parent.CreateChild(std::move(name));
  n->size = {250, 120};
  n->localPosition = pos;
  n->AddComponent<engine::Image>(sprite);
  auto* btn = n->AddComponent<engine::Button>();
  auto* label = AddLabel(*n, "Text", std::move(text), {226, 100}, {}, 44, engine::Color::White());
  label->bold = true;
  label->wrap = false;
  return btn;
}
}  // namespace

engine::Prefab KV_ReviewUi::MakePrefab() {
  return {"ReviewUi", [](engine::Node& root) {
            engine::World& w = root.world();
            // Layout reference: landscape 1920 x 1080, else 1080 x 1920.
            root.size = w.landscape() ? Vec2{1920, 1080} : Vec2{1080, 1920};
            auto* ui = root.AddComponent<KV_ReviewUi>();

            engine::Node* bgNode = root.CreateChild("bg");
            bgNode->size = w.canvasSize() * 1.2f;
            ui->bg = bgNode->AddComponent<engine::Image>(art::sprite::kDimMask);

            engine::Node* panel = root.CreateChild("panel");
            panel->size = {900, 720};
            panel->AddComponent<engine::Image>(art::sprite::kPanel);
            ui->panel = panel;
            AddLabel(*panel, "titleText", Text("Review.Title"), {800, 110}, {0, 250, 0}, 60, engine::Color::Black())
                ->bold = true;
            AddLabel(*panel, "tipsText", Text("Review.Text"), {800, 260}, {0, 60, 0}, 44, engine::Color::Black());
            ui->cancelBtn = AddButton(*panel, "cancelBtn", art::sprite::kBtnGrey, Text("Review.Cancel"), {-280, -220, 0});
            ui->laterBtn = AddButton(*panel, "laterBtn", art::sprite::kBtnBlue, Text("Review.Later"), {0, -220, 0});
            ui->reviewBtn = AddButton(*panel, "reviewBtn", art::sprite::kBtnGreen, Text("Review.Review"), {280, -220, 0});
          }};
}

void KV_ReviewUi::Awake() {
  if (!openSound) openSound = engine::Assets::Clip("openClip");
  if (cancelBtn) cancelBtn->onClick.Subscribe([this] { OnClickCancelBtn(); });
  if (laterBtn) laterBtn->onClick.Subscribe([this] { OnClickLaterBtn(); });
  if (reviewBtn) reviewBtn->onClick.Subscribe([this] { OnClickReviewBtn(); });
}

void KV_ReviewUi::OnEnable() {
  KV_Utility::MyAniUtility::FadeShowImage(bg);
  KV_Utility::MyAniUtility::ShowObj(panel);
  if (KV_SocialServices::instance) KV_SocialServices::instance->isShowingReviewUi = true;
  if (openSound) KV_Utility::MySoundUtility::Play2DSound(openSound);
}

void KV_ReviewUi::OnClickCancelBtn() {
  if (closing_) return;
  KV_Utility::MySoundUtility::PlayBtnSound();
  if (KV_SocialServices::instance) KV_SocialServices::instance->OnCancelBtnClicked();
  Close();
}

void KV_ReviewUi::OnClickLaterBtn() {
  if (closing_) return;
  KV_Utility::MySoundUtility::PlayBtnSound();
  if (KV_SocialServices::instance) KV_SocialServices::instance->OnLaterBtnClicked();
  Close();
}

void KV_ReviewUi::OnClickReviewBtn() {
  if (closing_) return;
  KV_Utility::MySoundUtility::PlayBtnSound();
  if (KV_SocialServices::instance) KV_SocialServices::instance->OnReviewBtnClicked();
  Close();
}

void KV_ReviewUi::Close() {
  // One answer per prompt: a second tap during the hide would count twice.
  if (closing_) return;
  closing_ = true;
  if (KV_SocialServices::instance) KV_SocialServices::instance->isShowingReviewUi = false;
  KV_Utility::MyAniUtility::FadeHideImage(bg, 0);
  engine::NodeRef self = node();
  KV_Utility::MyAniUtility::HideObj(panel, [self] {
    if (auto* n = self.Get()) n->Destroy();
  });
}
