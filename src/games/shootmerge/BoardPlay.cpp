#include "games/shootmerge/BoardPlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace shootmerge {

namespace {
// These delays set the order of events as well as the look: the listener gets the move durations
// in seconds from the same constants, so a picture arrives when its step runs.
constexpr int64_t kFlightMsPerRow = 40;
constexpr int64_t kStepPauseMs = 100;  // the 0.1 s between a move and what follows it
constexpr int64_t kMoveMs = 100;
constexpr int64_t kGrowMs = 200;
constexpr int64_t kDieDelayMs = 500;
constexpr int64_t kRestartDelayMs = 200;
constexpr int64_t kSwapMs = 500;
constexpr int64_t kSwapCheckMs = 500;
constexpr int64_t kUndoMsPerRow = 80;
constexpr int64_t kNextFrameMs = 1;  // due at the next frame's advance
constexpr int kDrawRange = 40;

// Orders later before earlier, since the standard heap functions keep the greatest element in
// front and the queue needs the earliest there. Equal times fall back to seq, so steps due in the
// same millisecond run in the order they were scheduled; merging and closing holes both rely on
// that.
bool Later(const auto& a, const auto& b) { return a.at != b.at ? a.at > b.at : a.seq > b.seq; }
}  // namespace

// A null listener is replaced by none_, whose hooks do nothing, so the calls below need no null
// test.
BoardPlay::BoardPlay(BoardListener* listener, engine::RandomSource& random)
    : listener_(listener ? listener : &none_), random_(&random) {}

// ---------------------------------------------------------------- clock

void BoardPlay::Schedule(int64_t delayMs, Pending p) {
  p.at = nowMs_ + delayMs;
  p.seq = seq_++;
  // Counted here and uncounted in Advance, so Busy knows of pending tile steps without searching
  // the queue.
  if (IsTileStep(p.kind)) ++tileSteps_;
  queue_.push_back(p);
  std::push_heap(queue_.begin(), queue_.end(), [](const Pending& a, const Pending& b) { return Later(a, b); });
}

void BoardPlay::Advance(double seconds) {
  clock_ += std::max(seconds, 0.0);
  const int64_t target = static_cast<int64_t>(std::floor(clock_ * 1000.0 + 1e-6));
  while (!queue_.empty() && queue_.front().at <= target) {
    std::pop_heap(queue_.begin(), queue_.end(), [](const Pending& a, const Pending& b) { return Later(a, b); });
    const Pending p = queue_.back();
    queue_.pop_back();
    if (IsTileStep(p.kind)) --tileSteps_;
    // A step schedules what follows it from its own time, not from the end of this advance.
    nowMs_ = std::max(nowMs_, p.at);
    Run(p);
    // Moves that met a cell still held can leave a hole once every step has run; the tiles
    // under it close it as after any removal.
    if (tileSteps_ == 0 && !grid.Stacked()) CloseGaps();
    if (produceOnSettle_ && !Busy()) {
      produceOnSettle_ = false;
      ProduceOne();
    }
  }
  nowMs_ = target;
  AfterChange();
}

// Jumps from one due time to the next instead of ticking in frames. The extra 1e-7 s makes sure
// the clock passes the due time, so each round runs at least one step.
void BoardPlay::RunUntilIdle(double maxSeconds) {
  const double end = clock_ + maxSeconds;
  while (!queue_.empty() && clock_ < end) {
    const double next = static_cast<double>(queue_.front().at) / 1000.0;
    Advance(std::max(next - clock_, 0.0) + 1e-7);
  }
}

BoardPlay::Outcome BoardPlay::Resolve() const {
  engine::RandomSource draws = *random_;
  BoardPlay ahead(*this);
  ahead.listener_ = &ahead.none_;
  ahead.random_ = &draws;
  ahead.RunUntilIdle();
  return ahead.Now();
}

// Reports Settled only on the change from busy to still. Methods that alter the board outside
// Advance call it too, so that wasBusy_ does not miss a change.
void BoardPlay::AfterChange() {
  const bool busy = Busy();
  if (wasBusy_ && !busy) listener_->Settled();
  wasBusy_ = busy;
}

void BoardPlay::Log(std::string_view line) { listener_->LogLine(line); }

// The pointer refers to a grid cell, not to the tile itself: once the tile is moved to another
// cell it points at what is left behind, so look it up again by id.
Tile* BoardPlay::TileOf(int id, Cell* where) {
  const auto at = grid.Find(id);
  if (!at) return nullptr;
  if (where) *where = *at;
  return &grid.at(at->row, at->column);
}

