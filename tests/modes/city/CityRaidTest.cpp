// A tribe's raid on the city: what a raider takes and from where, the haul
// home, the rings and the war cry, the end that frees the tribe to raid
// again, and sounds that many raids and gathers share.
#include <gtest/gtest.h>

#include "glf/Sound.h"
#include "modes/city/behaviours/CityBehaviors.h"
#include "modes/city/economy/CityBundleContainers.h"
#include "modes/city/groups/CityRaidDisaster.h"
#include "world/scene/SceneObject.h"
#include "tests/modes/city/CityTestSupport.h"
#include "tests/support/LoopbackSound.h"

namespace {

using Ru::Math::Vector3;

class CityRaidTest : public cCityTribeWorldTest {
 protected:
  void SetUp() override {
    cCityTribeWorldTest::SetUp();
    tribe = tribes[0];
    hallStore = City()->GetContainer(kCityFood);
    hallStore->RemoveAmount(hallStore->GetTotalAmount());  // each test lays out its own loot
  }
  cCityGameBundle* LooseBundleAt(const Vector3& at) {
    auto* bundle = new cCityGameBundle;
    bundle->Initialize(nullptr, kCityFood, GetCityGameTuning().foodBundleAmount);
    GetGlobalCityContainer(kCityFood)->AddBundle(bundle);
    bundle->GetSceneObject()->SetPosition(at);
    return bundle;
  }
  cCityGameRaidDisaster* Raid() {
    std::vector<cCityGameRaidDisaster*> raids;
    Registry().CollectObjectsOfClass(raids);
    return raids.empty() ? nullptr : raids[0];
  }
  cCityGameRaidingTribeInteraction* RaidOf(cCityGameCreature* raider) {
    return dynamic_cast<cCityGameRaidingTribeInteraction*>(raider->GetInteraction());
  }
  cCityGameTribe* tribe = nullptr;
  cCityGameBundleContainer* hallStore = nullptr;
};

TEST_F(CityRaidTest, ARaiderTakesLooseFoodWithinOneAndOnlyPiledFoodFromStores) {
  struct sCase {
    float looseAt;  // 0: no loose bundle
    int stored, piled;
    bool carries, walks;
    float arrival;
    float storeAt = 0.0f;  // the store that far from the raider (off the ground, for an exact gap); 0: far off
  } cases[] = {
      {1.0f, 0, 0, true, false, 0.0f},  {1.01f, 0, 0, false, true, 1.0f},
      {0.0f, 3, 0, false, false, 0.0f},  // stored bundles are safe: nothing to take
      {0.0f, 3, 1, false, true, 7.5f},   // a pile is walked to, to within its reach
      {0.0f, 0, 1, true, false, 0.0f, 7.5f}, {0.0f, 0, 1, false, true, 7.5f, 7.51f},  // the pile's reach + 1.0
  };
  for (const sCase& c : cases) {
    TearDown();
    SetUp();
    auto* silo = CreateRegisteredCityObject<cCityGameBundleContainer>();  // a store with room inside
    silo->Setup(City(), City(), 10, 5.5f, 6.5f, kCityFood);
    silo->SetPosition(cFakeCityView::Ground(600, 500), Vector3{});
    silo->AddAmount((float)c.stored * silo->GetAmountPerBundle());
    for (int i = 0; i < c.piled; ++i) silo->AddPiledBundle(silo->GetAmountPerBundle());
    ASSERT_TRUE(tribe->SendRaiders(1));
    cCityGameTribeCreature* raider = MembersOf(tribe)[0];
    PlaceAt(raider, Vector3{110.0f, 0.0f, 0.0f});  // on the equator, far from every store
    const Vector3 at = raider->GetPosition();
    if (c.looseAt > 0.0f) LooseBundleAt(Vector3{at.x, at.y, at.z + c.looseAt});
    if (c.storeAt > 0.0f) silo->SetPosition(Vector3{at.x, at.y, at.z + c.storeAt}, Vector3{});
    const uint32_t goesOn = RaidOf(raider)->Step();
    EXPECT_EQ(raider->GetCarried() != nullptr, c.carries) << c.looseAt << " " << c.piled;
    EXPECT_EQ(RaidOf(raider)->IsWalking(), c.walks) << c.looseAt << " " << c.piled;
    EXPECT_EQ(goesOn != 0, c.carries || c.walks) << c.looseAt << " " << c.piled;
    if (c.walks) { EXPECT_FLOAT_EQ(RaidOf(raider)->GetArrivalRadius(), c.arrival); }
    EXPECT_EQ(silo->GetStoredCount(), c.stored);
  }
}

TEST_F(CityRaidTest, TwoRaidersCarryTenFoodHomeUnderOneWarCryAndTheTribeRestsAfter) {
  for (int i = 0; i < 2; ++i) hallStore->AddPiledBundle(hallStore->GetAmountPerBundle());
  const float cityFood = GetCityFood();
  const int tribePile = tribe->GetFoodContainer()->GetPileCount();
  ASSERT_TRUE(tribe->SendRaiders(2));
  for (cCityGameTribeCreature* raider : MembersOf(tribe))
    if (raider->HasInteraction()) PlaceAt(raider, hallStore->GetPosition());
  Pump(1);
  cCityGameRaidDisaster* raid = Raid();
  ASSERT_NE(raid, nullptr);
  EXPECT_EQ(raid->GetRaiderCount(), 2);
  EXPECT_FLOAT_EQ(cityFood - GetCityFood(), 10.0f);
  EXPECT_TRUE(raid->HasPlayedWarCry());
  ASSERT_NE(raid->GetLeadRaider(), nullptr);
  Pump(10);
  EXPECT_GT(raid->GetRingScale(0), raid->GetRingScale(3));  // the outer ring leads the ripple
  int frames = 0;
  while (Raid() && frames++ < 5000) Pump(1);
  EXPECT_EQ(Raid(), nullptr);
  EXPECT_EQ(tribe->GetFoodContainer()->GetPileCount(), tribePile + 2);
  EXPECT_FALSE(tribe->IsRaiding());
  EXPECT_TRUE(tribe->IsResting());
}

// A raider killed on the way leaves its raid in the same frame: no dead member
// keeps the raid's count up, and the last one ends it.
TEST_F(CityRaidTest, AKilledRaiderLeavesTheRaidAtOnce) {
  for (int i = 0; i < 2; ++i) hallStore->AddPiledBundle(hallStore->GetAmountPerBundle());
  ASSERT_TRUE(tribe->SendRaiders(2));
  Pump(1);
  ASSERT_NE(Raid(), nullptr);
  ASSERT_EQ(Raid()->GetRaiderCount(), 2);
  std::vector<cCityGameTribeCreature*> raiders;
  for (cCityGameTribeCreature* m : MembersOf(tribe))
    if (RaidOf(m)) raiders.push_back(m);
  ASSERT_EQ(raiders.size(), 2u);
  Registry().RemoveNow(raiders[0]);
  EXPECT_EQ(Raid()->GetRaiderCount(), 1);
  Registry().RemoveNow(raiders[1]);
  Pump(1);
  EXPECT_EQ(Raid(), nullptr);
}

// Fault mended: the raid told its tribe from its destructor through a raw
// pointer; it now tells it at removal, finding it by id.
TEST_F(CityRaidTest, ALootlessRaidEndsWithinAFrameAndARaidOutlivingItsTribeEndsQuietly) {
  ASSERT_TRUE(tribe->SendRaiders(3));
  EXPECT_TRUE(tribe->IsRaiding());
  Pump(1);
  EXPECT_EQ(Raid(), nullptr);
  EXPECT_FALSE(tribe->IsRaiding());
  EXPECT_TRUE(tribe->IsResting());

  hallStore->AddPiledBundle(hallStore->GetAmountPerBundle());
  ASSERT_TRUE(tribes[1]->SendRaiders(1));
  Registry().RemoveNow(tribes[1]);
  GetDataManager()->CommitPending();
  for (int frame = 0; frame < 5000 && Raid(); ++frame) Pump(1);
  EXPECT_EQ(Raid(), nullptr);
}

// Fault mended: every raid, horn and gather loaded its sound into a handle of
// its own that was never freed; one shared sound per file keeps voices flat.
TEST_F(CityRaidTest, AThousandRaidsAndGathersLeaveTheSoundVoicesAsTheyWere) {
  cLoopbackSound sound;
  ASSERT_TRUE(sound.Open());
  cCityGamePlayerCreature* citizen = Citizens()[0];
  auto once = [&] {
    auto* raid = CreateRegisteredCityObject<cCityGameRaidDisaster>();
    raid->Start(City(), tribe);
    Registry().RemoveNow(raid);
    citizen->StartInteraction(GetCityBehavior<cCityCreatureGatherInteraction>(), 0);
    tribe->Interact(citizen, GetCityBehavior<cCityGameBehaviorRaidTribe>(), nullptr, 1);
    citizen->EndInteraction();
  };
  once();
  const int voices = Sys_VoiceCount();
  EXPECT_GT(voices, 0);
  for (int i = 0; i < 1000; ++i) once();
  EXPECT_EQ(Sys_VoiceCount(), voices);
}

}  // namespace
