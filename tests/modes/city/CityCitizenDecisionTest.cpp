// A citizen's own choices: the protest group at the edges of need, a tie
// between buildings, the idle threshold, the pending errand and the home search.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <string>

#include "modes/city/behaviours/CityBehaviors.h"
#include "modes/city/economy/CityBuildingKinds.h"
#include "modes/city/economy/CityBundleContainers.h"
#include "modes/city/groups/CityGroups.h"
#include "modes/city/groups/CityRaidDisaster.h"
#include "tests/modes/city/CityTestSupport.h"
#include "tests/support/RunDigest.h"

namespace {

using Ru::Math::Vector3;

class CityCitizenDecisionTest : public cCityWorldTest {
 protected:
  void SetUp() override {
    cCityWorldTest::SetUp();
    std::vector<cCityGamePlayerCreature*> citizens;
    Registry().CollectObjectsOfClass(citizens);
    ASSERT_FALSE(citizens.empty());
    citizen = citizens[0];
    citizen->EndInteraction();
  }
  void SetFood(float amount) {
    cCityGameBundleContainer* store = City()->GetContainer(kCityFood);
    store->AddAmount(amount - GetCityFood());
  }
  cCityGamePlayerCreature* citizen = nullptr;
};

TEST_F(CityCitizenDecisionTest, ProtestOnlyAtTheEdgeOfNeed) {
  const float low = GetCityGameMotiveTuning().lowMotive;
  struct sCase {
    float hunger, energy, food;
    bool farm, housed, protests;
  } cases[] = {
      {low, 100.0f, 5.0f, false, true, true},          {low, 100.0f, 5.1f, false, true, false},
      {low + 0.1f, 100.0f, 5.0f, false, true, false},  {low, 100.0f, 5.0f, true, true, false},
      {100.0f, low, 500.0f, false, false, true},       {100.0f, low, 500.0f, false, true, false},
      {100.0f, low + 0.1f, 500.0f, false, false, false},
  };
  cCityGameBuildingFarm* farm = nullptr;
  for (const sCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hunger << " " << c.energy << " " << c.food << " " << c.farm);
    if (c.farm && !farm) farm = NewBuildingAt<cCityGameBuildingFarm>(cFakeCityView::Ground(900, 900));
    if (c.housed) citizen->SetHome(City()->GetId());
    else citizen->ClearHome();
    citizen->SetMotive(0, c.hunger);
    citizen->SetMotive(1, c.energy);
    SetFood(c.food);
    EXPECT_NEAR(GetCityFood(), c.food, 1e-4f);
    EXPECT_EQ(citizen->ChooseTarget() == (cCityGameWorldObject*)City()->GetProtestGroup(), c.protests)
        << c.hunger << " " << c.energy << " " << c.food << " " << c.farm;
  }
}

TEST_F(CityCitizenDecisionTest, ATieGoesToTheLowerIdAndNothingScoringNoneIsChosen) {
  citizen->SetMotive(0, 100.0f);
  citizen->SetMotive(1, 100.0f);
  EXPECT_EQ(citizen->ChooseTarget(), nullptr);  // a contented citizen and no workplace
  const Vector3 at = cFakeCityView::Ground(600, 500);
  auto* first = NewBuildingAt<cCityGameBuildingFactory>(at);
  NewBuildingAt<cCityGameBuildingFactory>(at);
  ASSERT_GT(first->GetUseScore(citizen), 0.0f);
  EXPECT_EQ(citizen->ChooseTarget(), first);
  // The hall feeds only the hungry, below "Low Motive", and only while its store holds a whole unit.
  const float low = GetCityGameMotiveTuning().lowMotive;
  struct sCase {
    float hunger, food;
    bool scores;
  } hall[] = {{low, 500.0f, false}, {low - 0.1f, 500.0f, true}, {low - 0.1f, 1.0f, true}, {low - 0.1f, 0.99f, false}};
  for (const sCase& c : hall) {
    citizen->SetMotive(0, c.hunger);
    SetFood(c.food);
    const float score = City()->GetUseScore(citizen);  // -1 where it does not serve
    EXPECT_TRUE(c.scores ? score > 0.0f : score == -1.0f) << c.hunger << " " << c.food << ": " << score;
  }
}

