/*
 * Tests two pools that hand out objects made from prefabs and take them back for reuse. Both are
 * used through static calls that reach one live pool component, so a test creates that component
 * and steps a frame before it relies on pooling. A returned object is filed under its node name,
 * which is why renaming one changes where it goes. Destruction is checked through node references
 * after a step, since a raw pointer can't tell whether its node is gone.
 */
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "engine/Presentation.h"
#include "ui/MyPool.h"
#include "ui/MyPoolUtility.h"

namespace {

using engine::Node;
using engine::NodeRef;
using engine::Prefab;
using engine::Vec2;
using KV_Utility::MyPoolUtility;
using kit_test::RunFor;

// The name becomes both the spawned node's name and the key of its idle list; the image shows that
// the builder ran.
Prefab MakePrefab(const char* name) {
  return {name, [](Node& n) { n.AddComponent<engine::Image>(); }};
}

class MyPoolUtilityTest : public ::testing::Test {
 protected:
  engine::World w;
  Node* poolNode = nullptr;
  MyPoolUtility* pool = nullptr;
  Prefab coin = MakePrefab("Coin");
  Prefab gem = MakePrefab("Gem");

  void SetUp() override {
    poolNode = w.CreateNode("MyPoolUtility");
    pool = poolNode->AddComponent<MyPoolUtility>();
    w.Step(kit_test::kDt);
  }
};

TEST_F(MyPoolUtilityTest, FirstSpawnMakesAnObjectAndAListAndTheNextSpawnReusesIt) {
  Node* obj = MyPoolUtility::Spawn(coin, {10, 20, 0});
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->name, "Coin");
  EXPECT_NE(obj->GetComponent<engine::Image>(), nullptr);
  EXPECT_EQ(obj->WorldPosition(), (Vec2{10, 20}));
  // The first spawn creates the list even though nothing is idle yet. Having a list is what later
  // lets a returned object be kept instead of destroyed.
  ASSERT_TRUE(pool->objectsInPoolDic.contains("Coin"));
  EXPECT_TRUE(pool->objectsInPoolDic.at("Coin").empty());

  MyPoolUtility::Despawn(obj);
  EXPECT_EQ(pool->IdleCount("Coin"), 1u);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(obj->parent(), poolNode);

  Node* screen = w.CreateNode("screen");
  Node* again = MyPoolUtility::Spawn(coin, {30, 40, 0}, 0, screen);
  EXPECT_EQ(again, obj);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->parent(), screen);
  EXPECT_EQ(again->WorldPosition(), (Vec2{30, 40}));
  EXPECT_EQ(pool->IdleCount("Coin"), 0u);
}

TEST_F(MyPoolUtilityTest, RenamedObjectGoesToTheListOfItsNewNameOrIsDestroyed) {
  struct Case {
    const char* newName;
    bool pooled;
  };
  MyPoolUtility::Despawn(MyPoolUtility::Spawn(gem));  // gives "Gem" a list
  // Each pass spawns a coin and returns it under another name. "Gem" has a list, so its idle count
  // goes from 1 to 2; "Nobody" has none, so the object is destroyed and its reference turns false
  // after the step. The coin list stays empty both times.
  for (const Case& c : {Case{"Gem", true}, Case{"Nobody", false}}) {
    Node* obj = MyPoolUtility::Spawn(coin);
    obj->name = c.newName;
    NodeRef ref = obj->ref();
    const size_t gemsBefore = pool->IdleCount("Gem");
    MyPoolUtility::Despawn(obj);
    w.Step(kit_test::kDt);
    EXPECT_EQ(static_cast<bool>(ref), c.pooled) << c.newName;
    EXPECT_EQ(pool->IdleCount("Gem"), gemsBefore + (c.pooled ? 1 : 0)) << c.newName;
    EXPECT_EQ(pool->IdleCount("Coin"), 0u) << c.newName;
  }
}

TEST_F(MyPoolUtilityTest, IdleObjectDestroyedMeanwhileIsDroppedAndTheNextOneTaken) {
  Node* a = MyPoolUtility::Spawn(coin);
  Node* b = MyPoolUtility::Spawn(coin);
  MyPoolUtility::Despawn(a);
  MyPoolUtility::Despawn(b);
  // Destroyed while idle, so its entry in the list goes stale. The next spawn has to discard that
  // entry and return the other object, which leaves the list empty.
  a->Destroy();
  w.Step(kit_test::kDt);
  EXPECT_EQ(MyPoolUtility::Spawn(coin), b);
  EXPECT_TRUE(pool->objectsInPoolDic.at("Coin").empty());
}

TEST_F(MyPoolUtilityTest, DelayedGiveBackKeepsTheObjectInUseUntilTheDelayHasPassed) {
  Node* obj = MyPoolUtility::Spawn(coin);
  MyPoolUtility::Despawn(obj, 1.5f);
  // 84 frames, or 1.4 s, is short of the 1.5 s delay; the 9 frames that follow bring it to 1.55 s,
  // just past it.
  RunFor(w, 1.4);
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_FALSE(pool->IsIdle(obj));
  RunFor(w, 0.15);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_TRUE(pool->IsIdle(obj));
}

