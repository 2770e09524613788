#pragma once
// The pieces of the block puzzle: a board cell (BlockBG), one cell of a piece (BlockTrigger)
// and a piece (BlockBtn) that the player lifts from the tray, drags and drops on the board.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "games/blockpuzzle/BlockRules.h"

class BlockBtn;

// One of the 81 fixed board cells; the drop test finds it by its tag.
class BlockBG : public engine::Component {
 public:
  static constexpr const char* kTag = "BlockBG";
  int row = 0;
  int column = 0;
  bool hasDropped = false;
  // The preview of a lifted piece's cell over this one ("Shadow" child).
  engine::Image* shadow = nullptr;
  void ShowShadow(const std::string& sprite);
  void HideShadow();
};

// One cell of a piece. Once placed it is part of the board until a clear takes it.
class BlockTrigger : public engine::Component {
 public:
  int rowSelf = 0;
  int columnSelf = 0;
  BlockBG* targetBlockBG = nullptr;
  engine::NodeRef blockBtn;  // the piece; gone 0.1 s after the drop
  int row = -1;
  int column = -1;
  bool dropNow = false;
  engine::Image* image = nullptr;

  void DropBlock();

 protected:
  void OnDestroy() override;
};

// A piece in the tray: lifted by a press when it fits somewhere, follows the pointer, and on
// release is placed on free board cells or flies back to its slot.
class BlockBtn : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IDragHandler {
 public:
  static constexpr float kTrayScale = 0.4f;
  static constexpr float kLiftedCellScale = 0.95f;
  // A press lifts the piece by this from its tray place (local units), nearer the viewer.
  static constexpr engine::Vec3 kLiftBy{0, 100, -50};

  std::vector<BlockTrigger*> childrenBlock;
  // Soft shadows under the cells, shown while the piece is lifted.
  std::vector<engine::Node*> liftShadows;
  engine::Vec3 bornPos;
  bool isDroped = false;
  bool isOutPos = false;
  engine::Vec3 offset;
  engine::Color defaultColor = engine::Color::White();
  engine::Color disableColor{1, 0, 0, 1};
  engine::Node* canvas = nullptr;  // "MapUI"
  // The pictures of the cells in their two looks.
  std::string cellSprite;
  std::string disabledSprite;
  int slot = -1;   // 0..2
  int shape = -1;  // template index

  std::vector<blockpuzzle::Offset> Offsets() const;
  void RefreshState();
  bool IfCanPlaceThisBtn() const;
  bool CanDropNow();
  void ChangeDefaultColor();
  void ChangeDisableColor();
  bool disabledLook() const { return disabledLook_; }

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;

  // The keyboard's way: lifted as a press lifts it (false when a press would not), then held
  // at full size with its first cell's centre on a world point, its landing preview shown as
  // under a finger. Held where it does not fit, it takes the look of a piece that fits nowhere.
  bool LiftByKey();
  void HoverAt(engine::Vec2 firstCellWorld);
  bool previewShown() const { return !preview_.empty(); }

  engine::Routine IEStartCheckDrop(bool lifted);
  void OutPosition();
  void BackPosition();
  void DropBlock();

  // The board cell under a point of the screen (world units), ignoring this piece's own
  // parts; null when there is none or something else is in front.
  BlockBG* BoardCellUnder(engine::Vec2 worldPoint, engine::Node** found = nullptr) const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Vec3 PointerLocal(const engine::PointerEventData& e) const;
  void ShowLiftShadow(bool on);
  void ShowPreview();
  void HidePreview();

  bool liftedByPress_ = false;
  bool disabledLook_ = false;
  engine::TweenRef liftMove_;
  engine::Vec3 liftTo_;  // where the lift ends
  std::vector<BlockBG*> preview_;
};
