/*
 * Pins down what happens when components change the node tree while the World is walking it.
 * Walkers log their tag from Update, so Frame::Step returns the order of one frame's walk, and an
 * action planted in a walker changes the tree from inside it. Additions wait for the next walk, a
 * destroyed node still finishes the current one, and a node switched off drops out at once. The
 * second test covers activation, where a child created in OnEnable must be enabled once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"

using namespace engine;

namespace {

// Records its Update in a shared log and may run one action from it.
class Walker : public Component {
 public:
  Walker(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    log_.push_back(tag_);
    // The action is moved into a local before the call, so it runs from its own storage whatever
    // it does to this walker, and is not kept for the next frame.
    if (auto fn = std::move(onUpdate)) fn();
  }

 private:
  std::vector<std::string>& log_;
  std::string tag_;
};

struct Frame {
  World w;
  std::vector<std::string> log;
  Node* Add(const std::string& name, Node* parent = nullptr) {
    Node* n = w.CreateNode(name, parent);
    n->AddComponent<Walker>(log, name);
    return n;
  }
  Walker* Of(Node* n) { return n->GetComponent<Walker>(); }
  std::vector<std::string> Step() {
    // Clearing first limits the result to this frame, and returning a copy keeps it unchanged by
    // later steps.
    log.clear();
    w.Step(1.f / 60);
    return log;
  }
};

using Log = std::vector<std::string>;

TEST(WalkRule, ChangesMadeDuringTheFrameWalkTakeEffectInTheNextWalk) {
  // The change runs while b and c are still to be visited. sameFrame is the order of that very
  // walk and nextFrame that of the one after it.
  struct Case {
    const char* what;
    std::function<void(Frame&, Node* a, Node* b, Node* c)> change;  // done from a's Update
    Log sameFrame, nextFrame;
  };
  const Case cases[] = {
      {"a node added", [](Frame& f, Node*, Node*, Node*) { f.Add("d"); }, {"a", "b", "c"}, {"a", "b", "c", "d"}},
      {"a component added to a later node",
       [](Frame& f, Node*, Node* b, Node*) { b->AddComponent<Walker>(f.log, "b2"); }, {"a", "b", "c"},
       {"a", "b", "c", "b2"}},
      {"a later node destroyed", [](Frame&, Node*, Node*, Node* c) { c->Destroy(); }, {"a", "b", "c"}, {"a", "b"}},
      {"itself destroyed", [](Frame&, Node* a, Node*, Node*) { a->Destroy(); }, {"a", "b", "c"}, {"b", "c"}},
      {"children reordered", [](Frame&, Node*, Node*, Node* c) { c->SetAsFirstSibling(); }, {"a", "b", "c"},
       {"a", "b", "c"}},  // Update follows creation order, not drawing order
      {"a later node switched off", [](Frame&, Node*, Node* b, Node*) { b->SetActive(false); }, {"a", "c"},
       {"a", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frame f;
    Node* a = f.Add("a");
    Node* b = f.Add("b");
    Node* cn = f.Add("c");
    f.Step();  // everyone has started
    // Node pointers are copied, while f and c are held by reference; both outlive the two steps
    // below.
    f.Of(a)->onUpdate = [&f, a, b, cn, &c] { c.change(f, a, b, cn); };
    EXPECT_EQ(f.Step(), c.sameFrame);
    EXPECT_EQ(f.Step(), c.nextFrame);
  }
}

TEST(WalkRule, ANodeAddedDuringActivationIsNotVisitedTwice) {
  // A component that adds a child in OnEnable: the child is activated once, by its creation.
  struct Spawner : Component {
    // Parent and child share this counter, so it adds up the enables of both.
    int* enables;
    explicit Spawner(int* e) : enables(e) {}
    void OnEnable() override {
      ++*enables;
      // Only the first enable spawns. Without the test, each child would create another one from
      // its own OnEnable, without end.
      if (*enables == 1) node()->world().CreateNode("child", node())->AddComponent<Spawner>(enables);
    }
  };
  World w;
  int enables = 0;
  Node* parent = w.CreateNode("parent");
  // Switched off first, so that the child is created in the middle of the activation that
  // SetActive(true) starts.
  parent->SetActive(false);
  parent->AddComponent<Spawner>(&enables);
  parent->SetActive(true);
  // Had that activation also visited the new child, the count would be 3.
  EXPECT_EQ(enables, 2);  // the parent's, then the child's once
  parent->SetActive(false);
  parent->SetActive(true);
  // Both nodes are enabled once more, 2 + 2 = 4, and the counter is past 1, so no further child
  // appears.
  EXPECT_EQ(enables, 4);
}

}  // namespace
