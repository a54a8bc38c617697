// Fuzzes the terrain mesh cache reader: any bytes are refused or read, never
// crash, hang or read out of bounds, and a tree read holds only indices within
// its patches. The payload checksum is put right first, so the fuzzer reaches
// the checks behind it; the source key is the file's own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "world/planet/PlanetModel.h"
#include "world/planet/TerrainMeshCache.h"

using namespace nKoPlanet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto shared = std::make_shared<std::vector<uint8_t>>(data, data + size);
  std::vector<uint8_t>& bytes = *shared;
  uint64_t key = 0;
  if (size >= kTerrainMeshCacheHeaderBytes) {
    std::memcpy(&key, bytes.data() + 8, 8);
    const size_t payload = size - kTerrainMeshCacheHeaderBytes;
    const uint64_t sum = ChecksumBytes(bytes.data() + kTerrainMeshCacheHeaderBytes, payload);
    std::memcpy(bytes.data() + kTerrainMeshCacheChecksumAt, &sum, 8);
  }
  cTerrainPatch* roots[6];
  std::string why;
  if (!DecodeTerrainMeshCache(shared, key, cPlanetModel::TerrainSphereParams(nullptr), roots, why)) return 0;
  cDisplacedSphere sphere;
  sphere.AdoptPatches(cPlanetModel::TerrainSphereParams(nullptr), roots);
  // What was read writes back byte for byte, before its arrays are moved in and after.
  if (EncodeTerrainMeshCache(sphere, key) != bytes) __builtin_trap();
  sphere.FillAllPatchArrays();
  std::vector<const cTerrainPatch*> stack(roots, roots + 6);
  while (!stack.empty()) {
    const cTerrainPatch* patch = stack.back();
    stack.pop_back();
    if (patch->normals.size() != patch->positions.size() || patch->colours.size() != patch->positions.size())
      __builtin_trap();
    for (uint32_t index : patch->indices)
      if (index >= patch->positions.size()) __builtin_trap();
    for (const cTerrainPatch* child : patch->children)
      if (child) stack.push_back(child);
  }
  if (EncodeTerrainMeshCache(sphere, key) != bytes) __builtin_trap();
  return 0;
}
