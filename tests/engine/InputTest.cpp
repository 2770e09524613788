#include <gtest/gtest.h>

#include <vector>

#include "engine/Presentation.h"
#include "engine/World.h"

using namespace engine;

namespace {
constexpr float kDt = 1.f / 60;

struct Dragger : Component, IDragHandler {
  int begins = 0, drags = 0, ends = 0;
  void OnBeginDrag(const PointerEventData&) override { ++begins; }
  void OnDrag(const PointerEventData&) override { ++drags; }
  void OnEndDrag(const PointerEventData&) override { ++ends; }
};

// Two buttons share one centre: front, 100 wide, is created later and lies above back, 400 wide.
// The click handlers keep a pointer to this object, so it must stay where it was built.
struct Fixture {
  World w;
  Node* back;
  Node* front;
  int backClicks = 0, frontClicks = 0;
  Fixture() {
    back = w.CreateNode("back");
    back->size = {400, 400};
    back->AddComponent<Image>();
    back->AddComponent<Button>()->onClick.Subscribe([this] { ++backClicks; });
    front = w.CreateNode("front");
    front->size = {100, 100};
    front->AddComponent<Image>();
    front->AddComponent<Button>()->onClick.Subscribe([this] { ++frontClicks; });
  }
  Vec2 Screen(Vec2 worldP) { return w.WorldToScreen(worldP); }
  void Tap(Vec2 worldP) {
    w.QueuePointer({RawPointer::Kind::Down, 0, Screen(worldP)});
    w.QueuePointer({RawPointer::Kind::Up, 0, Screen(worldP)});
    // Two steps are needed, because a press and a release queued together are handled on separate
    // frames.
    w.Step(kDt);
    w.Step(kDt);
  }
};

TEST(InputTest, TopmostTargetTakesTheClickAndGroupsCanBlockIt) {
  Fixture f;
  Vec2 centre = f.w.canvasSize() * 0.5f;
  f.Tap(centre);
  EXPECT_EQ(f.frontClicks, 1);
  EXPECT_EQ(f.backClicks, 0);
  // 150 to the side is outside front, which reaches 50 from the centre, but inside back, which
  // reaches 200.
  f.Tap(centre + Vec2{150, 0});
  EXPECT_EQ(f.backClicks, 1);
  // Front now lets the pointer through, so the same spot clicks back. A group that is not
  // interactable works differently: back is still the target below, but its click is dropped.
  f.front->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  f.Tap(centre);
  EXPECT_EQ(f.backClicks, 2);
  auto* g = f.back->AddComponent<CanvasGroup>();
  g->interactable = false;
  f.Tap(centre);
  EXPECT_EQ(f.backClicks, 2);
  f.front->SetActive(false);
  f.back->SetActive(false);
  f.Tap(centre);
  // The sum is the one click on front and the two on back from before; inactive nodes add none.
  EXPECT_EQ(f.backClicks + f.frontClicks, 3);
}

TEST(InputTest, ReleaseOutsideThePressedButtonIsNoClick) {
  Fixture f;
  Vec2 centre = f.w.canvasSize() * 0.5f;
  f.w.QueuePointer({RawPointer::Kind::Down, 0, f.Screen(centre)});
  f.w.Step(kDt);
  EXPECT_TRUE(f.front->GetComponent<Button>()->pressed());
  // The release is over back, yet back gets no click either, because the press did not begin
  // there.
  f.w.QueuePointer({RawPointer::Kind::Up, 0, f.Screen(centre + Vec2{150, 0})});
  f.w.Step(kDt);
  EXPECT_EQ(f.frontClicks + f.backClicks, 0);
  EXPECT_FALSE(f.front->GetComponent<Button>()->pressed());
}

TEST(InputTest, DragBeyondTheThresholdReachesTheDragHandlerAndTheTouchListShowsPhases) {
  World w;
  Node* n = w.CreateNode("piece");
  n->size = {200, 200};
  n->AddComponent<Image>();
  auto* d = n->AddComponent<Dragger>();
  Vec2 p = w.WorldToScreen(w.canvasSize() * 0.5f);
  w.QueuePointer({RawPointer::Kind::Down, 0, p});
  w.Step(kDt);
  ASSERT_EQ(w.input().touchCount(), 1);
  EXPECT_EQ(w.input().GetTouch(0).phase, TouchPhase::Began);
  // Five pixels stay below the drag threshold: the touch counts as moved, but no drag begins. At
  // 40 pixels the drag begins and its first OnDrag comes in the same frame.
  w.QueuePointer({RawPointer::Kind::Move, 0, p + Vec2{5, 0}});
  w.Step(kDt);
  EXPECT_EQ(d->begins, 0);
  EXPECT_EQ(w.input().GetTouch(0).phase, TouchPhase::Moved);
  w.QueuePointer({RawPointer::Kind::Move, 0, p + Vec2{40, 0}});
  w.Step(kDt);
  EXPECT_EQ(d->begins, 1);
  EXPECT_EQ(d->drags, 1);
  w.Step(kDt);
  EXPECT_EQ(w.input().GetTouch(0).phase, TouchPhase::Stationary);
  w.QueuePointer({RawPointer::Kind::Up, 0, p + Vec2{40, 0}});
  w.Step(kDt);
  EXPECT_EQ(d->ends, 1);
  // An ended touch stays listed for this one frame, so that code polling the list can see it, and
  // is gone after the next step.
  EXPECT_EQ(w.input().GetTouch(0).phase, TouchPhase::Ended);
  w.Step(kDt);
  EXPECT_EQ(w.input().touchCount(), 0);
}

TEST(InputTest, PressAndReleaseQueuedTogetherAreSeenOnSeparateFrames) {
  World w;
  Vec2 p{10, 10};
  w.QueuePointer({RawPointer::Kind::Down, 0, p});
  w.QueuePointer({RawPointer::Kind::Up, 0, p});
  w.Step(kDt);
  EXPECT_TRUE(w.input().GetMouseButtonDown());
  EXPECT_FALSE(w.input().GetMouseButtonUp());
  w.Step(kDt);
  EXPECT_TRUE(w.input().GetMouseButtonUp());
}

TEST(InputTest, RaycastAllListsEveryTargetTopmostFirstAndRespectsMasks) {
  World w;
  Node* board = w.CreateNode("board");
  board->size = {300, 300};
  board->AddComponent<RectMask>();
  board->AddComponent<Image>();
  Node* cell = board->CreateChild("cell");
  cell->size = {50, 50};
  cell->AddComponent<Image>();
  Node* outside = board->CreateChild("outside");
  outside->size = {50, 50};
  // The board reaches 150 from its centre, so this child at 400 lies fully outside its mask and
  // cannot be hit, although it has an image of its own there.
  outside->localPosition = {400, 0, 0};
  outside->AddComponent<Image>();
  Vec2 c = w.canvasSize() * 0.5f;
  auto hits = w.RaycastAll(w.WorldToScreen(c));
  // The child comes before its parent, because children lie above the node that holds them.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], cell);
  EXPECT_EQ(hits[1], board);
  EXPECT_TRUE(w.RaycastAll(w.WorldToScreen(c + Vec2{400, 0})).empty());
}

// The one-pass hit test of many points answers as a single raycast at each: overlapping,
// turned, scaled and masked targets, points on edges, between targets and off the screen.
TEST(InputTest, TopmostHitsAnswersEachPointAsItsOwnRaycast) {
  World w;
  Node* board = w.CreateNode("board");
  board->size = {600, 600};
  board->AddComponent<RectMask>();
  board->AddComponent<Image>();
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) {
      Node* cell = board->CreateChild("cell");
      cell->size = {90, 90};
      cell->localPosition = {c * 110.f - 280, r * 110.f - 280, 0};  // the outer ones reach past the mask
      cell->AddComponent<Image>();
      if ((r + c) % 5 == 0) cell->rotation = 30;
      if ((r * c) % 4 == 1) cell->localScale = {1.4f, 0.6f, 1};
    }
  Node* over = w.CreateNode("over");
  over->size = {200, 80};
  over->rotation = -20;
  over->AddComponent<Image>();
  Node* wide = w.CreateNode("wide");
  wide->size = {2000, 40};
  wide->localPosition = {0, -700, 0};
  wide->AddComponent<Image>();
  const Vec2 mid = w.canvasSize() * 0.5f;
  std::vector<Vec2> points;
  for (float y = -760; y <= 760; y += 23.5f)
    for (float x = -760; x <= 760; x += 17.25f) points.push_back(w.WorldToScreen(mid + Vec2{x, y}));
  points.push_back(w.WorldToScreen(mid + Vec2{-325, -325}));  // a corner of a cell, exactly
  points.push_back({-50, -50});
  const std::vector<Node*> hits = w.TopmostHits(points);
  ASSERT_EQ(hits.size(), points.size());
  int onSomething = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const auto one = w.RaycastAll(points[i]);
    EXPECT_EQ(hits[i], one.empty() ? nullptr : one.front()) << points[i].x << "," << points[i].y;
    onSomething += hits[i] != nullptr;
  }
  EXPECT_GT(onSomething, 100);
  EXPECT_LT(onSomething, static_cast<int>(points.size()));
}

}  // namespace

