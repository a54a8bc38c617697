/*
 * Models food and goods as bundles, each drawn as a cube that shares one batched shape, with
 * amounts, sell values and colours that depend on the kind. A holder's store counts full bundles
 * up to its capacity plus a loose fraction, and any overflow becomes piled cubes placed at random
 * spots around it. Each pile entry keeps its offset in the store's local surface frame, so moving
 * the store carries the pile with it. A city-wide store owns free-standing bundles, deletes any
 * handed to it while closing, and scores users by surface distance. Both stores end user
 * interactions first and then free their bundles, holding a reference on themselves while they do.
 */
#include "modes/city/economy/CityBundleContainers.h"

#include <cmath>

#include "math/Math.h"
#include "modes/city/behaviours/CityBehaviors.h"
#include "modes/city/citizens/CityCreatures.h"
#include "modes/city/cursors/CityContainerMenus.h"
#include "modes/city/data/CityTuning.h"
#include "modes/city/objects/CityObjectRegistry.h"
#include "world/planet/PlanetModel.h"
#include "world/scene/SceneManager.h"
#include "world/scene/SceneObject.h"
#include "world/scene/SolidShapes.h"

using namespace Ru::Math;

// Food and goods each take their tuned amount. Any other kind gets 0.
float GetBundleAmount(uint32_t kind) {
  const cCityGameTuning& tuning = GetCityGameTuning();
  return kind == kCityFood ? tuning.foodBundleAmount : kind == kCityGoods ? tuning.goodsBundleAmount : 0.0f;
}

float GetBundleSellValue(uint32_t kind) {
  const cCityGameTuning& tuning = GetCityGameTuning();
  return kind == kCityFood ? tuning.foodBundleSellValue : kind == kCityGoods ? tuning.goodsBundleSellValue : 0.0f;
}

// Food is green. Every other kind, goods included, is grey.
Vector3 GetBundleColour(uint32_t kind) {
  return kind == kCityFood ? Vector3{0.2f, 0.9f, 0.2f} : Vector3{0.5f, 0.5f, 0.5f};
}

// The cube is built on the first call and shared by every bundle. It is never freed.
cSceneShapeCube* GetBundleShape() {
  static auto* shape = [] {
    auto* bundle = new cSceneShapeCube;
    bundle->SetDrawnInOneBatch(true);  // a city's piles and carried bundles, a hundred and more a frame
    return bundle;
  }();
  return shape;
}

bool HasMotiveAtOrBelow(cCityGameWorldObject* user, float value) {
  // Only creatures have motives. Any other user, or a null one, gives false.
  auto* creature = dynamic_cast<cCityGameCreature*>(user);
  return creature && creature->IsAnyMotiveAtOrBelow(value);
}

// ---- the bundle ----

cCityGameBundle::~cCityGameBundle() {
  // Interactions end first. A bundle that never got a scene object has nothing more to undo.
  EndUserInteractions();
  if (!mSceneObject) return;
  GetSceneManager().RemoveObject(mSceneObject);
  delete mSceneObject;
}

// Kind and owner must be set before CreateSceneObject, which reads the colour and the owner.
void cCityGameBundle::Initialize(Ko::cGameData* owner, uint32_t kind, float amount) {
  mOwner = owner;
  mKind = kind;
  mAmount = amount;
  CreateSceneObject();
}

void cCityGameBundle::CreateSceneObject() {
  // Because the shape is shared, its scale is reset to unit each time a bundle's cube is made.
  GetBundleShape()->SetScale(Vector3{1.0f, 1.0f, 1.0f});
  // The bundle owns this cube. The destructor takes it out of the scene and deletes it.
  mSceneObject = new cSceneObject(mOwner, GetBundleShape());
  mSceneObject->SetColour(GetColour());
  GetSceneManager().AddObject(mSceneObject);
}

void cCityGameBundle::SetOwner(Ko::cGameData* owner) {
  mOwner = owner;
  // Keeps the bundle and its cube pointing at the same owner.
  if (mSceneObject) mSceneObject->SetOwner(owner);
}

// ---- a holder's store ----

cIInteraction* cCityGameBundleContainer::GetDefaultInteraction() {
  return GetCityBehavior<cCityGameBehaviorDeliverBundle>();
}

