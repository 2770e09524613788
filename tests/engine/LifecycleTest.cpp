/*
 * Checks when component callbacks fire, when nodes die, how scenes replace each other and how node
 * positions combine, by stepping a World by hand at 1/60 s. Probes write tagged callback names
 * into the vector behind gLog, and tests compare that log after a step or straight after a call.
 * The fixture must have set gLog before a Probe's callbacks run, so NodeTest, which has no
 * fixture, works without probes.
 */
#include <gtest/gtest.h>

#include "engine/Presentation.h"
#include "engine/World.h"

using namespace engine;

namespace {

std::vector<std::string>* gLog = nullptr;

class Probe : public Component {
 public:
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}
  // Update only counts and stays out of the log, so per-frame calls cannot hide the last one-off
  // callback from log.back().
  int updates = 0;

 protected:
  void Awake() override { gLog->push_back(tag_ + ".Awake"); }
  void OnEnable() override { gLog->push_back(tag_ + ".OnEnable"); }
  void OnDisable() override { gLog->push_back(tag_ + ".OnDisable"); }
  void Start() override { gLog->push_back(tag_ + ".Start"); }
  void Update() override { ++updates; }
  void OnDestroy() override { gLog->push_back(tag_ + ".OnDestroy"); }

 private:
  std::string tag_;
};

// GoogleTest builds a new fixture object per test, so the log starts empty. Each World is local to
// its test body and dies before TearDown clears the pointer, so any callback fired by its teardown
// still has a vector to write to.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  std::vector<std::string> log;
};

TEST_F(LifecycleTest, SceneBuildAwakensInCreationOrderAfterTheBuilderFinishes) {
  World w;
  std::string fieldSeenInAwake;
  // Copies field out during Awake. The builder sets field only after AddComponent has returned, so
  // an Awake run inside AddComponent would copy an empty string.
  struct Reader : Component {
    std::string field;
    std::string* seen;
    explicit Reader(std::string* s) : seen(s) {}
    void Awake() override { *seen = field; }
  };
  Scenes::Register("LifecycleA", [&](World& world) {
    Node* a = world.CreateNode("a");
    a->AddComponent<Probe>("a");
    Node* b = a->CreateChild("b");
    b->AddComponent<Probe>("b");
    auto* r = b->AddComponent<Reader>(&fieldSeenInAwake);
    r->field = "set by the builder";
  });
  w.LoadScene("LifecycleA");
  w.Step(1.f / 60);
  // The whole log is compared, so a Start that came in this first step would fail the test.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  EXPECT_EQ(fieldSeenInAwake, "set by the builder");
  // This step runs Start and a first Update: b.Start is the last entry because Update logs
  // nothing, and a's counter reads 1.
  w.Step(1.f / 60);
  EXPECT_EQ(log.back(), "b.Start");
  EXPECT_EQ(w.FindPath("a")->GetComponent<Probe>()->updates, 1);
}

