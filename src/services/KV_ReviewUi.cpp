/*
 * Builds the review prompt and passes the player's answer to KV_SocialServices. Enabling it plays
 * the entrance and raises isShowingReviewUi on that service. Each of the three answers reports
 * itself there and then goes through Close, which lowers the flag, animates the panel away and
 * destroys the node.
 */
#include "services/KV_ReviewUi.h"

#include "art/SpriteNames.h"
#include "engine/BackKey.h"
#include "engine/Assets.h"
#include "engine/Localization.h"
#include "services/KV_SocialServices.h"
#include "core/DialogKit.h"
#include "ui/Kit.h"
#include "ui/MyAniUtility.h"
#include "ui/MySoundUtility.h"

namespace {
using engine::Vec2;
using engine::Vec3;

using engine::Localization;

// The three answers share one look: a 250 x 120 button with a one-line white caption.
engine::Button* AddAnswer(engine::Node* panel, const char* name, const char* sprite, std::string text, Vec2 pos) {
  // The caption box is smaller than the button, leaving 12 units at each side and 10 above and
  // below. As captions do not wrap, a long translation has just those 226 units of width.
  return kit::Button(panel, name, {.pos = pos, .size = {250, 120}},
                     {.sprite = sprite,
                      .caption = std::move(text),
                      .captionStyle = {.size = 44,
                                       .color = kit::CaptionColor(sprite, engine::Color::White()),
                                       .bold = true,
                                       .wrap = false},
                      .captionSize = {226, 100},
                      .lift = 0});
}
}  // namespace

engine::Prefab KV_ReviewUi::MakePrefab() {
  return {"ReviewUi", [](engine::Node& root) {
            engine::World& w = root.world();
            // Layout reference: landscape 1920 x 1080, else 1080 x 1920.
            root.size = w.landscape() ? Vec2{1920, 1080} : Vec2{1080, 1920};
            auto* ui = root.AddComponent<KV_ReviewUi>();

            // Drawn 1.2 times as large as the canvas: for 1920 x 1080 that is 2304 x 1296,
            // reaching 192 units past the left and right edges and 108 past the top and bottom.
            ui->bg = kit::Image(&root, "bg", {.size = w.canvasSize() * 1.2f},
                                {.sprite = art::sprite::kDimMask, .touchable = true});
            engine::Node* panel = kit::DialogPanel(&root, "panel", {.size = {900, 720}}, {.touchable = true});
            ui->panel = panel;
            const kit::TextStyle body{.size = 44, .color = engine::Color::Black()};
            kit::Label(panel, "titleText", {.pos = {0, 250}, .size = {800, 110}}, Localization::Text("Review.Title"),
                       {.size = 60, .color = engine::Color::Black(), .bold = true});
            kit::Label(panel, "tipsText", {.pos = {0, 60}, .size = {800, 260}}, Localization::Text("Review.Text"), body);
            // The answers stand 280 apart and are 250 wide, which leaves gaps of 30. The row runs
            // from -405 to 405, inside the panel's half width of 450.
            ui->cancelBtn =
                AddAnswer(panel, "cancelBtn", art::sprite::kBtnGrey, Localization::Text("Review.Cancel"), {-280, -220});
            ui->laterBtn = AddAnswer(panel, "laterBtn", art::sprite::kBtnBlue, Localization::Text("Review.Later"), {0, -220});
            ui->reviewBtn =
                AddAnswer(panel, "reviewBtn", art::sprite::kBtnGreen, Localization::Text("Review.Review"), {280, -220});
            // Back is tied to the later button, so leaving that way is reported as a postponement
            // and not as a refusal.
            engine::BackKey::On(&root, ui->laterBtn, engine::BackKey::kService);
          }};
}

void KV_ReviewUi::Awake() {
  // A sound assigned beforehand is kept.
  if (!openSound) openSound = engine::Assets::Clip("openClip");
  if (cancelBtn) cancelBtn->onClick.Subscribe([this] { OnClickCancelBtn(); });
  if (laterBtn) laterBtn->onClick.Subscribe([this] { OnClickLaterBtn(); });
  if (reviewBtn) reviewBtn->onClick.Subscribe([this] { OnClickReviewBtn(); });
}

void KV_ReviewUi::OnEnable() {
  KV_Utility::MyAniUtility::FadeShowImage(bg);
  KV_Utility::MyAniUtility::ShowObj(panel);
  // Within this class only Close lowers this flag again, so a new way out of the prompt has to
  // pass through it.
  if (KV_SocialServices::instance) KV_SocialServices::instance->isShowingReviewUi = true;
  if (openSound) KV_Utility::MySoundUtility::Play2DSound(openSound);
}

// The three handlers share one order. The closing check comes first, so a late tap makes no sound;
// the answer is reported next, while isShowingReviewUi is still true; Close follows. Without the
// service the prompt closes all the same.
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
  // Raised before the animation starts, as the buttons stay in place until the hide ends.
  closing_ = true;
  if (KV_SocialServices::instance) KV_SocialServices::instance->isShowingReviewUi = false;
  KV_Utility::MyAniUtility::FadeHideImage(bg, 0);
  // The callback captures a reference and not this component; if the node is gone before the hide
  // ends, Get() gives null and nothing is destroyed twice.
  engine::NodeRef self = node();
  KV_Utility::MyAniUtility::HideObj(panel, [self] {
    if (auto* n = self.Get()) n->Destroy();
  });
}
