/*
 * Implements the non-player tribes around the city and their members. A tribe is placed on the
 * planet within a distance band around the surface point above the y axis. It owns a food store
 * and keeps a relationship for each city. Each update it refreshes its heart billboard, grows or
 * shrinks through timed births and deaths according to its food, and sends members on trade or
 * pilgrimage visits. When not resting, it asks the script formulas whether to send raiders or
 * recruiters. Members are held by registry id and looked up at each use through FindMember; a
 * member joins in JoinTribe and leaves in EndUsersInteractions.
 */
#include "modes/city/citizens/CityTribe.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "glf/Overlay2D.h"
#include "glf/TextPlacement.h"
#include "math/Math.h"
#include "modes/city/behaviours/CityBehaviors.h"
#include "modes/city/data/CityFormulas.h"
#include "modes/city/data/CityTuning.h"
#include "modes/city/economy/CityBundleContainers.h"
#include "modes/city/groups/CityGroupFamily.h"
#include "modes/city/groups/CityRaidDisaster.h"
#include "modes/city/groups/CityRecruiting.h"
#include "modes/city/objects/CityCreation.h"
#include "modes/city/objects/CityGameCity.h"
#include "modes/city/objects/CityGameCityWalls.h"
#include "modes/city/objects/CityScene.h"
#include "modes/creature/CreatureCommon.h"
#include "platform/Sys.h"
#include "sim/tuning/SharedTuningData.h"
#include "world/planet/PlanetModel.h"
#include "world/scene/BillboardShape.h"
#include "world/scene/SceneObject.h"
#include "world/scene/SolidShapes.h"

using namespace Ru::Math;

namespace {
constexpr int kPlacementTries = 200;
constexpr int kDryTries = 50;  // after these a camp may stand in water
constexpr float kPileMin = 5.5f, kPileMax = 6.5f;
// The distance range from the tribe at which a new member starts.
constexpr float kMemberStartMin = 10.0f, kMemberStartMax = 15.0f;

// Dividing by 32767 maps the largest value Sys_Random can give to 1.
float Random01() { return (float)Sys_Random() / 32767.0f; }
}  // namespace

// ---- shapes ----

const char* cCityGameTribe::HeartTextureFor(float r) {
  // The thresholds are strict: exactly 7 gives the single plus, exactly 3 the plain heart, and -5
  // gives the minus heart.
  if (r > 7.0f) return ".\\Data\\Textures\\HalfSizeHeartPlusPlus.bmp";
  if (r > 3.0f) return ".\\Data\\Textures\\HalfSizeHeartPlus.bmp";
  if (r < -7.0f) return ".\\Data\\Textures\\HalfSizeHeartMinusMinus.bmp";
  if (r < -3.0f) return ".\\Data\\Textures\\HalfSizeHeartMinus.bmp";
  return ".\\Data\\Textures\\HalfSizeHeart.bmp";  // also a NaN: the plain heart
}

cSceneShapeBillboard* cCityGameTribe::GetHeartShape(float relationship) {
  // One billboard per texture, shared by every tribe's heart; the map and its shapes are never
  // freed.
  static std::map<std::string, cSceneShapeBillboard*>* shapes = new std::map<std::string, cSceneShapeBillboard*>;
  const char* file = HeartTextureFor(relationship);
  // A reference into the map, so a newly made shape is stored under its file.
  cSceneShapeBillboard*& shape = (*shapes)[file];
  if (!shape) {
    shape = new cSceneShapeBillboard(file, true);  // world-size, so the heart can be picked
    shape->SetScale(Vector3{3.0f, 3.0f, 3.0f});
  }
  return shape;
}

cSceneShapeCube* cCityGameTribe::GetHutShape() {
  static auto* shape = [] {  // the city's own hut: the tribe mode stays out of the city
    auto* hut = new cSceneShapeCube;
    hut->SetDrawnInOneBatch(true);
    return hut;
  }();
  return shape;
}

// ---- the tribe ----

cCityGameTribe::cCityGameTribe() {
  const float scale = GetSharedTuningData().GetHutScale();
  // The hut shape is shared, so each new tribe resets the scale of every tribe's hut from tuning.
  GetHutShape()->SetScale(Vector3{scale, scale, scale});
}