// Contented at exactly the threshold it idles and drops its errand (here, the
// hall) unless it carries a bundle; just below, it takes the errand up. One
// ordered onto a military building idles even starving, its idle renewed.
TEST_F(CityCitizenDecisionTest, ContentedCitizensIdleByTheHall) {
  const float t = GetCityGameTuning().idleMotiveThreshold;
  const int32_t held = (int32_t)GetCityGameTuning().idleAtCityHallDuration;
  struct sCase {
    float hunger;
    bool carrying, walksIdle;
    int32_t idleTimer;
  } cases[] = {{t, false, true, 0}, {t - 0.1f, false, false, 0}, {0.0f, false, true, held}, {t, true, false, 0}};
  citizen->SetRate(0, 0.0f);  // the frame's drain would take it below the edge
  citizen->SetRate(1, 0.0f);
  GetCityGameTuning().idleAtCityHallChance = 100;  // the designers' 40 would make the idle a roll of the seed
  for (const sCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hunger << " " << c.carrying);
    citizen->EndInteraction();
    citizen->SetMotive(0, c.hunger);
    citizen->SetMotive(1, 100.0f);
    if (c.carrying) { EXPECT_TRUE(citizen->AttachCarried(City()->GetContainer(kCityFood)->TakeBundle(nullptr))); }
    citizen->SetPendingTarget(City());
    citizen->SetIdleTimer(c.idleTimer);
    citizen->Update(kFrameMs);
    ASSERT_TRUE(citizen->HasInteraction()) << c.hunger;
    EXPECT_EQ(citizen->GetInteraction()->GetName() == "Walking", c.walksIdle) << c.hunger << c.carrying;
    EXPECT_EQ(citizen->GetPendingTargetId(), kNoCityId);  // dropped or taken up
    EXPECT_EQ(citizen->GetStartMode(), 0u);
    EXPECT_EQ(citizen->GetIdleTimer(), c.idleTimer);
  }
}

// Fault mended: a citizen queued to leave the game (won over by a tribe)
// still took a free room in its last update, and the room stayed taken.
TEST_F(CityCitizenDecisionTest, ACitizenOnItsWayOutTakesNoRoom) {
  auto* house = NewBuildingAt<cCityGameBuildingHouse>(cFakeCityView::Ground(650, 500));
  const int free = house->GetFreeRooms();
  Registry().QueueRemoval(citizen);
  citizen->Update(kFrameMs);
  EXPECT_FALSE(citizen->HasHome());
  EXPECT_EQ(house->GetFreeRooms(), free);
}

TEST_F(CityCitizenDecisionTest, AHomelessCitizenTakesTheFirstFreeRoom) {
  // Nobody moves in while the hall counts fewer rooms than citizens; at exactly as many they do.
  auto housed = [&] {
    int n = 0;
    for (cCityGamePlayerCreature* c : Citizens()) n += c->HasHome();
    return n;
  };
  Pump(40);  // the first count: 5 citizens, no rooms
  SetTuningInt(GetCityGameBuildingTuning(), "Rooms Per House", 4);
  auto* small = NewBuildingAt<cCityGameBuildingHouse>(cFakeCityView::Ground(650, 650));
  Pump(40);
  ASSERT_EQ(City()->GetPopulation(), 5);
  EXPECT_EQ(City()->GetHousingCapacity(), 4);
  EXPECT_EQ(housed(), 0);
  SetTuningInt(GetCityGameBuildingTuning(), "Rooms Per House", 5);  // counted as 5 at the next count
  Pump(41);
  EXPECT_EQ(City()->GetHousingCapacity(), 5);
  EXPECT_EQ(housed(), 4);  // the house's own four rooms
  Registry().RemoveNow(small);
  GetCityGameBuildingTuning().Reload();
  auto* a = NewBuildingAt<cCityGameBuildingHouse>(cFakeCityView::Ground(600, 500));
  auto* b = NewBuildingAt<cCityGameBuildingHouse>(cFakeCityView::Ground(400, 500));
  Pump((int)(GetCityGameTuning().happinessUnitCalculationTime / kFrameMs) + 1);  // the hall's next count takes the rooms
  ASSERT_GE(City()->GetHousingCapacity(), City()->GetPopulation());
  std::vector<cCityGamePlayerCreature*> citizens;
  Registry().CollectObjectsOfClass(citizens);
  int inA = 0, inB = 0;
  for (cCityGamePlayerCreature* c : citizens) {
    ASSERT_TRUE(c->HasHome());
    inA += c->GetHomeId() == a->GetId();
    inB += c->GetHomeId() == b->GetId();
  }
  EXPECT_EQ(inA, std::min<int>((int)citizens.size(), GetCityGameBuildingTuning().roomsPerHouse));
  EXPECT_EQ(inA + inB, (int)citizens.size());
  EXPECT_EQ(a->GetFreeRooms() + b->GetFreeRooms(), 2 * GetCityGameBuildingTuning().roomsPerHouse - (int)citizens.size());
}