TEST_F(LifecycleTest, InactiveNodeAwakensWhenFirstActivatedAndStopsUpdating) {
  World w;
  Node* n = w.CreateNode("n");
  // Switched off before the component is added, so even a full step leaves the probe without
  // Awake.
  n->SetActive(false);
  auto* p = n->AddComponent<Probe>("p");
  w.Step(1.f / 60);
  EXPECT_TRUE(log.empty());
  // Awake and OnEnable run before SetActive returns: the log is compared with no step in between.
  n->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  w.Step(1.f / 60);
  EXPECT_EQ(p->updates, 1);
  n->SetActive(false);
  EXPECT_EQ(log.back(), "p.OnDisable");
  w.Step(1.f / 60);
  EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenButNotAlreadyInactiveOnes) {
  World w;
  Node* top = w.CreateNode("top");
  top->CreateChild("on")->AddComponent<Probe>("on");
  Node* off = top->CreateChild("off");
  off->AddComponent<Probe>("off");
  off->SetActive(false);
  // Drops the set-up entries, off's own OnDisable among them, so that what remains was caused by
  // top alone.
  log.clear();
  top->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"on.OnDisable"}));
  // FindPath passes over inactive nodes unless its second argument is false. Here "on" is inactive
  // only through its parent.
  EXPECT_FALSE(w.FindPath("top/on"));
  EXPECT_TRUE(w.FindPath("top/on", false));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  World w;
  Node* n = w.CreateNode("n");
  n->AddComponent<Probe>("p");
  NodeRef ref(n);
  // Destroys its victim and looks it up again within the same Update. The second Get must still
  // find the node, which shows that Destroy leaves it in place until later in the frame.
  struct Killer : Component {
    NodeRef victim;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      if (Node* v = victim.Get()) {
        v->Destroy();
        sawAliveAfterDestroy = victim.Get() != nullptr;
      }
    }
  };
  auto* k = w.CreateNode("k")->AddComponent<Killer>();
  k->victim = ref;
  w.Step(1.f / 60);
  EXPECT_TRUE(k->sawAliveAfterDestroy);
  EXPECT_FALSE(ref);
  EXPECT_EQ(log.back(), "p.OnDestroy");
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
  World w;
  NodeRef ref(w.CreateNode("n"));
  ref->Destroy(0.5f);
  // 0.5 s is 30 frames of 1/60 s: the node must outlive 29 of them (about 0.483 s) and be gone
  // after the thirtieth.
  for (int i = 0; i < 29; ++i) w.Step(1.f / 60);
  EXPECT_TRUE(ref);
  w.Step(1.f / 60);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyLongLivedNodes) {
  World w;
  // Register takes no World, so scene names are shared between tests and each test picks its own.
  Scenes::Register("LifeKeep1", [](World& world) {
    world.CreateNode("keeper")->DontDestroyOnLoad();
    world.CreateNode("scenery");
  });
  Scenes::Register("LifeKeep2", [](World& world) { world.CreateNode("other"); });
  w.LoadScene("LifeKeep1");
  w.Step(1.f / 60);
  w.LoadScene("LifeKeep2");
  w.Step(1.f / 60);
  EXPECT_EQ(w.sceneName(), "LifeKeep2");
  EXPECT_TRUE(w.FindPath("keeper"));
  EXPECT_TRUE(w.FindPath("other"));
  // Passing false includes inactive nodes, so this proves that scenery is gone and not merely
  // hidden.
  EXPECT_FALSE(w.FindPath("scenery", false));
}

TEST_F(LifecycleTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  World w;
  Scenes::Register("LifeAsync", [](World& world) { world.CreateNode("arrived"); });
  auto op = w.LoadSceneAsync("LifeAsync");
  // With activation held back, five steps leave progress at 0.9 and the scene unbuilt. Once the
  // flag is set, a single step both builds it and marks op done.
  op->allowSceneActivation = false;
  for (int i = 0; i < 5; ++i) w.Step(1.f / 60);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_FALSE(w.FindPath("arrived"));
  op->allowSceneActivation = true;
  w.Step(1.f / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(w.FindPath("arrived"));
}

TEST(NodeTest, PathsTransformsAndSiblingOrder) {
  World w;  // canvas 1080 x 1920, top-level nodes centred
  Node* a = w.CreateNode("a");
  a->size = {200, 200};
  Node* b = a->CreateChild("b");
  b->localPosition = {50, 20, 0};
  a->localPosition = {10, 0, 0};
  // x is half the canvas width, 540, plus a's 10 and b's 50, making 600; y is 960 + 20 = 980.
  EXPECT_FLOAT_EQ(b->WorldPosition().x, 540 + 10 + 50);
  EXPECT_FLOAT_EQ(b->WorldPosition().y, 960 + 20);
  a->localScale = {2, 2, 1};
  // The parent's scale stretches the child's offset but not the parent's own position: 550 + 2 *
  // 50 = 650.
  EXPECT_FLOAT_EQ(b->WorldPosition().x, 550 + 100);
  // The setter has to undo a's offset and scale, giving b a local x of (700 - 550) / 2 = 75. The
  // tolerance allows for rounding on the way there and back.
  b->SetWorldPosition({700, 1000});
  EXPECT_NEAR(b->WorldPosition().x, 700, 1e-3);
  EXPECT_NEAR(b->WorldPosition().y, 1000, 1e-3);

  Node* c = a->CreateChild("c");
  EXPECT_EQ(c->GetSiblingIndex(), 1);
  c->SetAsFirstSibling();
  EXPECT_EQ(a->GetChild(0), c);
  EXPECT_EQ(w.FindPath("a/b"), b);
  // A bare name also matches below the top level, but a path whose first part is wrong finds
  // nothing, although b exists.
  EXPECT_EQ(w.FindPath("b"), b);
  EXPECT_EQ(w.FindPath("x/b"), nullptr);
  c->SetParent(b, true);
  EXPECT_EQ(w.FindPath("a/b/c"), c);
  b->SetParent(c);  // refused: would make a cycle
  EXPECT_EQ(b->parent(), a);
}

}  // namespace