void cCityGameTribe::Initialize(cCityGameObject* city) {
  SetOwner(city);
  const cCityGameTuning& tuning = GetCityGameTuning();
  cPlanetModel& planet = GetPlanetModel();
  std::vector<cCityGameTribe*> others;
  GetCityObjectRegistry().CollectObjectsOfClass(others);
  Vector3 pole, candidate;
  planet.ProjectToSurface(pole, Vector3{0.0f, 1.0f, 0.0f});
  // Up to 200 candidates. The first one far enough from every other tribe and on dry land is
  // taken; after 50 tries a wet one is also accepted. If none passes, the last candidate is used.
  for (int tries = 1; tries <= kPlacementTries; ++tries) {
    planet.GetRandomSurfacePointNear(candidate, pole, kMinDistanceFromHall, kMaxDistanceFromHall);
    bool tooClose = false;
    for (cCityGameTribe* other : others)
      if (other != this && planet.GetSurfaceDistance(candidate, other->GetPosition()) < tuning.minDistanceBetweenTribes)
        tooClose = true;
    if (!tooClose && (!planet.IsUnderWater(candidate) || tries > kDryTries)) break;
  }
  // The starting relationship lies in [-4, 4].
  SetRelationship(city, Random01() * 8.0f - 4.0f);
  // Each channel lies in [0.2, 1], so no tribe starts black, the colour Conquer gives.
  mColour.x = Random01() * 0.8f + 0.2f;
  mColour.y = Random01() * 0.8f + 0.2f;
  mColour.z = Random01() * 0.8f + 0.2f;
  // The position is set before MakeMarker, which places the marker from mPosition.
  SetPosition(candidate, Vector3{});
  MakeMarker();
  // Counting starts from the current member count, so only the missing members are born.
  for (int n = GetMemberCount(); n < tuning.initialTribeCreatures; ++n) BearMember();
  if (auto* store = CreateHeldCityObject<cCityGameBundleContainer>(mFoodContainer)) {
    store->Setup(city, this, 0, kPileMin, kPileMax, kCityFood);
    store->SetPosition(mPosition, Vector3{});
    // Whole bundles: with tribeInitialFood 3 and 10 to a bundle, 30 is added.
    store->AddAmount(store->GetAmountPerBundle() * (float)tuning.tribeInitialFood);
  }
  // Only the first rest is lengthened, by 1000 to 10000; IsResting zeroes the extra once a rest
  // ends.
  mIdleExtra = Random01() * 9000.0f + 1000.0f;
  StartRest();
}

void cCityGameTribe::BearMember() {
  // Registered before it joins: the tribe keeps members by registry id.
  if (auto* member = CreateRegisteredCityObject<cCityGameTribeCreature>()) member->JoinTribe(mOwner.object, this);
}

void cCityGameTribe::MakeMarker() {
  // Any earlier marker is removed first, so a later MakeMarker (OnModeEnter after Initialize)
  // never leaves two.
  RemoveMarker();
  mMarker = new cSceneObject(this, GetHutShape());
  mMarker->SetColour(mColour);
  GetSceneManager().AddObject(mMarker);
  SetPosition(mPosition, Vector3{});
  // A conquered tribe's marker is sunk 0.5 below its position along the up direction.
  if (mConquered) mMarker->SetPosition(Vector3Scale(CityUpAt(mPosition), Vector3Length(mPosition) - 0.5f));
}

void cCityGameTribe::RemoveMarker() { RemoveFromCityScene(mMarker); }

void cCityGameTribe::EndUsersInteractions() {
  cCityGameWorldObject::EndUsersInteractions();
  RemoveFromCityScene(mHeart);
  RemoveMarker();
  // Only the member ids are dropped; the member objects stay in the registry.
  mMembers.clear();
  RemoveHeldStore(mFoodContainer);
}

void cCityGameTribe::ResolveLinks() {
  cCityGameWorldObject::ResolveLinks();
  // Only the food store's pointer is resolved from its saved id; members are kept as ids already.
  mFoodContainer.object = GetCityObjectRegistry().Find(mFoodContainer.id);
}

void cCityGameTribe::OnModeEnter() { MakeMarker(); }

void cCityGameTribe::OnModeLeave() {
  if (mMarker) GetSceneManager().RemoveObject(mMarker);
  RemoveFromCityScene(mHeart);  // made again by the next update
}