void cCityGameBundleContainer::Setup(cCityGameObject* owner, cCityGameObject* holder, int capacity,
                                     float pileMinDistance, float pileMaxDistance, uint32_t kind) {
  SetOwner(owner);
  mHolder.object = holder;
  // The holder is kept as a pointer plus an id, so a stale pointer can be detected later. A null
  // holder stores kNoCityId.
  mHolder.id = holder ? holder->GetId() : kNoCityId;
  mCapacity = capacity;
  mPileMinDistance = pileMinDistance;
  mPileMaxDistance = pileMaxDistance;
  mKind = kind;
}

cCityGameObject* cCityGameBundleContainer::GetHolder() const {
  // The pointer is returned only while the registry still maps the id to that same object. A
  // removed holder gives null.
  cCityGameObject* found = GetCityObjectRegistry().Find(mHolder.id);
  return found == mHolder.object ? found : nullptr;
}

void RemoveHeldStore(cCityObjectHandle& handle) {
  cCityGameObjectRegistry& registry = GetCityObjectRegistry();
  // Only a bundle container is removed. Any other object under that id is left alone, but the
  // handle is cleared either way.
  cCityGameObject* store = dynamic_cast<cCityGameBundleContainer*>(registry.Find(handle.id));
  handle = cCityObjectHandle();
  // A store already queued goes with the queue: removing it now would upset the flush's walk.
  if (store && !registry.IsQueued(store)) registry.RemoveNow(store);
}

void cCityGameBundleContainer::DestroyPile() {
  std::vector<sPileEntry> pile;
  // Swapping empties mPile first, so anything the deletions trigger sees an empty pile.
  pile.swap(mPile);  // the entries are gone before the bundles let go of this store
  for (sPileEntry& entry : pile) delete entry.bundle;
}

void cCityGameBundleContainer::EndUsersInteractions() {
  // Without this, the last pile reference released in DestroyPile could destroy the store midway
  // through this call.
  AddRef();  // the piled cubes hold references on this store
  cCityGameWorldObject::EndUsersInteractions();
  DestroyPile();
  Release();
}

void cCityGameBundleContainer::ResolveLinks() {
  // After loading, the holder pointer is fetched again from its id.
  mHolder.object = GetCityObjectRegistry().Find(mHolder.id);
  cCityGameWorldObject::ResolveLinks();
}

void cCityGameBundleContainer::OnModeEnter() {
  // Cubes whose scene reference count fell to 0 while the mode was away are added back. Cubes
  // already in the scene are skipped, so none is added twice.
  for (const sPileEntry& entry : mPile)
    if (cSceneObject* cube = entry.bundle->GetSceneObject(); cube && cube->GetSceneRefCount() == 0)
      GetSceneManager().AddObject(cube);
}

void cCityGameBundleContainer::PlacePiledBundle(const sPileEntry& entry, const Quaternion& frame) {
  // The stored offset is local, so it is rotated into the current frame and added to the store's
  // position.
  if (cSceneObject* cube = entry.bundle->GetSceneObject())
    cube->SetPosition(Vector3Add(mPosition, QuatRotateVector(frame, entry.offset)));
}

void cCityGameBundleContainer::SetPosition(const Vector3& position, const Vector3& offset) {
  cCityGameWorldObject::SetPosition(position, offset);
  Quaternion frame;
  // The frame is built from the position and a fixed x reference, exactly as in AddPiledBundle, so
  // stored offsets map back to the same spots.
  cPlanetModel::MakeSurfaceOrientation(frame, mPosition, Vector3{1.0f, 0.0f, 0.0f});
  for (const sPileEntry& entry : mPile) PlacePiledBundle(entry, frame);
}

float cCityGameBundleContainer::GetTotalAmount() const {
  // For example, 3 stored at 10 each, plus 4 loose, plus piled bundles of 10 and 6, gives 50.
  float total = (float)mStoredCount * GetAmountPerBundle() + mLoose;
  for (const sPileEntry& entry : mPile) total += entry.bundle->GetAmount();
  return total;
}

void cCityGameBundleContainer::AddPiledBundle(float amount) {
  // The new bundle is owned by this store.
  sPileEntry entry{Vector3{}, new cCityGameBundle};
  entry.bundle->Initialize(this, mKind, amount);
  cPlanetModel& planet = GetPlanetModel();
  Vector3 spot;
  planet.GetRandomSurfacePointNear(spot, mPosition, mPileMinDistance, mPileMaxDistance);
  Quaternion frame;
  cPlanetModel::MakeSurfaceOrientation(frame, mPosition, Vector3{1.0f, 0.0f, 0.0f});
  // The world offset is turned into the local frame with the inverse rotation.
  entry.offset = QuatRotateVector(QuatInverse(frame), Vector3Sub(spot, mPosition));
  mPile.push_back(entry);
  PlacePiledBundle(entry, frame);
}

