#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"

namespace KV_Utility {

// A short-lived tip: the label grows in, stays 1 s, shrinks out, with its backdrop shown the
// whole time (about 1.3 s). The convenience tips do nothing while one is showing.
class MyTipsUi : public engine::Component {
 public:
  engine::Label* tipsText = nullptr;
  engine::Image* bgImage = nullptr;

  // Whether the device is offline. The connectivity service installs its own check; until it
  // does, the platform's reachability answers.
  static std::function<bool()> IsOffline;
  static bool DeviceIsOffline();

  void ShowTips(const std::string& text);
  void ShowVideoNotReadyTips();
  void ShowNotEnoughCoinsTips();
  void ShowNotEnoughDiamondsTips();

  bool showing() const;

 protected:
  // A notice of the stores (progress not kept, saving failing) is shown once, when no tip is up.
  void Update() override;

 private:
  engine::Routine HoldThenHide(engine::NodeRef label);
};

}  // namespace KV_Utility