void cCityGameTribe::SetState(int state) {
  mState = state;
  // Entering trade restarts its own timer and resets the pilgrimage timer, and the reverse for
  // pilgrimage; other states leave both timers alone.
  if (state == kTrade) {
    mTradeTimer.Restart();
    mPilgrimageTimer = cGameStopwatch();
  } else if (state == kPilgrimage) {
    mPilgrimageTimer.Restart();
    mTradeTimer = cGameStopwatch();
  }
}

float cCityGameTribe::GetRelationship(cCityGameObject* city) const {
  // A null city is stored under kNoCityId; a city never set reads as 0.
  auto found = mRelationships.find(city ? city->GetId() : kNoCityId);
  return found == mRelationships.end() ? 0.0f : found->second;
}

void cCityGameTribe::SetRelationship(cCityGameObject* city, float value) {
  if (value != value) value = 0.0f;  // a NaN from a formula or tuning file would stick
  // Clamped to plus or minus kRelationshipLimit after the NaN check.
  if (value > kRelationshipLimit) value = kRelationshipLimit;
  if (value < -kRelationshipLimit) value = -kRelationshipLimit;
  mRelationships[city ? city->GetId() : kNoCityId] = value;
}

cCityGameBundleContainer* cCityGameTribe::GetFoodContainer() const {
  return dynamic_cast<cCityGameBundleContainer*>(GetCityObjectRegistry().Find(mFoodContainer.id));
}

void cCityGameTribe::AddMember(cCityGameCreature* member) {
  if (member) mMembers.push_back(member->GetId());
}

void cCityGameTribe::RemoveMember(cCityGameCreature* member) {
  if (!member) return;
  // Only the first matching id is erased.
  for (auto it = mMembers.begin(); it != mMembers.end(); ++it)
    if (*it == member->GetId()) {
      mMembers.erase(it);
      return;
    }
}

cCityGameTribeCreature* cCityGameTribe::FindMember(uint32_t id) const {
  auto* member = dynamic_cast<cCityGameTribeCreature*>(GetCityObjectRegistry().Find(id));
  // A member queued for removal counts as gone, so it is neither sent out nor made to die twice.
  return member && !GetCityObjectRegistry().IsQueued(member) ? member : nullptr;
}

cCityGameTribeCreature* cCityGameTribe::FirstIdleMember() const {
  for (uint32_t id : mMembers)
    if (cCityGameTribeCreature* member = FindMember(id))
      if (!member->HasInteraction()) return member;
  return nullptr;
}

std::vector<cCityGameTribeCreature*> cCityGameTribe::TakeIdleMembers(int n) {
  std::vector<cCityGameTribeCreature*> idle;
  for (uint32_t id : mMembers) {
    // Stops at n idle members, so the party may be smaller than n but never larger.
    if ((int)idle.size() >= n) break;
    cCityGameTribeCreature* member = FindMember(id);
    if (member && !member->HasInteraction()) idle.push_back(member);
  }
  return idle;
}

void cCityGameTribe::StartRecruitedMembers(int n) {
  const std::vector<uint32_t> members = mMembers;  // a start may end another errand that touches the list
  for (uint32_t id : members) {
    // n counts the ids tried, found or not: with n 2 and a stale first id, only one member is
    // started.
    if (n-- <= 0) break;
    if (cCityGameTribeCreature* member = FindMember(id))
      Interact(member, GetCityBehavior<cCityRecruitedTribeMemberInteraction>(), nullptr, 0);
  }
}

void cCityGameTribe::EndRecruiting() {
  mRecruiting = false;
  StartRest();
}

void cCityGameTribe::EndRaid() {
  mRaiding = false;
  StartRest();
}

bool cCityGameTribe::IsResting() {
  // The tribe is resting while the idle timer runs and its elapsed time is within
  // tribeIdleDuration plus mIdleExtra. At the first call past that, or with the timer stopped, the
  // extra is zeroed and the timer reset.
  if (mIdleTimer.IsRunning() && (float)mIdleTimer.GetElapsed() <= GetCityGameTuning().tribeIdleDuration + mIdleExtra)
    return true;
  mIdleExtra = 0.0f;
  mIdleTimer = cGameStopwatch();
  return false;
}

void cCityGameTribe::Conquer() {
  if (mConquered) return;
  // The early return above pays the reward only once.
  if (auto* city = dynamic_cast<cCityGameCity*>(mOwner.object)) city->AddMoney(GetCityGameTuning().warReward);
  mColour = Vector3{0.0f, 0.0f, 0.0f};
  mState = kNone;
  mConquered = true;
  // Without a marker, the black colour and the sinking are applied when MakeMarker next runs,
  // since it reads mColour and mConquered.
  if (!mMarker) return;
  mMarker->SetColour(mColour);
  mMarker->SetPosition(Vector3Scale(CityUpAt(mPosition), Vector3Length(mPosition) - 0.5f));
}

