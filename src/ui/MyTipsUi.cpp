#include "ui/MyTipsUi.h"

#include "engine/Store.h"
#include "engine/World.h"
#include "ui/KitLocalization.h"
#include "ui/MyAniUtility.h"

namespace KV_Utility {

std::function<bool()> MyTipsUi::IsOffline = &MyTipsUi::DeviceIsOffline;

bool MyTipsUi::DeviceIsOffline() {
  engine::World* world = engine::World::Current();
  engine::IDevice* device = world ? world->platform.device : nullptr;
  // No device bound means the offline stand-in.
  return !device || device->GetReachability() == engine::Reachability::NotReachable;
}

bool MyTipsUi::showing() const { return bgImage && bgImage->node()->activeSelf(); }

void MyTipsUi::ShowTips(const std::string& text) {
  if (!tipsText) return;
  tipsText->text = text;
  if (bgImage) bgImage->node()->SetActive(true);
  engine::NodeRef self = node()->ref();
  engine::NodeRef label = tipsText->node()->ref();
  MyAniUtility::ShowObj(
      tipsText->node(),
      [this, self, label] {
        if (self) StartCoroutine(HoldThenHide(label));
      },
      0);
}

// The hold counts real time: the offline check itself holds the game (time scale 0), and a
// tip waiting on game time would then stay up, and block every later tip, until back online.
engine::Routine MyTipsUi::HoldThenHide(engine::NodeRef label) {
  co_await engine::WaitRealtime(1);
  engine::NodeRef self = node()->ref();
  auto hideBackdrop = [this, self] {
    if (self && bgImage) bgImage->node()->SetActive(false);
  };
  // A label destroyed meanwhile must not leave the backdrop up, blocking every later tip.
  if (!label) {
    hideBackdrop();
    co_return;
  }
  MyAniUtility::HideObj(label.Get(), hideBackdrop, 0);
}

void MyTipsUi::Update() {
  if (!tipsText || showing()) return;
  if (auto notice = engine::StoreNotices::Take())
    ShowTips(KitText(*notice == engine::StoreNotice::ChangesNotKept ? "SaveNotKept" : "SaveFailing"));
}

void MyTipsUi::ShowVideoNotReadyTips() {
  if (showing()) return;
  const bool offline = IsOffline && IsOffline();
  ShowTips(KitText(offline ? "OfflineTitle" : "VideoNotReady"));
}

void MyTipsUi::ShowNotEnoughCoinsTips() {
  if (showing()) return;
  ShowTips(KitText("NotEnoughCoin"));
}

void MyTipsUi::ShowNotEnoughDiamondsTips() {
  if (showing()) return;
  ShowTips(KitText("NotEnoughDiamond"));
}

}  // namespace KV_Utility
