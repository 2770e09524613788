/*
 * Runs the rate action: the first time it shows a star sheet inside the app, and after that it
 * opens the review page. Run starts InAppReviewRoutine, which first requests and then launches the
 * review through the bound IReviewFlow, waiting frame by frame for each callback. The default flow
 * builds a RatingSheet, whose done callback ends the second wait. A flow must call back even when
 * it cannot show anything, or the routine keeps waiting.
 */
#include "services/ReviewGame.h"

#include "art/SpriteNames.h"
#include "engine/BackKey.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "services/GameConfig.h"
#include "services/KV_SocialServices.h"
#include "services/MyDebug.h"
#include "core/DialogKit.h"
#include "ui/Kit.h"
#include "ui/MyAniUtility.h"
#include "ui/MySoundUtility.h"

namespace {
using engine::Vec2;
using engine::Vec3;

std::shared_ptr<IReviewFlow>& BoundFlow() {
  static std::shared_ptr<IReviewFlow> flow;
  return flow;
}

using engine::Localization;

// Runs `done` once, whether the sheet was answered or went away.
class RatingSheet : public engine::Component {
 public:
  std::function<void()> done;
  void Finish(int stars) {
    if (!done) return;
    InGameReviewFlow::lastRating = stars;
    // Moved out and cleared first, so a further tap during the hide or the later OnDestroy finds
    // nothing to run. The explicit null is needed because a moved-from std::function has no
    // guaranteed state.
    auto fn = std::move(done);
    done = nullptr;
    engine::NodeRef self = node();
    KV_Utility::MyAniUtility::HideObj(node()->Find("panel"), [self] {
      if (auto* n = self.Get()) n->Destroy();
    });
    fn();
  }

 protected:
  // Covers a sheet destroyed without an answer: the waiting routine still goes on, and lastRating
  // stays as it was.
  void OnDestroy() override {
    if (done) {
      auto fn = std::move(done);
      done = nullptr;
      fn();
    }
  }
};

void BuildSheet(engine::World& w, std::function<void()> done) {
  // Capturing done by reference relies on Instantiate building the sheet before it returns, as the
  // Find("panel") below also does. The builder moves done away, so it can serve one sheet only.
  engine::Prefab prefab{"RatingSheet", [&done](engine::Node& root) {
                          engine::World& world = root.world();
                          root.size = world.canvasSize();
                          root.sortingOrder = 950;
                          auto* sheet = root.AddComponent<RatingSheet>();
                          sheet->done = std::move(done);
                          kit::Image(&root, "bg", {.size = world.canvasSize() * 1.2f},
                                     {.sprite = art::sprite::kDimMask, .touchable = true});
                          engine::Node* panel = kit::DialogPanel(
                              &root, "panel", {.size = {900, 560}},
                              {.ribbon = true, .title = Localization::Text("Rate.Title"), .touchable = true});
                          // The click handlers look the sheet up through this reference, so a
                          // click after its destruction does nothing.
                          engine::NodeRef sheetNode = &root;
                          // Star 1 sits at (1 - 3) * 150 = -300, star 3 at 0 and star 5 at 300,
                          // which leaves 20 units between stars 130 wide.
                          for (int i = 1; i <= 5; ++i) {
                            const std::string name = "star" + std::to_string(i);
                            auto* star = kit::Button(panel, name.c_str(),
                                                     {.pos = {static_cast<float>((i - 3) * 150), 20}, .size = {130, 130}},
                                                     {.sprite = art::sprite::kStar});
                            star->onClick.Subscribe([sheetNode, i] {
                              KV_Utility::MySoundUtility::PlayBtnSound();
                              if (auto* n = sheetNode.Get())
                                if (auto* s = n->GetComponent<RatingSheet>()) s->Finish(i);
                            });
                          }
                          auto* notNow = kit::Button(
                              panel, "notNowBtn", {.pos = {0, -190}, .size = {300, 110}},
                              {.sprite = art::sprite::kBtnGrey,
                               .caption = Localization::Text("Rate.NotNow"),
                               .captionStyle = {.size = 44, .color = kit::CaptionColor(art::sprite::kBtnGrey, engine::Color::White())},
                               .captionSize = {280, 90},
                               .lift = 0});
                          notNow->onClick.Subscribe([sheetNode] {
                            KV_Utility::MySoundUtility::PlayBtnSound();
                            if (auto* n = sheetNode.Get())
                              if (auto* s = n->GetComponent<RatingSheet>()) s->Finish(0);
                          });
                          engine::BackKey::On(&root, notNow, engine::BackKey::kService);
                        }};
  engine::Node* root = w.Instantiate(prefab);
  // Kept across a change of screen so the flow always completes.
  root->DontDestroyOnLoad();
  KV_Utility::MyAniUtility::ShowObj(root->Find("panel"));
}
}  // namespace