void cCityGameTribe::Update(uint32_t ms) {
  UpdateHeart();
  UpdateBirthsAndDeaths();
  UpdateVisits();
  UpdateSending(ms);
}

void cCityGameTribe::UpdateHeart() {
  cSceneShapeBillboard* shape = GetHeartShape(GetRelationship(mOwner.object));
  // The heart is replaced when the relationship crosses into another texture's band, since each
  // band has its own shape.
  if (mHeart && mHeart->GetShape() != (cISceneShape*)shape) RemoveFromCityScene(mHeart);
  if (!mHeart) {
    mHeart = new cSceneObject(this, (cISceneShape*)shape);
    mHeart->SetColour(Vector3{1.0f, 1.0f, 1.0f});
    GetSceneManager().AddObject(mHeart);
  }
  mHeart->SetPosition(Vector3Add(mPosition, Vector3Scale(CityUpAt(mPosition), kHeartHeight)));
}

void cCityGameTribe::UpdateBirthsAndDeaths() {
  const cCityGameTuning& tuning = GetCityGameTuning();
  cCityGameBundleContainer* store = GetFoodContainer();
  const float food = store ? store->GetTotalAmount() : 0.0f;
  // A maximum of 0 or less counts as 1, so s stays finite.
  const float maxPopulation = tuning.maxTribePopulation > 0 ? (float)tuning.maxTribePopulation : 1.0f;
  const float s = (float)GetMemberCount() / maxPopulation;
  if (!mCycleTimer.IsRunning()) {
    const float span = tuning.maxTribePopulationFoodRequirement - tuning.minTribePopulationFoodRequirement;
    // With no cycle running, one starts only when food leaves the band for the current and next
    // member counts. With min 10, max 30, maximum population 10 and 4 members: lower =
    // trunc(20*0.4+10) = 18 and upper = trunc(20*0.5+10) = 20. Food 25 starts growth, 15 starts
    // shrinking, and 19 starts nothing.
    const float lower = std::trunc(span * s + tuning.minTribePopulationFoodRequirement);
    const float upper =
        std::trunc(span * (float)(GetMemberCount() + 1) / maxPopulation + tuning.minTribePopulationFoodRequirement);
    if (food > upper) {
      mGrowing = true;
      mCycleTimer.Restart();
    } else if (food < lower) {
      mGrowing = false;
      mCycleTimer.Restart();
    }
    return;
  }
  // The wait grows with fullness: an empty tribe waits the minimum rate, a full one the maximum.
  const float period =
      tuning.minTribeBirthAndDeathRate + (tuning.maxTribeBirthAndDeathRate - tuning.minTribeBirthAndDeathRate) * s;
  if (!((float)mCycleTimer.GetElapsed() > period)) return;
  // A growing tribe that is already at the maximum falls through to a death.
  if (mGrowing && GetMemberCount() < tuning.maxTribePopulation) {
    BearMember();
  } else {
    cCityGameTribeCreature* dying = FirstIdleMember();
    if (!dying) return;  // every member is busy: the death waits
    RemoveMember(dying);
    GetCityObjectRegistry().QueueRemoval(dying);
  }
  // The cycle ends after each birth or death, and the next update tests the food again.
  mCycleTimer = cGameStopwatch();
}

void cCityGameTribe::UpdateVisits() {
  const cCityGameTuning& tuning = GetCityGameTuning();
  auto visit = [this](cGameStopwatch& timer, float period, float chance, cIInteraction* behaviour) {
    // Once the period has passed, the timer restarts whatever the roll gives, so a failed roll or
    // a tribe with no idle member waits a full period again.
    if (!((float)timer.GetElapsed() >= period)) return;
    if (Random01() <= chance)
      if (cCityGameTribeCreature* member = FirstIdleMember()) Interact(member, behaviour, nullptr, 0);
    timer.Restart();
  };
  if (mState == kWar) {
    cCityGameBundleContainer* store = GetFoodContainer();
    // A war ends once the tribe is conquered and has no members and no food left.
    if (GetMemberCount() == 0 && (!store || store->GetTotalAmount() <= 0.0f) && mConquered) mState = kNone;
  } else if (mState == kTrade) {
    visit(mTradeTimer, tuning.tribeTradeCheckFrequency, tuning.tribeTradeChance,
          GetCityBehavior<cCityGameBehaviorNPCTrade>());
  } else if (mState == kPilgrimage) {
    visit(mPilgrimageTimer, tuning.tribePilgrimageCheckFrequency, tuning.tribePilgrimageChance,
          GetCityBehavior<cCityGameBehaviorNPCPilgrimage>());
  }
}

