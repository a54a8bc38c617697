/*
 * Runs the city game mode. It forwards mouse input to the city cursor controller, moves the camera
 * on right-button drags and short right clicks, updates and draws every registered city object,
 * and keeps the HUD's bars in step with the player's city. Enter builds the city only while mCity
 * is null, centres the camera on it and sets up the HUD. Leave lets go of the cursors and tells
 * every object the mode is gone, and mRunning stops object updates in between. ObjectRemoved and
 * BeforeLoad drop mCity before the registry loses it. AfterLoad reconnects the loaded objects'
 * links.
 */
#include "modes/city/cCityGameMode.h"

#include "camera/Camera.h"
#include "camera/CameraControl.h"
#include "modes/city/CityWorld.h"
#include "modes/city/cursors/CityCursorController.h"
#include "modes/city/cursors/CityInputView.h"
#include "modes/city/data/CityFormulas.h"
#include "modes/city/data/CityTuning.h"
#include "modes/city/objects/CityCreation.h"
#include "modes/city/objects/CityGameCity.h"
#include "modes/civ/CivRecords.h"
#include "sim/behavior/BehaviorController.h"
#include "sim/tuning/TuningData.h"

// Types are registered at construction, before Enter or a load creates any city object.
cCityGameMode::cCityGameMode() : tModeShell<cGameMode>("City") { RegisterCityGameTypes(); }

cCityGameMode::~cCityGameMode() = default;

void cCityGameMode::Init() {
  tModeShell<cGameMode>::Init();
  LoadCityFormulasOnce();
}

void cCityGameMode::OnMouseMove(int x, int y) { GetCityCursorController().OnMouseMove(x, y); }

void cCityGameMode::OnLeftButtonUp(int x, int y) {
  tModeShell<cGameMode>::OnLeftButtonUp(x, y);
  GetCityCursorController().OnLeftButtonUp(x, y);
}

void cCityGameMode::OnLeftButtonDown(int x, int y) {
  tModeShell<cGameMode>::OnLeftButtonDown(x, y);
  GetCityCursorController().OnLeftButtonDown(x, y);
}

void cCityGameMode::OnRightButtonDown(int x, int y) {
  tModeShell<cGameMode>::OnRightButtonDown(x, y);
  GetCityCursorController().OnRightButtonDown(x, y);
  // The movement sums are cleared at the press, so each Update reads the movement since this
  // press; the timer measures how long the button is held.
  GetCityInputView().ClearMouseMovement();
  mRightDragging = true;
  mRightPressTimer.Restart();
}

void cCityGameMode::OnRightButtonUp(int x, int y) {
  tModeShell<cGameMode>::OnRightButtonUp(x, y);
  GetCityCursorController().OnRightButtonUp(x, y);
  mRightDragging = false;
  // A release sooner than kCameraClickMs after the press is a click and moves the camera to the
  // clicked point; a longer hold was a drag.
  if (mRightPressTimer.GetElapsed() < kCameraClickMs) GetCityInputView().MoveCameraTo(x, y);
  mRightPressTimer.Stop();
}

void cCityGameMode::Update(unsigned int ms) {
  tModeShell<cGameMode>::Update(ms);
  // Tuning is reloaded before the cursors and objects update, so an edited file takes effect in
  // the same frame.
  ReloadChangedTuningData();
  GetCityCursorController().Update(ms);
  if (mRightDragging) {
    // The sums are cleared at the press only: every frame passes the whole movement since then.
    int dx = 0, dy = 0;
    GetCityInputView().GetMouseMovement(dx, dy);
    SetCameraMouseMove(dx, dy);
  }
  GetBehaviorController().Update(ms);
  // The behaviour controller runs in every Update, but objects update only between Enter and
  // Leave.
  if (mRunning) GetCityObjectRegistry().UpdateAll(ms);
}

