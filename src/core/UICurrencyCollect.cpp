#include "core/UICurrencyCollect.h"

#include <algorithm>

#include "art/SpriteNames.h"
#include "engine/Presentation.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"

int UICurrencyCollect::IconCount(int count, int maxCurrency, int minIcon, int maxIcon) {
  if (maxIcon < minIcon) maxIcon = minIcon;
  // Also keeps the division below from dividing by zero.
  if (maxCurrency <= 0) return minIcon;
  const int n = (count / maxCurrency) * maxIcon;
  return std::max(minIcon, std::min(n, maxIcon));
}

void UICurrencyCollect::BoombToCollectCurrency(engine::Vec2 fromPos, int count) {
  // The target is read once, at the start; icons do not follow endPos if it moves later. Without
  // one they return to where they began.
  BoombToCollectCurrency(fromPos, count, endPos ? endPos->WorldPosition() : fromPos);
}

void UICurrencyCollect::BoombToCollectCurrency(engine::Vec2 fromPos, int count, engine::Vec2 toPos) {
  if (playing_ || !isActiveAndEnabled()) return;
  playing_ = true;
  const int icons = IconCount(count);
  std::string sprite = art::sprite::kDiamond;
  engine::Vec2 iconSize{90, 90};
  if (iconTemplate) {
    iconSize = iconTemplate->size * 0.6f;
    if (auto* img = iconTemplate->GetComponent<engine::Image>()) sprite = img->sprite;
  }
  for (int i = 0; i < icons; ++i) {
    engine::Node* icon = node()->CreateChild("CurrencyIcon");
    icon->size = iconSize;
    icon->AddComponent<engine::Image>(sprite)->raycastTarget = false;
    icon->SetWorldPosition(fromPos);
    icon->localScale = {0.6f, 0.6f, 1};
    const engine::Vec2 burst = fromPos + engine::Vec2{engine::Random::Range(-range, range), engine::Random::Range(-range, range)};
    engine::Tweens::Move(icon, burst, timeToBoom)->SetEase(engine::Ease::OutQuad).SetDecorative();
    engine::Tweens::Scale(icon, 1.0f, timeToBoom)->SetDecorative();
    // Staggered departures read as a stream rather than one lump.
    const float stagger = icons > 1 ? timeToCollect * 0.3f * static_cast<float>(i) / static_cast<float>(icons - 1) : 0;
    engine::Tweens::Move(icon, toPos, timeToCollect - stagger)
        ->SetDelay(timeToBoom + stagger)
        .SetEase(engine::Ease::InQuad)
        .SetDecorative()
        .OnComplete([ref = icon->ref()] {
          if (auto* n = ref.Get()) n->Destroy();
        });
  }
  StartCoroutine(EndAfter(Duration()));
}

engine::Routine UICurrencyCollect::EndAfter(float seconds) {
  co_await engine::Wait(seconds);
  playing_ = false;
}

void UICurrencyCollect::OnDisable() {
  // The ending routine stops with the node; leave the effect ready for the next start.
  playing_ = false;
  for (auto& child : node()->children())
    if (child->name == "CurrencyIcon") child->Destroy();
}