void cCityGameBundleContainer::AddAmount(float amount) {
  // A negative amount is handed to RemoveAmount as a removal.
  if (amount < 0.0f) return RemoveAmount(-amount);
  const float a = GetAmountPerBundle();
  // `!(a > 0)` also rejects a NaN per-bundle amount, and a NaN or infinite amount is ignored.
  if (!(a > 0.0f) || !std::isfinite(amount)) return;  // no kind: nothing to count in
  // With a = 10, loose 4 and amount 27: bundles = 3.1, whole = 3, loose becomes 1 and stored rises
  // by 3. If capacity is 5 and stored was 4, it reaches 7, and the loop then piles two full
  // bundles and brings stored back to 5.
  const float bundles = (amount + mLoose) / a;
  const float whole = std::trunc(bundles);
  mLoose = (bundles - whole) * a;
  mStoredCount += (int)whole;
  while (mStoredCount > mCapacity) {
    AddPiledBundle(a);
    --mStoredCount;
  }
}

void cCityGameBundleContainer::RemoveAmount(float amount) {
  const float a = GetAmountPerBundle();
  if (!(a > 0.0f) || !std::isfinite(amount)) return;
  // The pile is drained first, oldest (front) first. A partial take just shrinks the oldest bundle
  // and returns, leaving the stored count and loose amount as they are.
  while (!mPile.empty() && amount != 0.0f) {
    cCityGameBundle* oldest = mPile.front().bundle;
    const float held = oldest->GetAmount();
    if (amount < held) {
      oldest->SetAmount(held - amount);
      return;
    }
    amount -= held;
    delete TakeBundle(oldest);
  }
  // Whatever is left comes out of loose, and a negative loose breaks whole stored bundles. For
  // example, a = 10, loose 2 and 25 left gives loose -23, floor(-2.3) = -3, so 3 bundles break and
  // loose becomes 7.
  mLoose -= amount;
  if (mLoose < 0.0f) {
    const int broken = -(int)std::floor(mLoose / a);
    mStoredCount -= broken;
    mLoose += (float)broken * a;
  }
}

void cCityGameBundleContainer::DepositBundle(cCityGameBundle* bundle) {
  if (!bundle) return;
  // This method neither keeps nor deletes the bundle object. Only its amount, or one full count,
  // is recorded, and at capacity it goes to the pile with its own amount.
  if (mStoredCount < mCapacity) ++mStoredCount;  // a stored bundle is a full one, whatever it held
  else AddPiledBundle(bundle->GetAmount());
}

cCityGameBundle* cCityGameBundleContainer::TakeBundle(cCityGameBundle* bundle) {
  // When a specific bundle is given, it is taken only if it is in the pile, otherwise null is
  // returned. The stored count is never touched in this case.
  if (bundle) {
    for (auto it = mPile.begin(); it != mPile.end(); ++it)
      if (it->bundle == bundle) {
        mPile.erase(it);
        return bundle;
      }
    return nullptr;
  }
  // With no bundle given, the newest pile entry (back) goes first, unlike RemoveAmount, which
  // takes from the front.
  if (!mPile.empty()) {
    cCityGameBundle* newest = mPile.back().bundle;
    mPile.pop_back();
    return newest;
  }
  if (mStoredCount < 1) return nullptr;
  // A stored count becomes a fresh, full bundle owned by this store. With nothing stored, the
  // caller gets null.
  auto* fresh = new cCityGameBundle;
  fresh->Initialize(this, mKind, GetAmountPerBundle());
  --mStoredCount;
  return fresh;
}

// ---- the city's global stores ----

cIInteraction* cCityGameCityBundleContainer::GetDefaultInteraction() {
  return GetCityBehavior<cCityGameBehaviorSaveBundle>();
}

void cCityGameCityBundleContainer::Setup(cCityGameObject* owner, uint32_t kind) {
  SetOwner(owner);
  mKind = kind;
}

