// The whole city played headless from one seed on fixed 20 ms frames, with
// the fixture's scripts, a hand-driven clock, captured message boxes and a
// loopback sound device: it founds, earns, feeds a hungry citizen, is raided,
// recruits and is recruited from, is loaded over and founded afresh; a digest
// of ids, positions, motives, money and stores comes out alike twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "modes/city/cursors/CityBuildCursor.h"
#include "modes/city/cursors/CityCreatureCursor.h"
#include "modes/city/cursors/CityMenuCursors.h"
#include "modes/city/cursors/CityTribeCursor.h"
#include "modes/city/economy/CityBuildingKinds.h"
#include "modes/city/economy/CityBundleContainers.h"
#include "modes/city/groups/CityGroupFamily.h"
#include "modes/city/groups/CityRaidDisaster.h"
#include "modes/city/groups/CityRecruiting.h"
#include "tests/modes/city/CityTestSupport.h"
#include "tests/support/LoopbackSound.h"

namespace {

class CityEndToEndTest : public cCityTribeWorldTest {
 protected:
  void SetUp() override {
    enterOnSetUp = false;
    cCityTribeWorldTest::SetUp();
  }
};

TEST_F(CityEndToEndTest, ASeededCityPlaysItsWholeRoundAlikeTwice) {
  uint64_t digests[2];
  for (uint64_t& digest : digests) {
    TearDown();
    SetUp();
    cLoopbackSound sound;  // each round hears its own device, the shared sounds loaded anew
    ASSERT_TRUE(sound.Open());
    UseScript("CityGame_CreaturePopulation.txt", "Add_Creatures = 0\n");
    UseScript("CityGame_TribeSendingRaiders.txt", "Number_Of_Raiders_To_Send = 0\n");
    UseScript("CityGame_TribeSendingRecruiters.txt", "Size_Of_Party_To_Send_Now = 0\n");
    GetCityGameTuning().recruitDisasterMinRecruitChance = GetCityGameTuning().recruitDisasterMaxRecruitChance = 0.0f;
    Sys_SeedRandom(4242);
    Enter();
    Registry().CollectObjectsOfClass(tribes);
    sRunDigest run;
    auto play = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        Pump(1, 20);
        MixCity(run);
      }
    };

    // Founding: the hall first, its stores and crowd, 5 citizens, 8 camps of 5.
    EXPECT_EQ(City()->GetId(), 0u);
    EXPECT_NE(City()->GetProtestGroup(), nullptr);
    EXPECT_EQ(Citizens().size(), 5u);
    ASSERT_EQ(tribes.size(), 8u);
    const float relationships[] = {10.0f, 5.0f, 0.0f, -5.0f, -10.0f, -10.0f, -10.0f, -10.0f};
    for (size_t t = 0; t < tribes.size(); ++t) {
      EXPECT_EQ(tribes[t]->GetMemberCount(), 5) << t;
      EXPECT_NE(tribes[t]->GetFoodContainer(), nullptr) << t;
      EXPECT_FLOAT_EQ(tribes[t]->GetRelationship(City()), relationships[t]) << t;
    }
    cCityGameBundleContainer* store = City()->GetContainer(kCityFood);
    EXPECT_FLOAT_EQ(store->GetTotalAmount(), 500.0f);
    EXPECT_EQ(store->GetPileCount(), 100);

    // Five seconds of 20 ms frames pay one period's income; a paused stretch pays nothing.
    play(250);
    EXPECT_FLOAT_EQ(City()->GetMoney(), 100.0f + GetCityGameTuning().cityHallMoney);

