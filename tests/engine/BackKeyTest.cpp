// The back key goes to the topmost open layer, once; a hidden button takes it without acting.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/BackKey.h"
#include "engine/Presentation.h"
#include "engine/World.h"

namespace {

// The world owns the node and the button; this only points at them and counts the clicks.
struct Target {
  engine::Node* node;
  engine::Button* button;
  int clicks = 0;
};

TEST(BackKey, TheHighestLayerThenTheLatestOpenedTakesThePress) {
  engine::World w;
  auto make = [&](const char* name, int layer) {
    auto* t = new Target{w.CreateNode(name), nullptr};
    t->button = t->node->AddComponent<engine::Button>();
    // The handler keeps the plain pointer t. It stays valid because the Target is on the heap and
    // does not move when its unique_ptr does.
    t->button->onClick.Subscribe([t] { ++t->clicks; });
    engine::BackKey::On(t->node, t->button, layer);
    return std::unique_ptr<Target>(t);
  };
  auto screen = make("screen", engine::BackKey::kScreen);
  // Both panels share one layer, so their order decides: panelB is registered later and lies on
  // top at first.
  auto panelA = make("panelA", engine::BackKey::kPanel);
  auto panelB = make("panelB", engine::BackKey::kPanel);
  w.Step(1 / 60.f);
  struct Step {
    std::function<void()> change;
    const Target* expected;
  } steps[] = {
      {[] {}, panelB.get()},                                    // equal layers: the later one
      {[&] { panelB->node->SetActive(false); }, panelA.get()},  // closed: the one below
      {[&] { panelA->node->SetActive(false); }, screen.get()},
      {[&] { panelB->node->SetActive(true); }, panelB.get()},   // reopened: on top again
  };
  // The steps build on each other, each starting from what the one before left open. Clicks are
  // compared as differences because the counters run on through all steps.
  for (auto& s : steps) {
    s.change();
    int before[] = {screen->clicks, panelA->clicks, panelB->clicks};
    w.QueueBack();
    w.Step(1 / 60.f);
    EXPECT_FALSE(w.input().backPressed());  // taken: nobody else acts on it
    int after[] = {screen->clicks, panelA->clicks, panelB->clicks};
    const Target* all[] = {screen.get(), panelA.get(), panelB.get()};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i] - before[i], all[i] == s.expected ? 1 : 0) << all[i]->node->name;
  }
}

TEST(BackKey, AHiddenButtonSwallowsThePressAndNoKeyLeavesItToTheScreen) {
  engine::World w;
  engine::Node* ad = w.CreateNode("ad");
  engine::Node* close = ad->CreateChild("close");
  auto* button = close->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.Subscribe([&] { ++clicks; });
  // The key belongs to the ad node, not to the button. Hiding only the close button leaves the
  // layer open, so the press is taken without a click; hiding the ad itself closes the layer and
  // leaves the press to others.
  engine::BackKey::On(ad, button, engine::BackKey::kFullScreen);
  close->SetActive(false);
  w.Step(1 / 60.f);
  w.QueueBack();
  w.Step(1 / 60.f);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(w.input().backPressed());
  close->SetActive(true);
  w.QueueBack();
  w.Step(1 / 60.f);
  EXPECT_EQ(clicks, 1);
  ad->SetActive(false);
  w.QueueBack();
  w.Step(1 / 60.f);
  EXPECT_TRUE(w.input().backPressed());  // no back key open: the screen's own rule applies
}

}  // namespace
