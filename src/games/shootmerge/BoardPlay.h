#pragma once
// The shoot-merge board in time: shots, flights, merges, holes closing from below, chains, the
// launcher, the end of the game, the pause flag and the three tools, as steps on one clock.
// Each step is scheduled a fixed time after the one that causes it (a flight of 0.04 s per row,
// merge moves of 0.1 s, the 0.1 s pauses between a move and the next neighbour test ...), so the
// same steps run in real time under the board controller and all at once in tests and
// benchmarks. What the steps do to the pictures and sounds goes out through BoardListener.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Random.h"
#include "games/shootmerge/ShootMergeRules.h"

namespace shootmerge {

enum class Motion { Flight, Merge, Forward, Swap };

// Every hook has an empty default so tests and benchmarks listen only to what they need.
class BoardListener {
 public:
  virtual ~BoardListener() = default;
  virtual void LogLine(std::string_view) {}
  virtual void TileMade(int /*id*/, int32_t /*value*/) {}                   // in the launcher
  virtual void TileSpawned(int /*id*/, int32_t /*value*/, Cell /*at*/) {}   // loaded onto the board
  virtual void TilePlaced(int /*id*/, Cell /*at*/) {}                       // put at the bottom cell to fly
  virtual void TileMove(int /*id*/, Cell /*to*/, double /*seconds*/, Motion) {}
  virtual void TileLanded(int /*id*/) {}
  virtual void TileValue(int /*id*/, int32_t /*value*/, bool /*burst*/) {}
  virtual void TileGone(int /*id*/) {}
  virtual void TileRemovedByTool(int /*id*/) {}
  virtual void UndoFlight(int /*id*/, int /*rowsUp*/) {}
  virtual void UndoLanded(int /*id*/) {}
  virtual void ExchangePicked(int /*id*/) {}
  virtual void ExchangeReleased(int /*id*/, bool /*deselected*/) {}
  virtual void SwapArrived() {}
  virtual void ToolTaps(bool /*on*/) {}
  virtual void HideLines() {}
  virtual void Warning() {}
  virtual void Score(int32_t /*value*/, Cell /*at*/) {}
  virtual void Step() {}
  virtual void Charge(int32_t /*money*/) {}
  virtual void GameOver() {}
  virtual void RemoveEnded() {}
  virtual void ExchangeEnded() {}
  // The board has just become still: no tile active and no tile step pending.
  virtual void Settled() {}
};

inline constexpr int32_t kUndoPrice = 50;
inline constexpr int32_t kRemovePrice = 200;
inline constexpr int32_t kExchangePrice = 300;
inline constexpr int32_t kMaxTileValue = int32_t{1} << 30;

enum class ToolAnswer { Done, Refused, NeedMoney };

class BoardPlay {
 public:
  // The launcher's values are drawn from `random`, which must outlive the board.
  BoardPlay(BoardListener* listener, engine::RandomSource& random);

  // ---- the board value
  Grid grid;
  int launcherId = 0;          // the tile in the launcher (theNewBtnReady), 0 for none
  int32_t launcherValue = 0;
  bool theNewBtn = false;      // the launcher's tile can be shot
  int theOldBtn = 0;
  int32_t theOldBtnValue = 0;
  bool canShootAndShowLine = true;
  bool gameStoped = false;
  bool gameDie = false;
  bool canUndo = false;
  int delete24time = 1;
  bool removeOneStart = false;
  bool exChangeStart = false;
  int exchangeBtn1 = 0;
  int exchangeBtn2 = 0;
  bool tileTapsOn = false;
  // The game's running score (a quarter of every merge's value) and its shots, as saved.
  int32_t score = 0;
  int32_t steps = 0;

  // ---- start and saved game
  // Puts saved values onto an empty board (row-major, 0 for empty).
  void Load(const std::array<int32_t, kCells>& values);
  std::array<int32_t, kCells> Values() const;
  // 0.1 s later the first waiting tile is made.
  void Start();
  void NewGame();