    // The needs loop, energy drain off: a citizen just over the idle threshold
    // drops under it, walks to the hall, eats one unit and idles again.
    GetCityGameMotiveTuning().worldEnergyDelta = 0.0f;
    GetCityGameTuning().chanceToLeaveCity = 0.0f;  // nobody walks out on the watched loop
    for (cCityGamePlayerCreature* c : Citizens()) {
      c->SetMotive(0, 100.0f);
      c->SetMotive(1, 100.0f);  // awake for the rest of the round, however long the tribes rest
      c->SetRate(1, 0.0f);
    }
    cCityGamePlayerCreature* hungry = Citizens()[0];
    hungry->SetMotive(0, 30.5f);
    const uint32_t hungryId = hungry->GetId();
    const float food = store->GetTotalAmount();
    bool fellUnder = false, ate = false;
    for (int i = 0; i < 6000 && !(ate && hungry->GetInteraction() &&
                                  hungry->GetInteraction()->GetName() == "Walking"); ++i) {
      play(1);
      ASSERT_EQ(Registry().Find(hungryId), hungry) << "the hungry citizen left at frame " << i;
      fellUnder = fellUnder || hungry->GetMotive(0) < GetCityGameTuning().idleMotiveThreshold;
      const bool eating = hungry->HasInteraction() && hungry->GetInteraction()->GetName() == "Eat from City Hall";
      if (ate && !eating) continue;
      if (eating) ate = true;
    }
    EXPECT_TRUE(fellUnder && ate);
    EXPECT_GT(hungry->GetMotive(0), 99.0f);  // filled up, and only the walk since
    EXPECT_FLOAT_EQ(store->GetTotalAmount(), food - 1.0f);

    // A raid: two raiders take 10 food home, the raid goes and its tribe rests.
    UseScript("CityGame_TribeSendingRaiders.txt", "Number_Of_Raiders_To_Send = 2\n");
    std::vector<cCityGameRaidDisaster*> raids;
    for (int i = 0; i < 20000 && raids.empty(); ++i) {
      play(1);
      Registry().CollectObjectsOfClass(raids);
    }
    UseScript("CityGame_TribeSendingRaiders.txt", "Number_Of_Raiders_To_Send = 0\n");
    ASSERT_EQ(raids.size(), 1u);
    cCityGameTribe* raider = nullptr;  // the tribe whose members are out raiding
    for (cCityGameTribe* t : tribes)
      for (cCityGameTribeCreature* m : MembersOf(t))
        if (m->HasInteraction() && m->GetInteraction()->GetName() == "Raiding From City") raider = t;
    ASSERT_NE(raider, nullptr);
    const int bundles = raider->GetFoodContainer()->GetPileCount();
    const float beforeRaid = store->GetTotalAmount();
    for (cCityGamePlayerCreature* c : Citizens()) c->SetOwnChoices(false);  // nobody eats meanwhile
    for (int i = 0; i < 20000 && Count<cCityGameRaidDisaster>() > 0; ++i) play(1);
    EXPECT_EQ(Count<cCityGameRaidDisaster>(), 0);
    EXPECT_FLOAT_EQ(store->GetTotalAmount(), beforeRaid - 10.0f);
    EXPECT_EQ(raider->GetFoodContainer()->GetPileCount(), bundles + 2);
    EXPECT_TRUE(raider->IsResting());

    // Defence: at a start chance of 100 a citizen in a raider's path starts a
    // defence with it, which goes once its time runs out.
    GetCityGameTuning().raidDefenseStartChance = 1.0f;
    UseScript("CityGame_TribeSendingRaiders.txt", "Number_Of_Raiders_To_Send = 2\n");
    cCityGameTribeCreature* invader = nullptr;
    for (int i = 0; i < 20000 && !invader; ++i) {
      play(1);
      std::vector<cCityGameTribeCreature*> folk;
      Registry().CollectObjectsOfClass(folk);
      for (cCityGameTribeCreature* m : folk)
        if (m->HasInteraction() && m->GetInteraction()->GetName() == "Raiding From City") invader = m;
    }
    UseScript("CityGame_TribeSendingRaiders.txt", "Number_Of_Raiders_To_Send = 0\n");
    ASSERT_NE(invader, nullptr);
    cCityGamePlayerCreature* defender = Citizens()[2];
    defender->SetOwnChoices(true);
    PlaceAt(defender, invader->GetPosition());
    int formed = -1, gone = -1;
    for (int i = 0; i < 20000 && gone < 0; ++i) {
      play(1);
      if (formed < 0 && Count<cCityGameRaidDefenseGroup>() > 0) formed = i;
      if (formed >= 0 && Count<cCityGameRaidDefenseGroup>() == 0) gone = i;
    }
    EXPECT_EQ(formed, 0);
    EXPECT_GT(gone, formed);
    EXPECT_LE(gone - formed, (int)(GetCityGameTuning().raidDefenseMaxDuration / 20.0f) + 2);
    GetCityGameTuning().raidDefenseStartChance = 0.0f;
    defender->SetOwnChoices(false);
    for (int i = 0; i < 20000 && Count<cCityGameRaidDisaster>() > 0; ++i) play(1);