void BoardPlay::Run(const Pending& p) {
  switch (p.kind) {
    case Kind::FlightEnd: FlightEnd(p.id, p.cell.row); break;
    case Kind::CheckAround: CheckAroundOf(p.id); break;
    case Kind::MergeMoveEnd: MergeMoveEnd(p.id, p.side, p.flag); break;
    case Kind::ChangeSprite: ChangeSprite(p.id); break;
    case Kind::GrowEnd: GrowEnd(p.id); break;
    case Kind::ForwardEnd: ForwardEnd(p.id); break;
    case Kind::UndoLand: UndoLand(); break;
    case Kind::BackForward: BackBtnForward(p.cell); break;
    case Kind::SwapArrive:
      listener_->SwapArrived();
      swapRunning_ = false;
      ExChangeEnd();
      break;
    case Kind::RestartCheckAround:
      CheckAroundOf(p.id);
      CheckAroundOf(p.id2);
      break;
    case Kind::ProduceOne: ProduceOne(); break;
    case Kind::SetNewBtn:
      if (launcherId == p.id) theNewBtn = true;
      break;
    case Kind::GameDie:
      endDue_ = false;
      gameDie = true;
      listener_->GameOver();
      break;
    case Kind::LateRestart:
      // A pause asked for after this restart was scheduled wins over it.
      if (static_cast<uint64_t>(p.id) == restartGeneration_) {
        Log("gamestart");
        gameStoped = false;
      }
      break;
    case Kind::WaitTools:
      removeOneStart = false;
      exChangeStart = false;
      break;
  }
}

// ---------------------------------------------------------------- start and saved game

void BoardPlay::Load(const std::array<int32_t, kCells>& values) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const int32_t v = values[static_cast<size_t>(r * kColumns + c)];
      if (v == 0) continue;
      Tile& t = grid.at(r, c);
      t = Tile{};
      // Ids are not saved; each loaded tile gets a new one, and the listener learns of it together
      // with its cell.
      t.id = NewId();
      t.value = v;
      listener_->TileSpawned(t.id, v, {r, c});
    }
}

std::array<int32_t, kCells> BoardPlay::Values() const {
  std::array<int32_t, kCells> v{};
  for (int i = 0; i < kCells; ++i) v[static_cast<size_t>(i)] = grid.cells[static_cast<size_t>(i)].value;
  return v;
}

void BoardPlay::Start() { Schedule(kStepPauseMs, {.kind = Kind::ProduceOne}); }

void BoardPlay::NewGame() {
  for (Tile& t : grid.cells) {
    if (t) listener_->TileGone(t.id);
    t = Tile{};
  }
  if (launcherId) listener_->TileGone(launcherId);
  if (undoFlying_) listener_->TileGone(undoFlying_);
  launcherId = 0;
  theNewBtn = false;
  undoFlying_ = 0;
  swapRunning_ = false;
  // Steps of the tiles just cleared and of the old launcher go with them; a pending restart stays.
  std::erase_if(queue_, [](const Pending& p) { return p.kind != Kind::LateRestart && p.kind != Kind::WaitTools; });
  std::make_heap(queue_.begin(), queue_.end(), [](const Pending& a, const Pending& b) { return Later(a, b); });
  tileSteps_ = 0;
  produceOnSettle_ = false;
  endDue_ = false;
  score = 0;
  steps = 0;
  theOldBtn = 0;
  canUndo = false;
  gameDie = false;
  delete24time = 1;
  canShootAndShowLine = true;
  Schedule(kStepPauseMs, {.kind = Kind::ProduceOne});
  AfterChange();
}

// ---------------------------------------------------------------- launcher and end

void BoardPlay::ProduceOne() {
  // A shot still on its way sits in the bottom row of its column: with the rest of that row
  // full, only the still board can tell whether the game has ended.
  if (Busy() && grid.RowFull(kBottomRow)) {
    produceOnSettle_ = true;
    return;
  }
  Cell at;
  const bool lastHasNoPair = TileOf(theOldBtn, &at) ? !CheckAround(grid, at).any() : grid.RowFull(kBottomRow);
  // A full board restored from the save has no last shot to test, and no shot can be taken.
  if (lastHasNoPair && grid.RowFull(kBottomRow)) {
    endDue_ = true;
    Schedule(kDieDelayMs, {.kind = Kind::GameDie});
    return;
  }
  if (theNewBtn && launcherId) return;  // a tile taken back by undo already waits
  theNewBtn = false;
  if (launcherId) listener_->TileGone(launcherId);
  launcherValue = ValueForDraw(random_->Range(0, kDrawRange));
  launcherId = NewId();
  listener_->TileMade(launcherId, launcherValue);
  Schedule(kStepPauseMs, {.kind = Kind::SetNewBtn, .id = launcherId});
}