namespace {
struct MouseExtras : Component, ISecondaryClickHandler, IScrollHandler {
  int rightClicks = 0;
  Vec2 scrolled{};
  void OnSecondaryClick(const PointerEventData&) override { ++rightClicks; }
  void OnScroll(const PointerEventData&, Vec2 delta) override { scrolled = scrolled + delta; }
};

TEST(InputTest, RightClicksAndTheWheelReachTheTopmostHandlerUnderThePointer) {
  World w;
  Node* board = w.CreateNode("board");
  board->size = {600, 600};
  board->AddComponent<Image>();
  auto* boardExtras = board->AddComponent<MouseExtras>();
  Node* cell = w.CreateNode("cell", board);
  cell->size = {100, 100};
  cell->AddComponent<Image>();
  auto* cellExtras = cell->AddComponent<MouseExtras>();
  Node* cover = w.CreateNode("cover");
  cover->size = {100, 100};
  cover->localPosition = {200, 0, 0};
  cover->AddComponent<Image>();
  const Vec2 centre = w.WorldToScreen(w.canvasSize() * 0.5f);

  w.QueueSecondaryClick(centre);
  w.QueueScroll(centre, {0, 80});
  w.Step(kDt);
  EXPECT_EQ(cellExtras->rightClicks, 1);
  EXPECT_EQ(boardExtras->rightClicks, 0);
  EXPECT_FLOAT_EQ(cellExtras->scrolled.y, 80) << "the cell handles the wheel too";

  cellExtras->SetEnabled(false);
  w.QueueScroll(centre, {0, -80});
  w.Step(kDt);
  EXPECT_FLOAT_EQ(boardExtras->scrolled.y, -80) << "a cell without a handler passes the wheel to its board";

  // Something drawn over the board takes the pointer, so nothing under it hears.
  w.QueueSecondaryClick(w.WorldToScreen(w.canvasSize() * 0.5f + Vec2{200, 0}));
  w.Step(kDt);
  EXPECT_EQ(boardExtras->rightClicks, 0);
}
}  // namespace