    // Recruiting both ways: a drive at chance 1.0 wins the citizen standing in
    // it; the player's drive with the formula answering 2 wins two members.
    GetCityGameTuning().recruitDisasterMinRecruitChance = GetCityGameTuning().recruitDisasterMaxRecruitChance = 1.0f;
    GetCityGameTuning().recruitDisasterDuration = 500.0f;
    GetCityGameTuning().minTribeBirthAndDeathRate = GetCityGameTuning().maxTribeBirthAndDeathRate = 86400000.0f;  // nobody born meanwhile
    cCityGameTribe* recruiter = tribes[5];
    const size_t citizens = Citizens().size();
    const int members = recruiter->GetMemberCount();
    ASSERT_TRUE(recruiter->SendRecruiters(1));
    std::vector<cCityGameRecruitDisaster*> drives;
    Registry().CollectObjectsOfClass(drives);
    ASSERT_EQ(drives.size(), 1u);
    PlaceAt(MembersOf(recruiter)[0], drives[0]->GetPosition());
    cCityGamePlayerCreature* won = Citizens()[1];
    const uint32_t wonId = won->GetId();
    PlaceAt(won, drives[0]->GetPosition());
    for (int i = 0; i < 5000 && Registry().Find(wonId); ++i) play(1);
    EXPECT_EQ(Citizens().size(), citizens - 1);
    EXPECT_EQ(recruiter->GetMemberCount(), members + 1);
    UseScript("CityGame_PlayerRecruitingTribeMembers.txt", "Number_Of_Recruitees = 2\n");
    auto* manager = CreateRegisteredCityObject<cCityGameRecruitManager>();
    manager->Start(City(), recruiter);
    manager->SetPosition(recruiter->GetPosition(), Ru::Math::Vector3{});
    manager->Interact(Citizens()[0], nullptr, nullptr, 1);
    manager->SetRecruitCount(1);
    PlaceAt(Citizens()[0], manager->GetPosition());
    for (int i = 0; i < 5000 && Count<cCityGameRecruitManager>() > 0; ++i) play(1);
    play(1000);
    // The formula's 2 starts two members walking over; one caught up meanwhile
    // (a fight, the tribe's own errands) may not arrive.
    const int wonBack = (int)Citizens().size() - ((int)citizens - 1);
    EXPECT_TRUE(wonBack >= 1 && wonBack <= 2) << wonBack;

    // A load with a raid and a drive under way: everything goes (ASan watches
    // for a freed object touched) and the next Enter founds a fresh city.
    UseScript("CityGame_TribeSendingRaiders.txt", "Number_Of_Raiders_To_Send = 2\n");
    for (int i = 0; i < 20000 && Count<cCityGameRaidDisaster>() == 0; ++i) play(1);
    ASSERT_TRUE(tribes[6]->SendRecruiters(1));
    City()->AddMoneySilently(50.0f);
    play(5);
    mode->Leave();
    mode->BeforeLoad();
    mode->AfterLoad();
    EXPECT_EQ(GetGlobalCityContainer(kCityFood), nullptr);
    Enter();
    tribes.clear();
    Registry().CollectObjectsOfClass(tribes);
    EXPECT_FLOAT_EQ(City()->GetMoney(), (float)GetCityGameTuning().initialWealth);
    EXPECT_EQ(Citizens().size(), 5u);
    EXPECT_EQ(tribes.size(), 8u);
    EXPECT_EQ(Count<cCityGameRaidDisaster>() + Count<cCityGameRecruitDisaster>(), 0);
    play(250);
    digest = run.value;
  }
  EXPECT_EQ(digests[0], digests[1]);
}