bool BoardPlay::Shoot(int shootColumn) {
  if (Busy()) {
    Log("is active");
    return false;
  }
  if (removeOneStart || exChangeStart || gameStoped || gameDie || !theNewBtn || !launcherId) return false;
  if (shootColumn < 0 || shootColumn >= kColumns || grid.at(kBottomRow, shootColumn)) return false;

  Tile& t = grid.at(kBottomRow, shootColumn);
  t = Tile{};
  t.id = launcherId;
  t.value = launcherValue;
  listener_->TilePlaced(t.id, {kBottomRow, shootColumn});

  // The flight to the first free cell.
  t.isActive = true;
  const int rows = FreeAbove(grid, shootColumn);
  listener_->TileMove(t.id, {kBottomRow - rows, shootColumn}, static_cast<double>(rows * kFlightMsPerRow) / 1000.0,
                      Motion::Flight);
  Schedule(rows * kFlightMsPerRow, {.kind = Kind::FlightEnd, .id = t.id, .cell = {kBottomRow - rows, shootColumn}});

  steps = engine::SaturatingAdd(steps, 1);
  listener_->Step();
  theOldBtn = t.id;
  theOldBtnValue = t.value;
  launcherId = 0;
  theNewBtn = false;
  canShootAndShowLine = false;
  canUndo = true;
  Schedule(kStepPauseMs, {.kind = Kind::ProduceOne});
  AfterChange();
  return true;
}

void BoardPlay::FlightEnd(int id, int toRow) {
  Cell at;
  Tile* t = TileOf(id, &at);
  if (!t) return;
  listener_->TileLanded(id);
  // The target is tested again on arrival; if it has been filled meanwhile, the tile keeps its
  // cell.
  if (toRow != at.row && !grid.at(toRow, at.column)) {
    grid.at(toRow, at.column) = *t;
    *t = Tile{};
    at.row = toRow;
  }
  listener_->HideLines();
  canShootAndShowLine = false;
  // The tile stays active through this pause; CheckAroundOf lets it rest only when it finds no
  // neighbour to merge with.
  Schedule(kStepPauseMs, {.kind = Kind::CheckAround, .id = id});
}

void BoardPlay::GameStoped() {
  Log("gamestoped");
  gameStoped = true;
  // Makes restarts already scheduled void. One scheduled under generation 3 is ignored once this
  // call has raised the number to 4.
  ++restartGeneration_;
}

void BoardPlay::GameReStart() {
  Schedule(kRestartDelayMs, {.kind = Kind::LateRestart, .id = static_cast<int>(restartGeneration_)});
}

// ---------------------------------------------------------------- merging

void BoardPlay::CheckAroundOf(int id) {
  Cell at;
  Tile* t = TileOf(id, &at);
  if (!t) return;
  // A tile on its way, being swallowed or still merging looks around when that step ends.
  if (t->mergeMove || t->merging || t->isMovingForward) return;
  const Around a = CheckAround(grid, at);
  if (!a.any()) {
    t->isActive = false;
    canShootAndShowLine = true;
    return;
  }
  canShootAndShowLine = false;
  const int64_t grown = std::min<int64_t>(int64_t{t->value} << a.count(), kMaxTileValue);
  // The centre is no equal neighbour of any other tile until its new value has grown.
  t->isActive = true;
  t->merging = true;
  if (a.onlyUp()) {
    // The one exception: this tile rises onto the equal tile above instead of pulling it down.
    Tile& above = grid.at(at.row - 1, at.column);
    above.isActive = true;
    above.mergeMove = true;
    t->mergeMove = true;
    t->value = static_cast<int32_t>(grown);
    t->showGoodFX = false;
    listener_->TileMove(id, Step(at, Side::Up), static_cast<double>(kMoveMs) / 1000.0, Motion::Merge);
    Schedule(kMoveMs, {.kind = Kind::MergeMoveEnd, .id = id, .side = Side::Up, .flag = true});
  } else {
    t->value = static_cast<int32_t>(grown);
    t->showGoodFX = a.count() >= 2;
    if (a.up) MergeTo(Step(at, Side::Up), Side::Down);
    if (a.down) MergeTo(Step(at, Side::Down), Side::Up);
    if (a.left) MergeTo(Step(at, Side::Left), Side::Right);
    if (a.right) MergeTo(Step(at, Side::Right), Side::Left);
  }
  Schedule(kStepPauseMs, {.kind = Kind::ChangeSprite, .id = id});
}