// Stays -1 until a sheet is answered, then holds 0 for not now or 1 to 5 for the stars.
int InGameReviewFlow::lastRating = -1;

void InGameReviewFlow::RequestReviewFlow(std::function<void(const RequestResult&)> done) {
  auto* w = engine::World::Current();
  if (!w) {
    done({false, "no world", 0});
    return;
  }
  w->Post([done = std::move(done)] { done({true, "", 1}); });
}

void InGameReviewFlow::LaunchReviewFlow(int, std::function<void()> done) {
  auto* w = engine::World::Current();
  // With no world there is nowhere to build the sheet, so done runs at once to release the waiting
  // routine.
  if (!w) {
    done();
    return;
  }
  BuildSheet(*w, std::move(done));
}

IReviewFlow& ReviewGame::Flow() {
  auto& flow = BoundFlow();
  if (!flow) flow = std::make_shared<InGameReviewFlow>();
  return *flow;
}

// Passing null makes the next Flow() call create the default again. A routine already under way
// keeps its own pointer to the old flow.
void ReviewGame::SetFlow(std::shared_ptr<IReviewFlow> flow) { BoundFlow() = std::move(flow); }

bool ReviewGame::OpenUrl(const std::string& url) {
  auto* w = engine::World::Current();
  if (url.empty() || !w || !w->platform.device) return false;
  w->platform.device->OpenURL(url);
  return true;
}

void ReviewGame::Run(engine::Component* host) {
  if (engine::PlayerPrefs::HasKey(KV_SocialServices::ReviewShow)) {
    OpenUrl(GameConfig::ReviewUrl());
    return;
  }
  // Only a flow that really started counts as shown; otherwise the next tap tries again.
  if (!host || host->StartCoroutine(InAppReviewRoutine()) == 0) return;
  engine::PlayerPrefs::SetInt(KV_SocialServices::ReviewShow, 1);
}

engine::Routine ReviewGame::InAppReviewRoutine() {
  struct State {
    bool requested = false;
    bool launched = false;
    IReviewFlow::RequestResult result;
  };
  // Called for its side effect: it creates the default flow if none is bound, so the pointer
  // copied next is not null.
  Flow();
  std::shared_ptr<IReviewFlow> flow = BoundFlow();  // kept alive for the whole routine
  // Shared with the callbacks because they can outlive this routine: the sheet survives a change
  // of screen, while the host and its coroutine may not.
  auto state = std::make_shared<State>();
  flow->RequestReviewFlow([state](const IReviewFlow::RequestResult& r) {
    state->result = r;
    state->requested = true;
  });
  // Polled rather than co_await Until(lambda): g++ 12 mis-destroys a capturing temporary
  // inside a co_await expression when the frame is destroyed mid-wait.
  while (!state->requested) co_await engine::NextFrame();
  if (!state->result.ok) {
    KV_Utility::MyDebug::LogError("(Review)=>RequestReviewFlow failed: " + state->result.error);
    co_return;
  }
  flow->LaunchReviewFlow(state->result.reviewInfo, [state] { state->launched = true; });
  while (!state->launched) co_await engine::NextFrame();
}
