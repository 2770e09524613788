#include "games/numberriddle/ButtonsMother.h"

#include "core/GameVibration.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "games/numberriddle/NumberBtn.h"
#include "games/numberriddle/RiddleSave.h"
#include "games/numberriddle/NumberRiddle.h"
#include "engine/Localization.h"

namespace {
constexpr double kScrambleStartSeconds = 0.2;
constexpr double kScrambleMoveSeconds = 0.3;

std::string Localized(std::string_view key) { return engine::Localization::Table("Localization").Get(key); }

bool HardLadder() { return NumberRiddle::CurrentNumRidMapMode == NumberRiddle::NumberRiddleMapMode::HardMode; }
}  // namespace

ButtonsMother::~ButtonsMother() {
  if (open_ == this) open_ = nullptr;
}

std::optional<int> ButtonsMother::SizeFromName(std::string_view name) {
  if (name.size() != 3 || name[1] != '_' || name[0] != name[2]) return std::nullopt;
  const int n = name[0] - '0';
  if (!riddle::ValidSize(n)) return std::nullopt;
  return n;
}

NumberBtn* ButtonsMother::Tile(int number) const {
  if (number < 1 || number > static_cast<int>(tiles_.size())) return nullptr;
  return tiles_[static_cast<size_t>(number - 1)];
}

void ButtonsMother::Awake() {
  if (auto n = SizeFromName(node()->name)) numberRiddleSize = *n;
  tiles_.assign(static_cast<size_t>(numberRiddleSize * numberRiddleSize - 1), nullptr);
  for (const auto& child : node()->children())
    if (auto* tile = child->GetComponent<NumberBtn>()) {
      const int t = std::atoi(child->name.c_str());
      if (t >= 1 && t <= static_cast<int>(tiles_.size())) tiles_[static_cast<size_t>(t - 1)] = tile;
    }
  board_ = riddle::Solved(numberRiddleSize);
}

void ButtonsMother::OnEnable() {
  open_ = this;
  NumberRiddle* hub = NumberRiddle::live;
  if (hub) {
    currentSetp = hub->setpsTakenText;
    bestSetp = hub->bestStepText;
  }
  isBtnAllInInitialPos = false;
  stepsNow = 0;
  move_.reset();
  randomMoveStepNum = riddle::RandomMoveStepNum(numberRiddleSize, *random);
  if (SizeFromName(node()->name)) {
    const int level = RiddleSave::Level(numberRiddleSize, HardLadder());
    if (nowLevelText) nowLevelText->text = Localized("Game.Level") + " " + std::to_string(level);
  }
  stepWord_ = Localized("Game.Step");
  if (nowStepText) nowStepText->text = stepWord_ + " 0";
  // Every opening starts from the start table the hub laid out; a damaged one is refused
  // and the solved order used, so the board can always be solved.
  if (auto start = riddle::FromStartTable(numberRiddleSize, NumberRiddle::buttonsNowPosition)) {
    board_ = *start;
  } else {
    engine::Log::Warning("Riddle start table refused; the board starts solved");
    board_ = riddle::Solved(numberRiddleSize);
  }
  for (NumberBtn* tile : tiles_)
    if (tile) {
      if (tile->node()->activeSelf())
        tile->dataInitial();
      else
        tile->node()->SetActive(true);
    }
  refreshPlace();
  StartCoroutine(BuJu());
}

void ButtonsMother::OnDisable() {
  if (open_ == this) open_ = nullptr;
  for (NumberBtn* tile : myButtons)
    if (tile) tile->node()->SetActive(false);
}

void ButtonsMother::myBtnClicked() {
  ++stepsNow;
  ShowSteps();
  if (bestSetp) bestSetp->text = std::to_string(randomMoveStepNum);
  if (currentSetp) currentSetp->text = std::to_string(stepsNow);
}

void ButtonsMother::ShowSteps() {
  if (nowStepText) nowStepText->text = stepWord_ + " " + std::to_string(stepsNow);
}

void ButtonsMother::refreshPlace() {
  const int cells = numberRiddleSize * numberRiddleSize;
  myButtons.assign(static_cast<size_t>(cells), nullptr);
  for (NumberBtn* tile : tiles_)
    if (tile && board_.Contains(tile->cell()))
      myButtons[static_cast<size_t>(riddle::CellNumber(tile->cell(), numberRiddleSize) - 1)] = tile;
  if (emptyButton) {
    if (auto g = riddle::GeometryFor(numberRiddleSize)) {
      const riddle::Point at = riddle::TilePosition(*g, board_.empty);
      emptyButton->localPosition.x = at.x;
      emptyButton->localPosition.y = at.y;
    }
  }
  // The tiles' art stays inside their cells, so their drawing order among each other shows
  // nothing; keeping it fixed lets a slide repaint only the strip it crosses.
  world().MarkDirty();
}

engine::Routine ButtonsMother::BuJu() {
  co_await engine::Wait(kScrambleStartSeconds);
  btnMoveSpeed = riddle::kScrambleSpeed;
  riddle::Orientation o = riddle::FirstOrientation(*random);
  for (int left = randomMoveStepNum; left > 0; --left) {
    const int k = riddle::DrawScrambleLine(numberRiddleSize, *random);
    co_await engine::Wait(kScrambleMoveSeconds);
    const riddle::Cell press = riddle::ScrambleCell(board_, o, k);
    if (press.row >= 1 && press.row <= numberRiddleSize && press.column >= 1 && press.column <= numberRiddleSize)
      if (NumberBtn* tile = myButtons[static_cast<size_t>(riddle::CellNumber(press, numberRiddleSize) - 1)])
        tile->thisBtnClickedAction();
    o = riddle::Other(o);
  }
  co_await engine::Wait(kScrambleMoveSeconds);
  btnMoveSpeed = riddle::kPlaySpeed;
  isBtnAllInInitialPos = true;
}

bool ButtonsMother::StartMove(NumberBtn& pressed) {
  auto m = riddle::PlanPress(board_, pressed.cell());
  if (!m) return false;
  move_ = m;
  NumberRiddle::MovingBtnNum = m->count;
  NumberBtn::moveUp = m->dir == riddle::Dir::Up;
  NumberBtn::moveDown = m->dir == riddle::Dir::Down;
  NumberBtn::moveLeft = m->dir == riddle::Dir::Left;
  NumberBtn::moveRight = m->dir == riddle::Dir::Right;
  NumberBtn::clickedBtnRow = pressed.nowRow;
  NumberBtn::clickedBtnCol = pressed.nowColumn;
  for (NumberBtn* tile : tiles_)
    if (tile && tile->isActiveAndEnabled()) tile->startMove();
  GameVibrate();
  return true;
}

void ButtonsMother::TileArrived(NumberBtn& tile) {
  --NumberRiddle::MovingBtnNum;
  if (NumberRiddle::MovingBtnNum != 0 || !move_) return;
  riddle::Apply(board_, *move_);
  move_.reset();
  for (NumberBtn* t : tiles_)
    if (t && t->isActiveAndEnabled()) t->SetCanMove();
  refreshPlace();
  if (tile.isPosOK() && tile.checkSuccess()) tile.gameSuccess();
}

void ButtonsMother::gameSuccess() { RiddleSave::RaiseLevel(numberRiddleSize, HardLadder()); }