  // ---- play
  bool Shoot(int shootColumn);
  void GameStoped();
  void GameReStart();
  // Clears every 2 and 4 (one use per game); returns how many went.
  int Delete2_4();

  // ---- tools; balance is the diamonds the player has
  ToolAnswer UnDo(int32_t balance);
  ToolAnswer CanRemove(int32_t balance) const;
  ToolAnswer CanExchange(int32_t balance) const;
  void RemoveOneStart();
  void RemoveOneEnd();
  void ExChangeStart();
  void ExChangeEnd();
  bool swapRunning() const { return swapRunning_; }
  // A tap on a tile while a tool waits for a choice.
  void ChooseTile(int id);

  // ---- time
  void Advance(double seconds);
  // Runs until no step is pending (bounded by maxSeconds of board time).
  void RunUntilIdle(double maxSeconds = 60);
  double now() const { return static_cast<double>(nowMs_) / 1000.0; }
  // A tile is active or a tile step is pending: shots and undo wait.
  bool Busy() const { return tileSteps_ > 0 || undoFlying_ != 0 || grid.AnyActive(); }
  bool Idle() const { return queue_.empty(); }
  bool undoFlying() const { return undoFlying_ != 0; }

  // What the saved game holds of a board.
  struct Outcome {
    std::array<int32_t, kCells> values{};
    int32_t score = 0;
    int32_t steps = 0;
    bool over = false;
    bool operator==(const Outcome&) const = default;
  };
  Outcome Now() const { return {Values(), score, steps, Over()}; }
  // The board as the steps under way will leave it, worked out at once on a silent copy (the
  // launcher's draws come from a copy of the source too).
  Outcome Resolve() const;

  // The game has ended, or its end is due: the still board has no move left.
  bool Over() const { return gameDie || endDue_; }

 private:
  enum class Kind : uint8_t {
    FlightEnd, CheckAround, MergeMoveEnd, ChangeSprite, GrowEnd, ForwardEnd, UndoLand, BackForward,
    SwapArrive, RestartCheckAround,
    // steps of the launcher and the screen, not of tiles
    ProduceOne, SetNewBtn, GameDie, LateRestart, WaitTools,
  };
  struct Pending {
    int64_t at = 0;
    uint64_t seq = 0;
    Kind kind{};
    int id = 0;
    int id2 = 0;
    Cell cell{};
    Side side{};
    bool flag = false;
  };
  static bool IsTileStep(Kind k) { return k < Kind::ProduceOne; }

  void Schedule(int64_t delayMs, Pending p);
  void Run(const Pending& p);
  void Log(std::string_view line);
  void AfterChange();
  int NewId() { return ++lastId_; }
  Tile* TileOf(int id, Cell* where = nullptr);

  void ProduceOne();
  void FlightEnd(int id, int toRow);
  void CheckAroundOf(int id);
  void MergeTo(Cell from, Side towards);
  void MergeMoveEnd(int id, Side towards, bool wasActive);
  void ChangeSprite(int id);
  void GrowEnd(int id);
  void BackBtnForward(Cell below);
  void MoveForward(int id);
  void ForwardEnd(int id);
  void CheckMoveForward(int id);
  void CloseGaps();
  void RestoreState(int id);
  void UndoLand();
  void ExChange();

  BoardListener* listener_;
  BoardListener none_;
  engine::RandomSource* random_;
  std::vector<Pending> queue_;  // a min-heap on (at, seq)
  uint64_t seq_ = 0;
  int64_t nowMs_ = 0;
  double clock_ = 0;
  int tileSteps_ = 0;
  int lastId_ = 0;
  Tile undoTile_{};
  int undoFlying_ = 0;
  bool swapRunning_ = false;
  uint64_t restartGeneration_ = 0;
  bool wasBusy_ = false;
  bool produceOnSettle_ = false;  // the end test waits for a still board
  bool endDue_ = false;
};

}  // namespace shootmerge