// A newcomer's first game with the shipped tuning and formulas, from one seed
// on 50 ms frames: a player who buys a house, a farm and a silo, upgrades the
// hall when the money covers it, buys a military building and sends idle
// citizens to the farm keeps food in the city for 20 minutes and reaches the
// population goal; with nobody playing the city may shrink but not empty in 10.
class CityNewcomerTest : public cCityWorldTest {
 protected:
  // Bought and put down where the player clicks (a party is dropped there).
  void Buy(int item, int x, int y) {
    cCityGameCityCursor& menu = GetCityCityCursor();
    menu.Open(City(), 400, 300);
    GetCityCursorController().SetCurrentCursor(&menu);
    menu.Choose(item);
    GetCityCursorController().HandleCursorResult(cICityGameCursor::kDone);
    cICityGameCursor* placing = GetCityCursorController().GetCurrentCursor();
    if (placing != &GetCityBuildCursor() && placing != &GetCityDragCursor()) return;  // not affordable
    GetCityCursorController().OnMouseMove(x, y);
    GetCityCursorController().OnLeftButtonDown(x, y);
    GetCityCursorController().OnLeftButtonUp(x, y);
  }
  // What the player does once a second.
  void PlayerTurn() {
    if (Count<cCityGameBuildingHouse>() == 0) Buy(cCityGameCityCursor::kHouse, 620, 500);
    if (Count<cCityGameBuildingFarm>() == 0) Buy(cCityGameCityCursor::kFarm, 500, 1000);
    if (Count<cCityGameBuildingSilo>() == 0) Buy(cCityGameCityCursor::kSilo, 500, 700);
    City()->UpgradeCityHall();
    if (City()->GetUpgradeLevel() > 0 && Count<cCityGameBuildingMilitary>() == 0)
      Buy(cCityGameCityCursor::kMilitary, 380, 500);
    std::vector<cCityGameBuildingFarm*> farms;
    Registry().CollectObjectsOfClass(farms);
    std::vector<cCityGamePlayerCreature*> citizens;
    Registry().CollectObjectsOfClass(citizens);
    for (cCityGamePlayerCreature* c : citizens) {
      const bool idle = !c->HasInteraction() || (c->GetInteraction()->GetName() == "Walking" && c->GetStartMode() == 0);
      if (idle && !c->IsHidden() && !farms.empty() && c->GetMotive(0) > 50.0f && c->GetMotive(1) > 50.0f)
        farms[0]->Interact(c, farms[0]->GetDefaultInteraction(), farms[0], 1);
    }
  }
};

TEST_F(CityNewcomerTest, AScriptedPlayerKeepsTheCityFedAndReachesTheGoalAndAnIdleCityLives) {
  constexpr int kFramesPerMinute = 60 * 1000 / kFrameMs;
  for (bool playing : {true, false}) {
    TearDown();
    SetUp();
    Sys_SeedRandom(4343);
    float lowestFood = GetCityFood();
    int largest = 0, smallest = 1000;
    std::string figures;
    int raidFrames = 0;  // the tribes still raid: the city is fed, not spared
    const int minutes = playing ? 20 : 10;
    for (int frame = 1; frame <= minutes * kFramesPerMinute; ++frame) {
      if (playing && frame % 20 == 1) PlayerTurn();
      Pump(1);
      const int population = Count<cCityGamePlayerCreature>();
      raidFrames += Count<cCityGameRaidDisaster>() > 0;
      lowestFood = std::min(lowestFood, GetCityFood());
      largest = std::max(largest, population);
      smallest = std::min(smallest, population);
      if (frame % kFramesPerMinute == 0)
        figures += " " + std::to_string(frame / kFramesPerMinute) + "m food " + std::to_string((int)GetCityFood()) +
                   " pop " + std::to_string(population) + " money " + std::to_string((int)City()->GetMoney()) + ";";
    }
    EXPECT_GT(raidFrames, 0) << figures;
    if (playing) {
      EXPECT_GT(lowestFood, 0.0f) << figures;
      EXPECT_GE(largest, GetCityGameTuning().cityPopulationGoal) << figures;
    } else {
      EXPECT_GT(smallest, 0) << figures;
    }
  }
}

