// The terrain mesh cache (".\Data\Terrain\TerrainMesh.cache"): the planet's
// patch trees as the mesh build made them, so a start reads them back instead
// of building them again. Little-endian, a 40-byte header:
//   "QVTM", u32 version, u64 source key (the heights and the sphere's
//   parameters it was built from), u64 payload bytes, u64 payload checksum,
//   u32 patch count, u32 zero;
// then per face the patches root first, each followed by its four children:
//   u32 face, X, Y, level; f32 size; 18 f32 boxes (bounds, mesh, tree: min
//   then max); f32 ground inner radius; u32 vertex count V, index count I;
//   V positions, V normals (3 f32 each), I u32 indices.
// Colours and texture coordinates are made again from the positions, so the
// colour ramp is not part of it. Nothing in it is trusted: a file whose size,
// version, source key or checksum does not match, or whose tree is not the
// one these parameters give, is refused and the mesh built again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/planet/DisplacedSphere.h"

namespace nKoPlanet {

constexpr uint32_t kTerrainMeshCacheVersion = 1;
constexpr size_t kTerrainMeshCacheHeaderBytes = 40;
constexpr size_t kTerrainMeshCacheChecksumAt = 24;  // where the payload checksum stands in the header

// How many patches each face's tree holds.
size_t PatchesPerFace(uint32_t levelCount);
// A 64-bit checksum of the bytes (not for secrets: for damage and staleness).
uint64_t ChecksumBytes(const void* data, size_t size, uint64_t seed = 0);
// What a mesh is made from: the heights, the sphere's parameters and this
// build's way of meshing them.
uint64_t TerrainMeshSourceKey(const cDisplacedSphereParams& params);

std::vector<uint8_t> EncodeTerrainMeshCache(const cDisplacedSphere& sphere, uint64_t sourceKey);
// On true, roots hold the six trees (the caller owns them), each patch's
// arrays still in the bytes, which the patches share (see FillPatchArrays).
// On false they are null and why says what was wrong.
bool DecodeTerrainMeshCache(const std::shared_ptr<const std::vector<uint8_t>>& bytes, uint64_t sourceKey,
                            const cDisplacedSphereParams& params, cTerrainPatch* roots[6], std::string& why);

// The file through the path resolver and the bounded reader; a header that
// does not match is refused before the rest is read. why then starts with the
// file's name.
bool ReadTerrainMeshCache(const std::string& spelled, uint64_t sourceKey, const cDisplacedSphereParams& params,
                          cTerrainPatch* roots[6], std::string& why);
bool WriteTerrainMeshCache(const std::string& spelled, const cDisplacedSphere& sphere, uint64_t sourceKey);

}  // namespace nKoPlanet
