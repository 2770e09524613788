#pragma once
#include <functional>

#include "engine/Node.h"
#include "engine/Presentation.h"

namespace KV_Utility {

// The standard dialog animations. Every tween runs on real time, so dialogs keep moving
// while the game is held (time scale 0). Each operation leaves the object's own scale or
// alpha as it found it, so hiding and showing can alternate forever.
class MyAniUtility {
 public:
  static void ShakeObjSmall(engine::Node* obj);
  static void ShakeObjPos(engine::Node* obj);
  // A refused press, seen with the sound off: a short sideways shake of the control. It says
  // something, so reduced motion keeps it.
  static void ShakeRefused(engine::Node* obj);
  static void FadeShowImage(engine::Image* image);
  static void FadeHideImage(engine::Image* image, float delay = 0);
  static void HideObj(engine::Node* obj, float delay = 0);
  static void HideObj(engine::Node* obj, std::function<void()> doItAfterHide, float delay = 0);
  static void ShowObj(engine::Node* obj, float delay = 0);
  static void ShowObj(engine::Node* obj, std::function<void()> doItAfterShow, float delay = 0);
  // Adds a group fader when the panel has none.
  static void ShowUi(engine::Node* ui, float delay = 0);
};

}  // namespace KV_Utility