// The newcomer's own clicks at the frame times the game runs at (16 to 33
// ms): a house and a farm bought from the hall's menu and dropped, every
// citizen selected and sent to the farm by a click on it. The farm's hands
// sleep at home between shifts, so the city ends with more food than it
// had and keeps its citizens. (Without a house a tired citizen protests
// and sleeps in the open only to half energy, which one farm shift spends:
// such a farm hardly yields, and the city sheds citizens to the tribes.)
TEST_F(CityNewcomerTest, CitizensSentToAFarmByClicksFeedTheCityAtTheGamesFrameTimes) {
  Sys_SeedRandom(4343);
  Buy(cCityGameCityCursor::kHouse, 620, 500);
  Buy(cCityGameCityCursor::kFarm, 500, 1000);
  Pump(1);
  std::vector<cCityGameBuildingFarm*> farms;
  Registry().CollectObjectsOfClass(farms);
  ASSERT_EQ(farms.size(), 1u);
  ASSERT_EQ(Count<cCityGameBuildingHouse>(), 1);
  view.spots.push_back({900, 900, 3, farms[0]->GetSceneObject()});
  cCityGameCreatureCursor& band = GetCityCreatureCursor();
  band.Begin(false, City(), nullptr);
  for (cCityGamePlayerCreature* c : Citizens()) band.Select(c);
  const size_t sent = band.GetSelection().size();
  GetCityCursorController().SetCurrentCursor(&band);
  GetCityCursorController().OnLeftButtonDown(900, 900);
  GetCityCursorController().OnLeftButtonUp(900, 900);
  int working = 0;
  for (cCityGamePlayerCreature* c : Citizens())
    working += c->HasInteraction() && c->GetInteraction()->GetInteractionId() ==
                                          cCityGameBehaviorUseProductionBuilding::kInteractionId;
  EXPECT_GT(working, 0) << sent;
  const float food = GetCityFood();
  const int population = Count<cCityGamePlayerCreature>();
  int smallest = population;
  std::string figures;
  uint32_t elapsed = 0;
  for (uint32_t frame = 0, minute = 1; elapsed < 8u * 60000u; ++frame) {
    const uint32_t ms = 16 + frame * 7 % 18;
    Pump(1, ms);
    elapsed += ms;
    smallest = std::min(smallest, Count<cCityGamePlayerCreature>());
    if (elapsed >= minute * 60000u)
      figures += " " + std::to_string(minute++) + "m food " + std::to_string((int)GetCityFood()) + " pop " +
                 std::to_string(Count<cCityGamePlayerCreature>()) + ";";
  }
  EXPECT_GT(GetCityFood(), food) << figures;
  EXPECT_GE(smallest, population) << figures;
}

