// A creature: the pyramid body at the creature scale of its kind, two eyes
// with brows (lowered while it is in a group) and, for creature-mode
// creatures the avatar cares about, a ring at its feet.
#pragma once

#include <vector>

#include "glf/PreparedGeometry.h"
#include "world/scene/SolidShapes.h"

class cSceneShapeCreature : public tShapeClass<cSceneShapeCreature, cSceneShapePyramid> {
 public:
  explicit cSceneShapeCreature(int kind) : mKind(kind) {}
  void Draw(cSceneObject* object) override;
  // With prepared geometry on, the scene's creatures are listed between these
  // two and drawn at EndDraw as one crowd: every body and eye in one lit
  // call (an eye's triangles over its distinct vertices, each lit once), the
  // rings, pupils and brows in one unlit call each, the lighting switched
  // twice a frame rather than three times an eye. Each part is placed on the
  // processor as GL would place it (the picture may differ by rounding, a
  // shade here and there).
  void BeginDraw() override;
  void EndDraw() override;
  bool IsListingObjects() const override { return mListing; }
  Ru::Math::Vector3 GetScale() override;  // the tuning's creature scale of the kind, read on every call
  float GetBoundingRadius() override { return 3.0f; }
  const char* GetTypeName() override { return "Creature"; }
  virtual int GetCreatureKind() { return mKind; }

 private:
  // This frame's creatures in world space.
  struct cCrowd {
    std::vector<float> positions, normals, colours;  // the bodies and eyes, lit
    std::vector<uint32_t> triangles;
    std::vector<float> pupils, brows;
    std::vector<float> ringPositions, ringColours;
    std::vector<int> ringFirsts, ringCounts;
    void Clear();
  };
  void List(cSceneObject* object);
  void DrawCrowd();

  int mKind;
  bool mListing = false;
  cCrowd mCrowd;
};
