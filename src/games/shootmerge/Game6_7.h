#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "games/shootmerge/BoardIntents.h"
#include "games/shootmerge/BoardPlay.h"
#include "games/shootmerge/ShootMergeSave.h"

// The shoot-merge board controller: owns the board value and its clock, reads the finger to
// aim and shoot, keeps a tile view per tile and moves it as the board's steps say, and keeps
// the saved game in step with the board: what a shot or a charge will leave, and every still board. The screen drives it and hears it through Listener.
class Game6_7 : public engine::Component, public shootmerge::BoardListener, public shootmerge::BoardIntents {
 public:
  // What the board tells the screen that drives it.
  class Listener {
   public:
    virtual ~Listener() = default;
    // A load or a new game has set the running score and the steps (not yet shown).
    virtual void SetProgress(int32_t score, int32_t step) = 0;
    // One merge made `score` at worldPos; it is worth score / 4 points.
    virtual void AddScore(int32_t score, engine::Vec2 worldPos) = 0;
    virtual void AddOneStep(int32_t step1) = 0;
    // A tool's charge (negative).
    virtual void AddMoney(int32_t money) = 0;
    // The settled board has no move left.
    virtual void GameOver() = 0;
    // A tool has opened: its button stands out over the mask.
    virtual void ToolOpened(shootmerge::Tool tool) = 0;
    // The remove or exchange tool has closed: its button goes back to rest.
    virtual void RemoveOneEnd() = 0;
    virtual void ExchangeEnd() = 0;
    // A tool was refused (too few diamonds, nothing to undo, the board busy).
    virtual void ToolRefused(shootmerge::Tool) {}
  };

  // Set by the screen's layout.
  engine::Node* canvas = nullptr;      // "MapUI": x 0 on the board's centre line
  engine::Node* tilesRoot = nullptr;   // the cells' container: cell (r, c) at (c*100+55, -(r*100)-55)
  engine::Node* btnBornPos = nullptr;  // the launcher, inside tilesRoot
  std::array<engine::Node*, shootmerge::kColumns> Lines{};
  engine::Node* removeTarget = nullptr;  // where removed tiles fly
  // The tile template: makes a tile node with its view under the given parent.
  std::function<shootmerge::TileView*(engine::Node*)> btnPerfab;
  Listener* listener = nullptr;
  // Where the launcher's values come from: the game's shared source unless a test gives its own.
  engine::RandomSource* random = &engine::Random::Shared();

  // Set by the screen while one of its buttons over the board is pressed.
  bool isTapRemoveBtn = false, isTapExChangeBtn = false, isTapUndoBtn = false, isTapSoundBtn = false,
       isTapShakeBtn = false, isTapAddMoneyBtn = false, isTapVideoAddMoneyBtn = false;

  shootmerge::BoardPlay& play() { return *play_; }
  const shootmerge::BoardPlay& play() const { return *play_; }

  // ---- intents
  void Aim(int column) override { ShowLine(column); }
  bool Shoot(int shootColumn) override;
  void ChooseTile(int id) override;
  void UseTool(shootmerge::Tool tool) override;

  void InitData();
  void ShowLine(int lineNum);
  void HideLines() override;
  void GameStoped();
  void GameReStart();
  int CountBtnNum() const { return play_->grid.CountBtnNum(); }
  int CountNum24() const { return play_->grid.CountNum24(); }
  void Delete2_4();
  int delete24time() const { return play_->delete24time; }
  void RemoveOneEnd() { play_->RemoveOneEnd(); }
  void ExChangeEnd() { play_->ExChangeEnd(); }

  void SaveGame();
  void RoadGame();
  void NewGame();

  // Board, launcher and score as the driver prints them.
  std::string DumpBoard() const;
  // Where the finger goes to aim at column c (screen pixels).
  engine::Vec2 ColumnScreenPoint(int column) const;

  ~Game6_7() override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  struct View {
    engine::NodeRef node;
    shootmerge::TileView* view = nullptr;  // lives as long as node
  };

  // ---- what the board's steps do to the views
  void LogLine(std::string_view line) override;
  void TileMade(int id, int32_t value) override;
  void TileSpawned(int id, int32_t value, shootmerge::Cell at) override;
  void TilePlaced(int id, shootmerge::Cell at) override;
  void TileMove(int id, shootmerge::Cell to, double seconds, shootmerge::Motion m) override;
  void TileLanded(int id) override;
  void TileValue(int id, int32_t value, bool burst) override;
  void TileGone(int id) override;
  void TileRemovedByTool(int id) override;
  void UndoFlight(int id, int rowsUp) override;
  void UndoLanded(int id) override;
  void ExchangePicked(int id) override;
  void ExchangeReleased(int id, bool deselected) override;
  void SwapArrived() override;
  void ToolTaps(bool on) override;
  void Warning() override;
  void Score(int32_t value, shootmerge::Cell at) override;
  void Step() override;
  void Charge(int32_t money) override;
  void GameOver() override;
  void RemoveEnded() override;
  void ExchangeEnded() override;
  void Settled() override;

  shootmerge::TileView* MakeTile(int id, int32_t value, engine::Vec3 at);
  shootmerge::TileView* ViewOf(int id) const;
  engine::Vec3 CellPos(shootmerge::Cell c) const;
  void ReadTouch();
  bool AnyTapFlag() const;
  void OpenTool(shootmerge::Tool tool, shootmerge::ToolAnswer answer);
  void Keep(const shootmerge::BoardPlay::Outcome& o);
  void KeepIfCharged();

  std::unique_ptr<shootmerge::BoardPlay> play_;
  std::map<int, View> views_;
  bool fingerSeen_ = false;  // a finger has been down since the line last went
  bool charged_ = false;  // a tool took diamonds in the step just run
  std::optional<shootmerge::BoardPlay::Outcome> stored_;  // what this board last wrote to the store
};
