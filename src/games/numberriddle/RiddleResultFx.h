#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/Presentation.h"

// The result panel's entrance: the stars pop in one after the other, and the "new best"
// sticker shows when the solve set a new best time.
class RiddleResultFx : public engine::Component {
 public:
  // Set by the hub just before the panel shows.
  static inline bool newBestTime = false;
  std::array<engine::Node*, 3> stars{};
  engine::Node* newBest = nullptr;
  engine::Label* usedTime = nullptr;
  engine::Label* bestTime = nullptr;

 protected:
  void OnEnable() override;
};

// The light rays behind the result panel turn slowly while shown.
class RiddleRaysSpin : public engine::Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};
