#include "games/numberriddle/RiddleResultFx.h"

#include "engine/Tween.h"

namespace {
constexpr float kStarSeconds = 0.35f;
constexpr float kStarStagger = 0.18f;
constexpr float kRaysTurnSeconds = 14.0f;
}  // namespace

void RiddleResultFx::OnEnable() {
  for (size_t i = 0; i < stars.size(); ++i) {
    engine::Node* star = stars[i];
    if (!star) continue;
    engine::Tweens::Kill(star);
    star->localScale = {0, 0, 1};
    engine::Tweens::Scale(star, 1.0f, kStarSeconds)
        ->SetDelay(static_cast<float>(i) * kStarStagger)
        .SetEase(engine::Ease::OutBack)
        .SetDecorative();
  }
  if (newBest) {
    newBest->SetActive(newBestTime);
    if (newBestTime) {
      engine::Tweens::Kill(newBest);
      newBest->localScale = {0, 0, 1};
      engine::Tweens::Scale(newBest, 1.0f, kStarSeconds)
          ->SetDelay(static_cast<float>(stars.size()) * kStarStagger)
          .SetEase(engine::Ease::OutBack)
          .SetDecorative();
    }
  }
}

void RiddleRaysSpin::OnEnable() {
  node()->rotation = 0;
  engine::Tweens::Rotate(node(), -360, kRaysTurnSeconds)->SetEase(engine::Ease::Linear).SetLoops(-1).SetDecorative();
}

void RiddleRaysSpin::OnDisable() { engine::Tweens::Kill(node()); }
