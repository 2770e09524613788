#include "ui/MyAniUtility.h"

#include <memory>

#include "engine/Tween.h"

namespace KV_Utility {

namespace {
constexpr float kShownFrom = 0.3f;  // shows grow from, and hides shrink to, this part of the scale
constexpr float kRefusedShake = 16, kRefusedSeconds = 0.35f;

// Makes obj visible when the tween really starts (after its delay), or now without one.
void ShowWhenStarted(engine::Tween& tween, engine::Node* obj, float delay) {
  if (delay <= 0) {
    obj->SetActive(true);
    return;
  }
  // The flag limits SetActive to the first update, so an object hidden by other code during the
  // tween is not switched on again.
  auto shown = std::make_shared<bool>(false);
  tween.OnUpdate([obj, shown] {
    if (*shown) return;
    *shown = true;
    obj->SetActive(true);
  });
}
}  // namespace

void MyAniUtility::ShakeObjSmall(engine::Node* obj) {
  if (!obj) return;
  engine::Tweens::PunchScale(obj, {-0.1f, -0.1f, -0.1f}, 0.1f, 10, 0)->SetUpdate(true);
}

void MyAniUtility::ShakeObjPos(engine::Node* obj) {
  if (!obj) return;
  engine::Tweens::PunchPosition(obj, {0, 10, 0}, 0.1f, 10, 1)->SetUpdate(true);
}

void MyAniUtility::ShakeRefused(engine::Node* obj) {
  if (!obj) return;
  // A shake under way ends at rest first: quick refusals never leave the control off its place.
  engine::Tweens::Kill(obj, true);
  engine::Tweens::PunchPosition(obj, {kRefusedShake, 0, 0}, kRefusedSeconds, 6, 1)->SetUpdate(true).SetDecorative(false);
}

void MyAniUtility::FadeShowImage(engine::Image* image) {
  if (!image) return;
  // Must be read before SetAlpha(0), or the fade would end at zero.
  const float target = image->alpha();
  image->node()->SetActive(true);
  image->SetAlpha(0);
  engine::Tweens::Fade(image, target, 0.2f)->SetUpdate(true);
}

void MyAniUtility::FadeHideImage(engine::Image* image, float delay) {
  if (!image) return;
  const float remembered = image->alpha();
  engine::Node* obj = image->node();
  engine::Tweens::Fade(image, 0, 0.2f)->SetDelay(delay).SetUpdate(true).OnComplete([obj, image, remembered] {
    // Deactivated before the alpha returns, so the image does not flash back into view.
    obj->SetActive(false);
    image->SetAlpha(remembered);
  });
}

void MyAniUtility::HideObj(engine::Node* obj, float delay) { HideObj(obj, nullptr, delay); }

void MyAniUtility::HideObj(engine::Node* obj, std::function<void()> doItAfterHide, float delay) {
  if (!obj) return;
  // A scale of 1 shrinks to 0.3 and is 1 again once hidden, which ShowObj then reads as its
  // target.
  const engine::Vec3 remembered = obj->localScale;
  engine::Tweens::Scale(obj, remembered * kShownFrom, 0.1f)
      ->SetEase(engine::Ease::Linear)
      .SetDelay(delay)
      .SetUpdate(true)
      .OnComplete([obj, remembered, then = std::move(doItAfterHide)] {
        obj->SetActive(false);
        obj->localScale = remembered;
        // Runs last, so the callback finds the object hidden at its full scale and can show it
        // again at once.
        if (then) then();
      });
}

void MyAniUtility::ShowObj(engine::Node* obj, float delay) { ShowObj(obj, nullptr, delay); }

void MyAniUtility::ShowObj(engine::Node* obj, std::function<void()> doItAfterShow, float delay) {
  if (!obj) return;
  const engine::Vec3 target = obj->localScale;
  // Set before the object becomes visible, so it first appears small: a scale of 2 starts at 0.6.
  obj->localScale = target * kShownFrom;
  auto tween = engine::Tweens::Scale(obj, target, 0.2f);
  tween->SetEase(engine::Ease::OutBack).SetDelay(delay).SetUpdate(true);
  if (doItAfterShow) tween->OnComplete(std::move(doItAfterShow));
  ShowWhenStarted(*tween, obj, delay);
}

void MyAniUtility::ShowUi(engine::Node* ui, float delay) {
  if (!ui) return;
  auto* group = ui->GetComponent<engine::CanvasGroup>();
  if (!group) group = ui->AddComponent<engine::CanvasGroup>();
  // Set on every call, so a group left without input takes it again.
  group->blocksRaycasts = true;
  group->interactable = true;
  const engine::Vec3 targetScale = ui->localScale;
  const float targetAlpha = group->alpha;
  ui->localScale = targetScale * kShownFrom;
  group->alpha = 0;
  engine::Tweens::Scale(ui, targetScale, 0.2f)->SetEase(engine::Ease::OutBack).SetDelay(delay).SetUpdate(true);
  auto fade = engine::Tweens::Fade(group, targetAlpha, 0.2f);
  fade->SetDelay(delay).SetUpdate(true);
  // Visibility hangs on the fade alone, which is enough because the scale tween has the same
  // delay.
  ShowWhenStarted(*fade, ui, delay);
}

}  // namespace KV_Utility