void BoardPlay::MergeTo(Cell from, Side towards) {
  Tile& n = grid.at(from.row, from.column);
  const bool wasActive = n.isActive;
  n.isActive = true;
  n.mergeMove = true;
  listener_->TileMove(n.id, Step(from, towards), static_cast<double>(kMoveMs) / 1000.0, Motion::Merge);
  Schedule(kMoveMs, {.kind = Kind::MergeMoveEnd, .id = n.id, .side = towards, .flag = wasActive});
}

void BoardPlay::MergeMoveEnd(int id, Side towards, bool wasActive) {
  Cell at;
  Tile* t = TileOf(id, &at);
  if (!t) return;
  Tile moved = *t;
  *t = Tile{};
  moved.mergeMove = false;
  moved.isActive = moved.merging;
  BackBtnForward(at);
  const Cell above = Step(at, Side::Up);
  if (towards == Side::Up && wasActive && InBoard(above.row, above.column)) {
    Tile& swallowed = grid.at(above.row, above.column);
    if (swallowed) listener_->TileGone(swallowed.id);
    swallowed = moved;
  } else {
    listener_->TileGone(id);
  }
}

void BoardPlay::ChangeSprite(int id) {
  Cell at;
  Tile* t = TileOf(id, &at);
  if (!t) return;
  listener_->TileValue(id, t->value, t->value > 128 || t->showGoodFX);
  Schedule(kGrowMs, {.kind = Kind::GrowEnd, .id = id});
  canShootAndShowLine = true;
  score = engine::SaturatingAdd(score, t->value / 4);
  listener_->Score(t->value, at);
}

void BoardPlay::GrowEnd(int id) {
  Tile* t = TileOf(id);
  if (!t) return;
  t->merging = false;
  if (t->isMovingForward) return;  // it rose while growing; that move looks around when it ends
  t->isActive = false;
  CheckMoveForward(id);
}

// ---------------------------------------------------------------- closing holes

void BoardPlay::BackBtnForward(Cell hole) {
  for (int r = hole.row + 1; r < kRows; ++r) {
    Tile& t = grid.at(r, hole.column);
    if (!t) continue;
    ++t.shouldMoveNum;
    MoveForward(t.id);
  }
}

void BoardPlay::MoveForward(int id) {
  Cell at;
  Tile* t = TileOf(id, &at);
  if (!t) return;
  // A tile in a merge move leaves its cell by that move; rows it owes are taken up after it.
  if (t->mergeMove) return;
  t->isActive = true;
  if (t->isMovingForward) return;  // the running move takes up the added row when it ends
  if (at.row == 0) {
    // Nothing is above the top row: a row owed there was closed another way.
    t->shouldMoveNum = 0;
    Schedule(kStepPauseMs, {.kind = Kind::CheckAround, .id = id});
    return;
  }
  t->isMovingForward = true;
  listener_->TileMove(id, Step(at, Side::Up), static_cast<double>(kMoveMs) / 1000.0, Motion::Forward);
  Schedule(kMoveMs, {.kind = Kind::ForwardEnd, .id = id});
}

void BoardPlay::ForwardEnd(int id) {
  Cell at;
  Tile* t = TileOf(id, &at);
  if (!t) return;
  const Cell above = Step(at, Side::Up);
  // Has to be cleared before the MoveForward below, which would otherwise take the tile for one
  // already moving and schedule nothing.
  t->isMovingForward = false;
  if (!InBoard(above.row, above.column) || grid.at(above.row, above.column)) {
    // Nowhere to go: the hole was filled another way. Stay and look around.
    t->shouldMoveNum = 0;
    // A duration of 0 puts the picture back on the cell the tile really holds.
    listener_->TileMove(id, at, 0, Motion::Forward);
    Schedule(kStepPauseMs, {.kind = Kind::CheckAround, .id = id});
    return;
  }
  Tile& dest = grid.at(above.row, above.column);
  dest = *t;
  *t = Tile{};
  // One move covers one row. A tile with 2 rows to climb makes two moves of 100 ms and tests its
  // neighbours 100 ms after the second.
  --dest.shouldMoveNum;
  if (dest.shouldMoveNum > 0)
    MoveForward(id);
  else
    Schedule(kStepPauseMs, {.kind = Kind::CheckAround, .id = id});
}