void cCityGameCityBundleContainer::EndUsersInteractions() {
  // mClosed is set before the base call, so bundles handed back while interactions end are deleted
  // by AddBundle rather than kept.
  AddRef();
  mClosed = true;
  cCityGameWorldObject::EndUsersInteractions();
  std::vector<cCityGameBundle*> bundles;
  bundles.swap(mBundles);
  for (cCityGameBundle* bundle : bundles) delete bundle;  // a removed store's bundles would be nobody's
  Release();
}

void cCityGameCityBundleContainer::AddBundle(cCityGameBundle* bundle) {
  if (!bundle) return;
  if (mClosed) {  // set down while the store is being removed (a carrier's errand ending with it)
    delete bundle;
    return;
  }
  mBundles.push_back(bundle);
  // The store takes over the bundle and its cube.
  bundle->SetOwner(this);
}

cCityGameBundle* cCityGameCityBundleContainer::RemoveBundle(cCityGameBundle* bundle) {
  // Only the first match is removed. The argument is returned even if it was not held, so a
  // non-null result does not prove membership.
  for (auto it = mBundles.begin(); it != mBundles.end(); ++it)
    if (*it == bundle) {
      mBundles.erase(it);
      break;
    }
  return bundle;
}

// Distance here is a straight line through space, not along the surface. Bundles without a cube
// are skipped, the first wins ties, and an empty store gives null.
cCityGameBundle* cCityGameCityBundleContainer::FindNearestBundle(float x, float y, float z) const {
  cCityGameBundle* best = nullptr;
  float bestDistance = 0.0f;
  for (cCityGameBundle* bundle : mBundles) {
    cSceneObject* cube = bundle->GetSceneObject();
    if (!cube) continue;
    const float d = Vector3Length(Vector3Sub(cube->GetPosition(), Vector3{x, y, z}));
    if (!best || d < bestDistance) {
      best = bundle;
      bestDistance = d;
    }
  }
  return best;
}

cCityGameBundle* cCityGameCityBundleContainer::FindBundleBySceneObject(cSceneObject* sceneObject) const {
  for (cCityGameBundle* bundle : mBundles)
    if (sceneObject && bundle->GetSceneObject() == sceneObject) return bundle;
  return nullptr;
}

float cCityGameCityBundleContainer::GetSellValue() const {
  // The front bundle's value stands for the whole store. An empty store is worth 0.
  return mBundles.empty() ? 0.0f : mBundles.front()->GetSellValue();
}

bool cCityGameCityBundleContainer::IsPickable(cCityGameWorldObject* user) {
  if (HasMotiveAtOrBelow(user, GetCityGameMotiveTuning().lowMotive)) return false;
  // A pick is offered only while users are fewer than bundles, so each user can have one.
  return GetUserCount() < GetBundleCount();
}

bool cCityGameCityBundleContainer::AcceptsUser(cCityGameWorldObject* user) {
  return !HasMotiveAtOrBelow(user, GetCityGameMotiveTuning().lowMotive);
}

float cCityGameCityBundleContainer::GetUseScore(cCityGameWorldObject* user) {
  // -1 marks the store as unusable. Otherwise the score is inverse surface distance, so 20 gives
  // 0.05, and a distance of 0 also gives -1.
  if (!user || !IsPickable(user)) return -1.0f;
  const float distance = GetPlanetModel().GetSurfaceDistance(mPosition, user->GetPosition());
  return distance > 0.0f ? 1.0f / distance : -1.0f;
}

cICityGameCursor* cCityGameBundleContainer::GetSelectionCursor(int x, int y, cSceneObject*,
                                                               const std::vector<cCityGameWorldObject*>& creatures) {
  // The holder is looked up through GetHolder, so a stale holder counts as no tribe and the menu
  // opens.
  if (dynamic_cast<cCityGameTribe*>(GetHolder())) return nullptr;  // the player cannot command at a tribe's store
  cCityGameContainerPieMenuCursor& cursor = GetCityContainerPieMenuCursor();
  cursor.OpenFor(this, x, y, creatures);
  return &cursor;
}

cICityGameCursor* cCityGameCityBundleContainer::GetSelectionCursor(int x, int y, cSceneObject*,
                                                                   const std::vector<cCityGameWorldObject*>& creatures) {
  // This store always opens the global food menu, whatever its kind.
  cCityGameGlobalFoodBundlePieMenuCursor& cursor = GetCityGlobalFoodPieMenuCursor();
  cursor.OpenFor(this, x, y, creatures);
  return &cursor;
}
