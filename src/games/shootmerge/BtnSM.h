#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Presentation.h"

class Game6_7;

// One tile's picture: its value shown on a rounded tile, its drop shadow, and the tap button
// that the remove and exchange tools turn on. The tile's state lives in the board value; this
// view only follows it.
class BtnSM : public engine::Component {
 public:
  int id = 0;
  int32_t value = 0;
  int spriteID = 0;
  Game6_7* fatherScript = nullptr;

  // Set by the tile template.
  engine::Image* picture = nullptr;
  engine::Node* shadow = nullptr;
  engine::Button* tapButton = nullptr;

  void ShowValue(int32_t theValue);
  void SetShadow(bool on);
  void SetTapEnabled(bool on);
  // A tap while a tool waits for a choice.
  void OnClick();

 protected:
  void Awake() override;
  void Start() override;
};
