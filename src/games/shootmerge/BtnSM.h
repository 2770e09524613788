#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Presentation.h"
#include "games/shootmerge/BoardIntents.h"

// One tile's picture: its value shown on a rounded tile, its drop shadow, and the tap button
// that the remove and exchange tools turn on. The tile's state lives in the board value; this
// view only follows it, and hands its taps to the board controller.
class BtnSM : public engine::Component, public shootmerge::TileView {
 public:
  int id = 0;
  int32_t value = 0;
  int spriteID = 0;
  shootmerge::BoardIntents* fatherScript = nullptr;

  // Set by the tile template.
  engine::Image* picture = nullptr;
  engine::Node* shadow = nullptr;
  engine::Button* tapButton = nullptr;

  engine::Node* TileNode() override { return node(); }
  engine::Image* TilePicture() override { return picture; }
  void Bind(int tileId, shootmerge::BoardIntents* intents) override;
  void ShowValue(int32_t theValue) override;
  void SetShadow(bool on) override;
  void SetTapEnabled(bool on) override;
  // A tap while a tool waits for a choice.
  void OnClick();

 protected:
  void Start() override;
};