// Holes may have opened above the tile while it grew, so rows still owed are climbed before the
// neighbours are tested.
void BoardPlay::CheckMoveForward(int id) {
  Cell at;
  Tile* t = TileOf(id, &at);
  if (!t) return;
  if (t->shouldMoveNum > 0 && at.row > 0 && !grid.at(at.row - 1, at.column)) {
    Log("can move");
    MoveForward(id);
  } else {
    Log("can not move");
    Schedule(kStepPauseMs, {.kind = Kind::CheckAround, .id = id});
  }
}

void BoardPlay::CloseGaps() {
  for (int c = 0; c < kColumns; ++c) {
    int empty = 0;
    for (int r = 0; r < kRows; ++r) {
      Tile& t = grid.at(r, c);
      if (!t) {
        ++empty;
      } else if (empty > 0) {
        t.shouldMoveNum = empty;
        MoveForward(t.id);
      }
    }
  }
}

// ---------------------------------------------------------------- clearing the small tiles

int BoardPlay::Delete2_4() {
  if (delete24time <= 0) return 0;
  --delete24time;
  int removed = 0;
  for (int c = 0; c < kColumns; ++c) {
    int above = 0;
    for (int r = 0; r < kRows; ++r) {
      Tile& t = grid.at(r, c);
      if (!t) continue;
      if (t.value == 2 || t.value == 4) {
        listener_->TileGone(t.id);
        t = Tile{};
        ++above;
        ++removed;
      } else if (above > 0) {
        t.shouldMoveNum += above;
        MoveForward(t.id);
      }
    }
  }
  if (removed > 0) {
    gameDie = false;
    gameStoped = false;
    // The end stopped the launcher; without a new tile the continued game could not go on.
    if (!launcherId) Schedule(kStepPauseMs, {.kind = Kind::ProduceOne});
  }
  AfterChange();
  return removed;
}

// ---------------------------------------------------------------- undo

ToolAnswer BoardPlay::UnDo(int32_t balance) {
  Cell at;
  // Undo works once per shot and only on a still board. A last tile that was swallowed is no
  // longer found, and one that grew fails the value test.
  Tile* t = canUndo && !Busy() ? TileOf(theOldBtn, &at) : nullptr;
  if (!t || t->value != theOldBtnValue) {
    listener_->Warning();
    return ToolAnswer::Refused;
  }
  if (balance < kUndoPrice) return ToolAnswer::NeedMoney;
  canUndo = false;
  // The tile is kept outside the grid during its flight; undoFlying_ holds the board busy until it
  // lands.
  undoTile_ = *t;
  undoTile_.isActive = false;
  undoFlying_ = t->id;
  *t = Tile{};
  const int rowsUp = kBottomRow - at.row;
  listener_->UndoFlight(undoFlying_, rowsUp);
  Schedule(rowsUp * kUndoMsPerRow, {.kind = Kind::UndoLand});
  AfterChange();
  return ToolAnswer::Done;
}

// Puts the returned tile into the launcher in place of the one waiting there, ready to shoot at
// once. The price is charged only here, so a new game started during the flight costs nothing.
void BoardPlay::UndoLand() {
  if (!undoFlying_) return;
  listener_->UndoLanded(undoFlying_);
  if (launcherId) listener_->TileGone(launcherId);
  launcherId = undoTile_.id;
  launcherValue = undoTile_.value;
  theNewBtn = true;
  undoFlying_ = 0;
  listener_->Charge(-kUndoPrice);
}

// ---------------------------------------------------------------- remove and exchange

ToolAnswer BoardPlay::CanRemove(int32_t balance) const {
  if (grid.CountBtnNum() < 1) return ToolAnswer::Refused;
  return balance >= kRemovePrice ? ToolAnswer::Done : ToolAnswer::NeedMoney;
}

ToolAnswer BoardPlay::CanExchange(int32_t balance) const {
  if (grid.CountBtnNum() < 2) return ToolAnswer::Refused;
  return balance >= kExchangePrice ? ToolAnswer::Done : ToolAnswer::NeedMoney;
}

void BoardPlay::RemoveOneStart() {
  removeOneStart = true;
  tileTapsOn = true;
  listener_->ToolTaps(true);
}