namespace {
// A formula's answer as a party size: never negative, never more than the
// tribe has (a NaN or a huge answer sends what is idle, not a wrapped count).
int PartySize(float answer, int members) {
  // A NaN or anything below 1 gives 0: 3.7 with 10 members gives 3, and 50 with 10 members gives
  // 10.
  if (!(answer >= 1.0f)) return 0;
  return answer >= (float)members ? members : (int)answer;
}
}  // namespace

void cCityGameTribe::UpdateSending(uint32_t ms) {
  if (GetMemberCount() == 0 || IsResting()) return;
  const float r = GetRelationship(mOwner.object);
  cCityGameBundleContainer* store = GetFoodContainer();
  const float food = store ? store->GetTotalAmount() : 0.0f;
  int raiders = 0;
  // Raiders are sized only when no raid is under way, but recruiting is tested first and takes
  // precedence.
  if (!mRaiding)
    raiders = PartySize(nCityGameFormulas::TribeChanceToRaid().Evaluate(GetMemberCount(), r, (int)GetCityFood(),
                                                                          (int)food, (int)ms),
                        GetMemberCount());
  if (!mRecruiting) {
    const int recruiters = PartySize(
        nCityGameFormulas::TribeChanceToRecruit().Evaluate(r, GetMemberCount(), (float)ms), GetMemberCount());
    if (recruiters != 0) {
      SendRecruiters(recruiters);
      return;
    }
  }
  if (raiders != 0) {
    SendRaiders(raiders);
    return;
  }
  // When nobody is sent, the tribe rests, so the formulas are asked again only after the rest.
  StartRest();
}

bool cCityGameTribe::SendRaiders(int n) {
  const std::vector<cCityGameTribeCreature*> party = TakeIdleMembers(n);
  auto* city = dynamic_cast<cCityGameCity*>(mOwner.object);
  if (party.empty() || !city) {
    StartRest();  // nobody to send: rest instead of asking the script every frame
    return false;
  }
  mRaiding = true;
  auto* raid = CreateRegisteredCityObject<cCityGameRaidDisaster>();
  if (!raid) return false;
  raid->Start(city, this);
  raid->SetPosition(city->GetPosition(), Vector3{});
  for (cCityGameTribeCreature* member : party) raid->Interact(member, nullptr, nullptr, 0);
  return true;
}

bool cCityGameTribe::SendRecruiters(int n) {
  const std::vector<cCityGameTribeCreature*> party = TakeIdleMembers(n);
  auto* city = dynamic_cast<cCityGameCity*>(mOwner.object);
  if (party.empty() || !city) {
    StartRest();
    return false;
  }
  mRecruiting = true;
  // Somewhere on the line to the city, from 5 outside the walls to 5 short of the hall.
  cCityGameCityWalls* walls = city->GetWalls();
  // w is the walls' signed distance at the tribe minus 5, and d falls between w and length minus
  // 5. With walls 30 away and the hall 60 away, d lies in [25, 55].
  const float w = (walls ? walls->SignedDistance(mPosition.x, mPosition.y, mPosition.z) : 0.0f) - 5.0f;
  const Vector3 toCity = Vector3Sub(city->GetPosition(), mPosition);
  const float length = Vector3Length(toCity);
  const float d = w + Random01() * (length - w - 5.0f);
  Vector3 point;
  // The point lies d along CityUpAt of the direction to the city and is then projected to the
  // surface.
  GetPlanetModel().ProjectToSurface(point, Vector3Add(mPosition, Vector3Scale(CityUpAt(toCity), d)));
  auto* drive = CreateRegisteredCityObject<cCityGameRecruitDisaster>();
  if (!drive) return false;
  drive->Start(city, this);
  drive->SetPosition(point, Vector3{});
  // The recruit count is the party actually found, which may be fewer than n.
  drive->SetRecruitCount((int)party.size());
  for (cCityGameTribeCreature* member : party) drive->Interact(member, nullptr, nullptr, 0);
  return true;
}