// Ten minutes of a small city on its own, from one seed, twice: needs in range,
// bodies finite, the hall's and buildings' counts agreeing with the registry,
// a whole day (sleep, work, a road, an idle walk) within two minutes, the heap
// flat once the city holds its goal's population, and both runs alike.
TEST_F(CityCitizenDecisionTest, TenSeededMinutesOfCityLifeKeepInRangeAndRepeat) {
  constexpr int kFrames = 10 * 60 * 1000 / kFrameMs, kTwoMinutes = kFrames / 5;
  const float lowest = GetCityGameMotiveTuning().minMotive, highest = GetCityGameMotiveTuning().maxMotive;
  const int rooms = GetCityGameBuildingTuning().roomsPerHouse;
  uint64_t digests[2];
  for (uint64_t& digest : digests) {
    TearDown();
    SetUp();
    cCityGameBuildingHouse* houses[2] = {NewBuildingAt<cCityGameBuildingHouse>(cFakeCityView::Ground(650, 500)),
                                         NewBuildingAt<cCityGameBuildingHouse>(cFakeCityView::Ground(350, 560))};
    auto* factory = NewBuildingAt<cCityGameBuildingFactory>(cFakeCityView::Ground(500, 350));
    auto* farm = NewBuildingAt<cCityGameBuildingFarm>(cFakeCityView::Ground(560, 650));
    NewRoad(houses[0], factory);
    NewRoad(houses[1], farm);
    NewRoad(farm, NewBuildingAt<cCityGameBuildingSilo>(cFakeCityView::Ground(400, 400)));
    NewRoad(factory, houses[1]);
    std::vector<cCityGameBuilding*> buildings;
    Registry().CollectObjectsOfClass(buildings);
    std::set<std::string> day;
    UseScript("CityGame_TribeSendingRaiders.txt", "Number_Of_Raiders_To_Send = 2\n");  // the tribes raid too
    sRunDigest run;
    int raidFrames = 0;
    std::deque<int> recentSizes;
    // The heap grows with the city (citizens, their errands) until it reaches
    // its goal; from then on, at that population, it stays flat.
    const int goal = GetCityGameTuning().cityPopulationGoal;
    int steadyFrames = 0;
    long long heapThen = -1, heapGrowth = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      Pump(1);
      raidFrames += Count<cCityGameRaidDisaster>() > 0;
      std::vector<cCityGameTribeCreature*> members;
      Registry().CollectObjectsOfClass(members);
      for (cCityGameTribeCreature* m : members) run.Mix(m->GetPosition().z);
      std::vector<cCityGamePlayerCreature*> citizens;
      Registry().CollectObjectsOfClass(citizens);
      int hidden = 0, occupants = 0, homes[2] = {0, 0};
      for (cCityGamePlayerCreature* c : citizens) {
        const Vector3 p = c->GetPosition();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << frame;
        for (int m = 0; m < 3; ++m) ASSERT_TRUE(c->GetMotive(m) >= lowest && c->GetMotive(m) <= highest) << frame;
        hidden += c->IsHidden();
        for (int h = 0; h < 2; ++h) homes[h] += c->HasHome() && c->GetHomeId() == houses[h]->GetId();
        const std::string doing = c->HasInteraction() ? c->GetInteraction()->GetName() : "";
        if (doing == "Following the Road") day.insert("road");
        if (doing == "Walking" && c->GetStartMode() == 0) day.insert("idle");  // only the idle walk is unordered
        run.Mix(c->GetId());
        run.Mix(p.x);
        run.Mix(c->GetMotive(0));
      }
      for (cCityGameBuilding* b : buildings) occupants += b->GetUsers();
      ASSERT_EQ(hidden, occupants) << frame;  // everyone inside is counted by its building
      for (int h = 0; h < 2; ++h) ASSERT_EQ(homes[h], rooms - houses[h]->GetFreeRooms()) << frame;
      if (houses[0]->GetUsers() + houses[1]->GetUsers() > 0) day.insert("sleep");
      if (factory->GetUsers() + farm->GetUsers() > 0) day.insert("work");
      if (frame == kTwoMinutes) { EXPECT_TRUE(day.count("sleep") && day.count("work") && day.count("road") && day.count("idle")); }
      if (City()->GetPopulation() == goal) {
        if (heapThen < 0) heapThen = (long long)mallinfo2().uordblks;
        heapGrowth = std::max(heapGrowth, (long long)mallinfo2().uordblks - heapThen);
        ++steadyFrames;
      }
      // The hall counts every 2 s: its count is one the registry held since then.
      recentSizes.push_back((int)citizens.size());
      if (recentSizes.size() > 2000 / kFrameMs + 1) recentSizes.pop_front();
      if (frame < 100) continue;
      ASSERT_EQ(City()->GetHousingCapacity(), 2 * rooms) << frame;
      ASSERT_NE(std::find(recentSizes.begin(), recentSizes.end(), City()->GetPopulation()), recentSizes.end()) << frame;
    }
    digest = run.value;
    EXPECT_GT(raidFrames, 0);
    EXPECT_GT(steadyFrames, kFrames / 5);
    EXPECT_LT(heapGrowth, 256 << 10) << "bytes more on the heap at the goal's population";
  }
  EXPECT_EQ(digests[0], digests[1]);
}

}  // namespace