void BoardPlay::RemoveOneEnd() {
  tileTapsOn = false;
  listener_->ToolTaps(false);
  listener_->RemoveEnded();
  // removeOneStart stays set for another 0.1 s, and Shoot refuses during that time.
  Schedule(kStepPauseMs, {.kind = Kind::WaitTools});
}

void BoardPlay::ExChangeStart() {
  exChangeStart = true;
  exchangeBtn1 = exchangeBtn2 = 0;
  tileTapsOn = true;
  for (Tile& t : grid.cells) t.exchangeChosed = false;
  listener_->ToolTaps(true);
}

// Handles a tap for whichever tool is open. Remove takes the tile at once; exchange collects two
// tiles, and a second tap on the first one releases it. Picked tiles are marked active, which
// keeps the board busy while the choice is open.
void BoardPlay::ChooseTile(int id) {
  Cell at;
  Tile* t = tileTapsOn ? TileOf(id, &at) : nullptr;
  if (!t) return;
  if (removeOneStart) {
    *t = Tile{};
    listener_->TileRemovedByTool(id);
    Schedule(kNextFrameMs, {.kind = Kind::BackForward, .cell = at});
    // Turns taps off at once, so a second tap cannot remove another tile while removeOneStart is
    // still set.
    RemoveOneEnd();
    listener_->Charge(-kRemovePrice);
  } else if (exChangeStart && exchangeBtn2 == 0) {
    if (t->exchangeChosed) {
      exchangeBtn1 = 0;
      t->exchangeChosed = false;
      listener_->ExchangeReleased(id, true);
      RestoreState(id);
    } else if (exchangeBtn1 == 0) {
      exchangeBtn1 = id;
      t->exchangeChosed = true;
      t->isActive = true;
      listener_->ExchangePicked(id);
    } else {
      exchangeBtn2 = id;
      t->isActive = true;
      listener_->ExchangePicked(id);
      ExChange();
    }
  }
  AfterChange();
}

// Only the pictures travel here. The grid keeps both tiles in their old cells until SwapArrive
// leads to ExChangeEnd.
void BoardPlay::ExChange() {
  Cell a, b;
  if (!TileOf(exchangeBtn1, &a) || !TileOf(exchangeBtn2, &b)) return;
  swapRunning_ = true;
  listener_->TileMove(exchangeBtn1, b, static_cast<double>(kSwapMs) / 1000.0, Motion::Swap);
  listener_->TileMove(exchangeBtn2, a, static_cast<double>(kSwapMs) / 1000.0, Motion::Swap);
  Schedule(kSwapMs, {.kind = Kind::SwapArrive});
}

void BoardPlay::RestoreState(int id) {
  if (Tile* t = TileOf(id)) t->isActive = false;
  listener_->ExchangeReleased(id, false);
}

// Closes the exchange tool, whether the swap has arrived or the player cancels. With two tiles it
// charges and swaps, with one it releases that tile for free, and with none it only resets the
// tool.
void BoardPlay::ExChangeEnd() {
  // A cancel while the tiles are on their way would charge a swap that has not happened yet;
  // the swap closes the tool itself when it arrives.
  if (swapRunning_) return;
  Cell a, b;
  if (exchangeBtn1 && exchangeBtn2 && TileOf(exchangeBtn1, &a) && TileOf(exchangeBtn2, &b)) {
    listener_->Charge(-kExchangePrice);
    // Comes before RestoreState, whose listener call places each picture at the cell the grid
    // reports for its id.
    std::swap(grid.at(a.row, a.column), grid.at(b.row, b.column));
    RestoreState(exchangeBtn1);
    RestoreState(exchangeBtn2);
    tileTapsOn = false;
    listener_->ToolTaps(false);
    canShootAndShowLine = false;
    // Counts as a tile step, so shots wait until both tiles have been tested for merges. The ids
    // are copied into the step before they are cleared below.
    Schedule(kSwapCheckMs, {.kind = Kind::RestartCheckAround, .id = exchangeBtn1, .id2 = exchangeBtn2});
  } else if (exchangeBtn1) {
    RestoreState(exchangeBtn1);
  }
  for (Tile& t : grid.cells) t.exchangeChosed = false;
  tileTapsOn = false;
  listener_->ToolTaps(false);
  exchangeBtn1 = exchangeBtn2 = 0;
  listener_->ExchangeEnded();
  exChangeStart = false;
  AfterChange();
}

}  // namespace shootmerge