// The order of play of a city that starved beside a full store: the sniff
// test, "City Hall Money" raised, the hall upgraded, a temple, house, market,
// military building, factory and silo, a road, a farm outside the walls and a
// party bought, war declared on one tribe, every citizen ordered onto the
// military building and the silo sold. Two rules hold citizens from food:
// a party keeps its guests till the cake is gone, a cake feeding only "Small
// Party Hunger In Supply"; and a citizen ordered onto a military building
// idles by the hall for good, its idle renewed at every idle walk, so it eats
// only when ordered to. The food left is in the hall's pile, which any
// citizen may eat from; the starving city loses its people to recruiters.
TEST_F(CityNewcomerTest, CitizensHeldAtAPartyAndThenByAMilitaryOrderStarveBesideTheHallsFood) {
  constexpr int kFramesPerMinute = 60 * 1000 / kFrameMs;
  Sys_SeedRandom(4545);
  mode->Leave();  // the sniff test loads over the city: the next entry founds it afresh
  mode->BeforeLoad();
  mode->AfterLoad();
  Enter();
  SetTuningFloat(GetCityGameTuning(), "City Hall Money", 10.0f);
  struct sPurchase {
    int item, x, y;
  } purchases[] = {{cCityGameCityCursor::kTemple, 500, 380},  {cCityGameCityCursor::kHouse, 620, 500},
                   {cCityGameCityCursor::kMarket, 620, 620},  {cCityGameCityCursor::kMilitary, 380, 500},
                   {cCityGameCityCursor::kFactory, 380, 620}, {cCityGameCityCursor::kSilo, 500, 700}};
  size_t bought = 0;
  bool road = false;
  for (int frame = 0; frame < 10 * kFramesPerMinute && Count<cCityGamePlayerCreature>() < 11; ++frame) {
    Pump(1);
    if (frame % 20) continue;  // the player's turn, once a second
    if (City()->GetUpgradeLevel() == 0) {
      City()->UpgradeCityHall();
    } else if (bought < std::size(purchases)) {
      const int had = Registry().CountObjectsOfClass<cCityGameBuilding>();
      Buy(purchases[bought].item, purchases[bought].x, purchases[bought].y);
      bought += Registry().CountObjectsOfClass<cCityGameBuilding>() > had;
    } else if (!road && City()->GetMoney() >= 5.0f) {  // from the house's disc to the factory's
      std::vector<cCityGameBuildingHouse*> house;
      std::vector<cCityGameBuildingFactory*> factory;
      Registry().CollectObjectsOfClass(house);
      Registry().CollectObjectsOfClass(factory);
      view.spots = {{100, 100, 3, house[0]->GetDisc()}, {300, 100, 3, factory[0]->GetDisc()}};
      GetCityCursorController().OnLeftButtonDown(100, 100);
      GetCityCursorController().OnMouseMove(300, 100);
      GetCityCursorController().Update(kFrameMs);
      GetCityCursorController().OnLeftButtonUp(300, 100);
      view.spots.clear();
      road = true;
    } else if (Count<cCityGameBuildingFarm>() == 0) {
      Buy(cCityGameCityCursor::kFarm, 500, 1200);
    }
  }
  ASSERT_EQ(Count<cCityGameRoad>(), 1);
  ASSERT_EQ(Count<cCityGameBuildingFarm>(), 1);
  ASSERT_EQ(Count<cCityGamePlayerCreature>(), 11);
  cCityGameBundleContainer* hallFood = City()->GetContainer(kCityFood);
  const float lowest = GetCityGameMotiveTuning().lowestMotive;
  auto starving = [&](cCityGamePlayerCreature* c) { return c->GetMotive(0) <= lowest; };

  // The party: four minutes on, every citizen is a guest, hungry past the
  // last warning, with hundreds of meals in the hall's pile.
  Buy(cCityGameCityCursor::kParty, 700, 300);
  ASSERT_EQ(Count<cCityGameParty>(), 1);
  Pump(4 * kFramesPerMinute);
  for (cCityGamePlayerCreature* c : Citizens()) {
    EXPECT_TRUE(c->HasInteraction() && c->GetInteraction()->GetName() == "Party") << c->GetId();
    EXPECT_TRUE(starving(c)) << c->GetId() << " hunger " << c->GetMotive(0);
  }
  EXPECT_GT(hallFood->GetTotalAmount(), 100.0f);

  // War on a tribe through its dialog, every citizen swept and ordered onto
  // the military building, the silo sold from its own menu.
  std::vector<cCityGameTribe*> tribes;
  Registry().CollectObjectsOfClass(tribes);
  view.spots = {{800, 800, 3, tribes[3]->GetSceneObject()}};
  GetCityCursorController().OnLeftButtonDown(800, 800);
  GetCityCursorController().OnLeftButtonUp(800, 800);
  for (int id : {cCityGameDialogSuperPowers::kDeclareWar, cCityGameDialogSuperPowers::kOk}) {
    cGLFDialogButton* b = GetCityTribeCursor().GetDialog()->FindClickable(id);
    GetCityCursorController().OnLeftButtonDown((int)b->X0() + 2, (int)b->Y0() + 2);
    GetCityCursorController().OnLeftButtonUp((int)b->X0() + 2, (int)b->Y0() + 2);
  }
  ASSERT_TRUE(IsAtWar(City()));
  std::vector<cCityGameBuildingMilitary*> military;
  std::vector<cCityGameBuildingSilo*> silo;
  Registry().CollectObjectsOfClass(military);
  Registry().CollectObjectsOfClass(silo);
  view.spots = {{380, 500, 3, military[0]->GetSceneObject()}, {500, 700, 3, silo[0]->GetSceneObject()}};
  cCityGameCreatureCursor& band = GetCityCreatureCursor();
  band.Begin(false, City(), nullptr);
  for (cCityGamePlayerCreature* c : Citizens()) band.Select(c);
  GetCityCursorController().SetCurrentCursor(&band);
  GetCityCursorController().OnLeftButtonDown(380, 500);
  GetCityCursorController().OnLeftButtonUp(380, 500);
  GetCityCursorController().OnLeftButtonDown(500, 700);
  GetCityCursorController().OnLeftButtonUp(500, 700);
  cCityGameBuildingPieMenuCursor& siloMenu = GetCityBuildingPieMenuCursor();
  ASSERT_EQ(Click(siloMenu, siloMenu.GetMenu(), 0), cICityGameCursor::kDone);  // "Sell Building for: $9.00"
  view.spots.clear();
  ASSERT_EQ(Count<cCityGameBuildingSilo>(), 0);

  // Twelve minutes: the food shown is the hall's pile, never short of a meal,
  // while the held citizens starve by the hall and recruiters win them over.
  std::string figures;
  int smallest = 11;
  for (int minute = 1; minute <= 12; ++minute) {
    for (int i = 0; i < kFramesPerMinute; ++i) {
      Pump(1);
      ASSERT_FLOAT_EQ(GetCityFood(), hallFood->GetTotalAmount());
      ASSERT_GE(GetCityFood(), 1.0f);
      smallest = std::min(smallest, Count<cCityGamePlayerCreature>());
    }
    figures += " " + std::to_string(minute) + "m food " + std::to_string((int)GetCityFood()) + " pop " +
               std::to_string(Count<cCityGamePlayerCreature>()) + ";";
  }
  EXPECT_LE(smallest, 5) << figures;  // more than half the city gone
  ASSERT_FALSE(Citizens().empty()) << figures;
  for (cCityGamePlayerCreature* c : Citizens()) {
    EXPECT_NE(c->GetIdleTimer(), 0) << c->GetId();
    EXPECT_TRUE(starving(c)) << c->GetId();
  }

  // An order feeds: a held citizen sent to the hall eats once, then idles on.
  cCityGamePlayerCreature* fed = Citizens()[0];
  view.spots = {{500, 500, 3, City()->GetSceneObject()}};
  band.Begin(false, City(), fed);
  GetCityCursorController().SetCurrentCursor(&band);
  GetCityCursorController().OnLeftButtonDown(500, 500);
  GetCityCursorController().OnLeftButtonUp(500, 500);
  ASSERT_TRUE(fed->HasInteraction() && fed->GetInteraction()->GetName() == "Eat from City Hall");
  for (int i = 0; i < kFramesPerMinute && fed->HasInteraction() &&
                  fed->GetInteraction()->GetName() == "Eat from City Hall";
       ++i)
    Pump(1);
  EXPECT_GT(fed->GetMotive(0), 90.0f);
  EXPECT_NE(fed->GetIdleTimer(), 0);
}

}  // namespace