void cCityGameTribe::DrawLabel(bool show, int x, int y) {
  if (!show) return;
  cCityGameBundleContainer* store = GetFoodContainer();
  char food[64], relation[64];
  std::snprintf(food, sizeof food, "Food: %.2f", store ? (double)store->GetTotalAmount() : 0.0);
  std::snprintf(relation, sizeof relation, "Relationship: %.2f", (double)GetRelationship(mOwner.object));
  Begin2D();
  SetColour2D(1.0f, 1.0f, 1.0f);
  // The overlay's text takes no line breaks: each line is drawn on its own, one line apart.
  std::vector<sTextLine2D> lines = {{0, -2, GetName()}, {0, 10, food}, {5, 22, relation}};
  // Growing or Shrinking appears above the name only while a birth or death cycle runs.
  if (mCycleTimer.IsRunning()) lines.push_back({0, -14, mGrowing ? "Growing" : "Shrinking"});
  DrawTextLines2D(x, y, GLUT_BITMAP_HELVETICA_12, lines);
  End2D();
}

// ---- a member ----

cCityGameTribeCreature::cCityGameTribeCreature() { mDefenseCheckTimer.Restart(); }

void cCityGameTribeCreature::JoinTribe(cCityGameObject* city, cCityGameTribe* tribe) {
  mTribe.object = tribe;
  // The id is kept beside the pointer; GetTribe looks the tribe up by id.
  mTribe.id = tribe ? tribe->GetId() : kNoCityId;
  cCityGameCreature::Initialize(city);
  if (!tribe) return;
  Vector3 start;
  GetPlanetModel().GetRandomSurfacePointNear(start, tribe->GetPosition(), kMemberStartMin, kMemberStartMax);
  SetPosition(start, Vector3{});
  // Both the object and its common part start at the same point.
  if (mCommon) mCommon->SetPosition(start);
  tribe->AddMember(this);
}

cCityGamePlayerCreature* cCityGameTribeCreature::BecomeCitizenOf(cCityGameObject* city) {
  const Vector3 where = mPosition;
  // The member is queued for removal before the citizen is made, so it goes even when creation
  // fails and null is returned.
  GetCityObjectRegistry().QueueRemoval(this);
  auto* citizen = CreateRegisteredCityObject<cCityGamePlayerCreature>();
  if (!citizen) return nullptr;
  citizen->Initialize(city);
  citizen->SetPosition(where, Vector3{});
  if (citizen->GetCommon()) citizen->GetCommon()->SetPosition(where);
  return citizen;
}

cCityGameTribe* cCityGameTribeCreature::GetTribe() const {
  return dynamic_cast<cCityGameTribe*>(GetCityObjectRegistry().Find(mTribe.id));
}

void cCityGameTribeCreature::EndUsersInteractions() {
  if (cCityGameTribe* tribe = GetTribe()) tribe->RemoveMember(this);
  cCityGameCreature::EndUsersInteractions();
}

void cCityGameTribeCreature::ResolveLinks() {
  cCityGameCreature::ResolveLinks();
  mTribe.object = GetTribe();
}

Vector3 cCityGameTribeCreature::GetColour() {
  cCityGameTribe* tribe = GetTribe();
  return tribe ? tribe->GetColour() : Vector3{0.0f, 0.0f, 0.0f};
}

void cCityGameTribeCreature::Update(uint32_t ms) {
  // The defence check runs on its timer even while the member is busy; only wandering is skipped
  // for a busy member.
  if ((float)mDefenseCheckTimer.GetElapsed() > std::trunc(GetCityGameTuning().tribeRaidDefenseCheckFrequency)) {
    mDefenseCheckTimer.Restart();
    TryStartRaidDefense(this);  // out against citizens attacking the village
  }
  if (HasInteraction()) return;
  cCityGameTribe* tribe = GetTribe();
  if (!tribe || !mCommon) return;
  // Within 1 of its target, the member picks a new random point near its tribe.
  if (mCommon->GetDistanceToTarget() < 1.0f) {
    Vector3 goal;
    GetPlanetModel().GetRandomSurfacePointNear(goal, tribe->GetPosition(), kWanderMin, kWanderMax);
    mCommon->SetPosition(goal);
  }
  MoveTowardGoal(ms, kWanderSpeed);
}