TEST_F(MyPoolUtilityTest, SecondGiveBackOfAnIdleObjectIsIgnoredSoItIsNeverHandedOutTwice) {
  Node* obj = MyPoolUtility::Spawn(coin);
  MyPoolUtility::Despawn(obj);
  MyPoolUtility::Despawn(obj);
  // The overload that takes a place and a parent has to ignore an idle object too. A duplicate
  // entry would make the two spawns below return the same node to two users.
  MyPoolUtility::Despawn(obj, {5, 5, 0}, nullptr);
  EXPECT_EQ(pool->objectsInPoolDic.at("Coin").size(), 1u);
  Node* first = MyPoolUtility::Spawn(coin);
  Node* second = MyPoolUtility::Spawn(coin);
  EXPECT_EQ(first, obj);
  EXPECT_NE(second, obj);
}

TEST_F(MyPoolUtilityTest, GiveBackWithPlaceAndParentKeepsItThereHidden) {
  Node* holder = w.CreateNode("holder");
  Node* obj = MyPoolUtility::Spawn(coin);
  MyPoolUtility::Despawn(obj, {7, 8, 0}, holder);
  EXPECT_EQ(obj->parent(), holder);
  EXPECT_EQ(obj->WorldPosition(), (Vec2{7, 8}));
  EXPECT_FALSE(obj->activeSelf());
  // Lying under another parent doesn't take the object out of the pool: it is still listed as idle
  // and is the next one handed out.
  EXPECT_EQ(MyPoolUtility::Spawn(coin), obj);
}

TEST_F(MyPoolUtilityTest, IgnoredTemplatesAreAlwaysMadeAnewAndDestroyedOnReturn) {
  // Ignoring goes by template name. Such a spawn creates no list, so the returned object has
  // nowhere to be kept and is gone after the next step.
  pool->ignoredPrefabsDic["Coin"] = true;
  Node* obj = MyPoolUtility::Spawn(coin);
  EXPECT_FALSE(pool->objectsInPoolDic.contains("Coin"));
  NodeRef ref = obj->ref();
  MyPoolUtility::Despawn(obj);
  w.Step(kit_test::kDt);
  EXPECT_FALSE(ref);
}

TEST_F(MyPoolUtilityTest, DelayToDoRunsOnThePoolAndALaterPoolDestroysItself) {
  int ran = 0;
  MyPoolUtility::DelayToDo([&] { ++ran; }, 0.5f);
  // 27 frames reach 0.45 s, before the 0.5 s delay; 6 more reach 0.55 s. A count of exactly 1 also
  // shows that the action doesn't repeat.
  RunFor(w, 0.45);
  EXPECT_EQ(ran, 0);
  RunFor(w, 0.1);
  EXPECT_EQ(ran, 1);

  EXPECT_TRUE(poolNode->persistent());
  // Held as a reference because the second pool removes its own node, after which a raw pointer
  // would dangle. The first pool has to remain the shared instance.
  NodeRef copy = w.CreateNode("MyPoolUtility")->ref();
  copy->AddComponent<MyPoolUtility>();
  w.Step(kit_test::kDt);
  EXPECT_FALSE(copy);
  EXPECT_EQ(MyPoolUtility::instance, pool);
}

TEST(MyPoolTest, OlderPoolReusesObjectsAndGivesBackLaterThroughDelayToInvoke) {
  engine::World w;
  Prefab coin = MakePrefab("Coin");
  NodeRef stray = TolvSDK::MyPool::Spawn(coin)->ref();  // before any pool: made without pooling
  TolvSDK::MyPool::Despawn(stray.Get(), 0.1f);          // and no pool to give it back to
  // A null object is accepted and does nothing.
  TolvSDK::MyPool::Despawn(nullptr);
  RunFor(w, 0.2);
  EXPECT_TRUE(stray);

  auto* pool = w.CreateNode("MyPool")->AddComponent<TolvSDK::MyPool>();
  w.Step(kit_test::kDt);
  ASSERT_EQ(TolvSDK::MyPool::Instance, pool);
  Node* obj = TolvSDK::MyPool::Spawn(coin, {1, 2, 0});
  TolvSDK::MyPool::Despawn(obj, 1.0f);
  // 54 frames are 0.9 s, still inside the 1 s delay; the next 9 end at 1.05 s, when the object
  // must be idle and ready for reuse.
  RunFor(w, 0.9);
  EXPECT_TRUE(obj->activeSelf());
  RunFor(w, 0.15);
  EXPECT_TRUE(pool->IsIdle(obj));
  EXPECT_EQ(TolvSDK::MyPool::Spawn(coin), obj);
}

}  // namespace