void cCityGameMode::Enter() {
  tModeShell<cGameMode>::Enter();
  SetCameraScriptFile(".\\Data\\Scripts\\city_camera.txt");
  LoadCityFormulasOnce();
  // The city is made only while mCity is null: on the first Enter, or after ObjectRemoved or
  // BeforeLoad cleared it. The cursor controller is given the result even when creation failed.
  if (!mCity) {
    mCity = CreateRegisteredCityObject<cCityGameCity>();
    if (mCity) mCity->Setup();
    GetCityCursorController().SetCity(mCity);
  }
  if (mCity && mCity->GetCommon()) {
    const Ru::Math::Vector3 home = mCity->GetCommon()->GetPosition();
    // The camera is given a pointer to the first coordinate of a local copy of the city's
    // position.
    CenterCameraOn(&home.x);
  }
  GetCityObjectRegistry().EnterAll();
  mRunning = true;
  const cCityGameTuning& tuning = GetCityGameTuning();
  // Population, Money and Food are given a range of 0.
  mHud.AddBar("Population:", kGLFBarStyleNumber, 0.0f, 2);
  mHud.AddBar("Happiness:", kGLFBarStyleSigned, tuning.happinessBarRange, 2);
  mHud.AddBar("Money:", kGLFBarStyleNumber, 0.0f, 2);
  mHud.AddBar("Food:", kGLFBarStyleNumber, 0.0f, 2);
  mHud.AddBar("Housing:", kGLFBarStyleSigned, 0.0f, 2);
  mHud.SetValue("Population:", 0.0f);
  // Happiness is shown relative to 50: a happiness of 65 shows as +15 within the tuned range.
  mHud.SetValue("Happiness:", mCity ? mCity->GetHappiness() - 50.0f : 0.0f);
  mHud.SetValue("Money:", 0.0f);
  mHud.SetValue("Food:", 0.0f);
  mHud.SetValue("Housing:", 0.0f);
  // The title bar measures population against the goal; RefreshHud reads the goal again each
  // frame.
  mHud.InitTitleBar("Population Goal:", (float)tuning.cityPopulationGoal);
  mHud.SetTitleValue(0.0f);
}

void cCityGameMode::Leave() {
  tModeShell<cGameMode>::Leave();
  GetCityCursorController().LetGoOfAll();
  GetCityObjectRegistry().LeaveAll();
  mRunning = false;
}

void cCityGameMode::RefreshHud() {
  if (!mCity) return;
  // Housing's range is the capacity and its value the free places: capacity 20 with population 14
  // shows 6.
  mHud.SetRange("Housing:", (float)mCity->GetHousingCapacity());
  mHud.SetValue("Population:", (float)mCity->GetPopulation());
  mHud.SetValue("Happiness:", mCity->GetHappiness() - 50.0f);
  mHud.SetSecondaryValue("Happiness:", mCity->GetPartyBonus());
  mHud.SetValue("Money:", mCity->GetMoney());
  mHud.SetValue("Food:", GetCityFood());
  mHud.SetValue("Housing:", (float)(mCity->GetHousingCapacity() - mCity->GetPopulation()));
  mHud.SetTitleRange((float)GetCityGameTuning().cityPopulationGoal);  // re-read when its file is edited
  mHud.SetTitleValue((float)mCity->GetPopulation());
}

void cCityGameMode::OnRender() {
  // The base render runs first, so objects, cursors and the HUD draw over it; the HUD is refreshed
  // just before it is drawn, so it shows this frame's values.
  cGameMode::OnRender();
  GetCityObjectRegistry().DrawAll();
  GetCityCursorController().Draw();
  RefreshHud();
  mHud.Draw(kGLFHudPanelX, kGLFHudPanelY);
}

void cCityGameMode::ObjectRemoved(Ko::cIGameData* object) {
  // Only the player's city's own common object counts; other types, or a common object with
  // another id, return early.
  if (!mCity || !object || object->GetTypeId() != cCityCommon::kTypeId) return;
  cCityCommon* own = mCity->GetCommon();
  if (!own || static_cast<cCityCommon*>(object)->GetId() != own->GetId()) return;
  cCityGameCity* city = mCity;
  // mCity is cleared and the cursors let go before RemoveNow, so nothing in the mode points at the
  // city while it is removed.
  mCity = nullptr;
  GetCityCursorController().LetGoOfAll();
  GetCityCursorController().SetCity(nullptr);
  GetCityObjectRegistry().RemoveNow(city);
}

void cCityGameMode::BeforeLoad() {
  GetCityCursorController().LetGoOfAll();
  // The city pointer is dropped before the registry is emptied for the load; AfterLoad does not
  // set it again.
  mCity = nullptr;
  GetCityCursorController().SetCity(nullptr);
  GetCityObjectRegistry().Clear();
}

void cCityGameMode::AfterLoad() { GetCityObjectRegistry().ResolveAllLinks(); }
