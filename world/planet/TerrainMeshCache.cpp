/*
 * Saves and restores the displaced sphere's six face patch trees as one byte buffer.
 * EncodeTerrainMeshCache reserves a 40-byte header, then writes each tree depth first, each root
 * before its four children. It fills the header last, with the payload's size and checksum.
 * Reading runs ReadTerrainMeshCache, then DecodeHeader on the first 40 bytes alone, then the whole
 * file, then DecodeTerrainMeshCache, which rechecks size and checksum and rebuilds each tree
 * through DecodePatch in the same order. Decoded patches leave their vertex and index arrays in
 * the shared buffer, found by offset and counts, and EncodePatch writes such arrays back from
 * there.
 */
#include "world/planet/TerrainMeshCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/Sys.h"
#include "world/planet/PatchMesh.h"

namespace nKoPlanet {

// Every number goes in and out by memcpy of its host bytes, so a file written here reads back only
// on a host of the same byte order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the cache's values are copied as the host's own");
// Each position and normal is written and read as 12 bytes in one copy, so the type must be
// exactly that size.
static_assert(sizeof(Ru::Math::Vector3) == 12, "positions and normals are copied whole");

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'T', 'M'};

// Callers pass bit counts between 1 and 63 only: ChecksumBytes uses 1, 7, 11, 12, 18 and 31.
uint64_t RotateLeft(uint64_t v, int bits) { return (v << bits) | (v >> (64 - bits)); }

void Put(std::vector<uint8_t>& out, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) { Put(out, &v, 4); }
void PutU64(std::vector<uint8_t>& out, uint64_t v) { Put(out, &v, 8); }
void PutFloat(std::vector<uint8_t>& out, float v) { Put(out, &v, 4); }
void PutVector(std::vector<uint8_t>& out, const Ru::Math::Vector3& v) { Put(out, &v, 12); }

// The order here must match DecodePatch field for field: four head words, size, six boxes, radius,
// both counts, the arrays, then the children depth first. Null children are skipped.
void EncodePatch(std::vector<uint8_t>& out, const cTerrainPatch& patch) {
  PutU32(out, patch.face);
  PutU32(out, patch.X);
  PutU32(out, patch.Y);
  PutU32(out, patch.level);
  PutFloat(out, patch.size);
  for (const Ru::Math::Vector3* box : {&patch.boundsMin, &patch.boundsMax, &patch.meshMin, &patch.meshMax,
                                       &patch.treeMin, &patch.treeMax})
    PutVector(out, *box);
  PutFloat(out, patch.groundInnerRadius);
  PutU32(out, static_cast<uint32_t>(patch.VertexCount()));
  PutU32(out, static_cast<uint32_t>(patch.IndexCount()));
  if (patch.cachedBytes) {  // still as read: written back as it stands
    Put(out, patch.cachedBytes->data() + patch.cachedAt, size_t{patch.cachedVertexCount} * 24 + size_t{patch.cachedIndexCount} * 4);
  } else {
    // Positions, then normals, then indices: the same layout as the cached run above.
    Put(out, patch.positions.data(), patch.positions.size() * 12);
    Put(out, patch.normals.data(), patch.normals.size() * 12);
    Put(out, patch.indices.data(), patch.indices.size() * 4);
  }
  for (const cTerrainPatch* child : patch.children)
    if (child) EncodePatch(out, *child);
}

// Reads the bytes in order and never past their end.
class cCacheBytes {
 public:
  cCacheBytes(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  size_t Remaining() const { return mSize - mAt; }
  const uint8_t* Here() const { return mData + mAt; }
  size_t At() const { return mAt; }
  void Skip(size_t size) { mAt += std::min(size, Remaining()); }
  // A short read is refused and leaves the position where it was. Skip instead clamps at the end,
  // so mAt never passes mSize and Remaining never wraps.
  bool Copy(void* to, size_t size) {
    if (size > Remaining()) return false;
    if (size != 0) std::memcpy(to, mData + mAt, size);
    mAt += size;
    return true;
  }
  bool U32(uint32_t& v) { return Copy(&v, 4); }
  bool U64(uint64_t& v) { return Copy(&v, 8); }
  bool Float(float& v) { return Copy(&v, 4); }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mAt = 0;
};

bool Refuse(std::string& why, const std::string& reason) {
  why = reason;
  return false;
}

// Infinity and NaN are the floats whose exponent bits are all set.
bool AllFinite(const uint8_t* floats, size_t count) {
  // Scans every float with no early exit; count is a number of floats, not bytes.
  bool finite = true;
  for (size_t i = 0; i < count; ++i) {
    uint32_t bits;
    std::memcpy(&bits, floats + 4 * i, 4);
    finite &= (bits & 0x7F800000u) != 0x7F800000u;
  }
  return finite;
}

// Is every one of the count indices below the vertex count?
bool IndicesWithin(const uint8_t* indices, size_t count, uint32_t vertexCount) {
  // Only the largest index matters: every index is below vertexCount exactly when the largest is.
  // With no indices the answer is true even when vertexCount is zero.
  uint32_t largest = 0;
  for (size_t i = 0; i < count; ++i) {
    uint32_t index;
    std::memcpy(&index, indices + 4 * i, 4);
    largest = std::max(largest, index);
  }
  return count == 0 || largest < vertexCount;
}

// One patch and its subtree, where Init's BuildPatch puts them: the face, place
// and level must be the ones that build gives. Its arrays are checked where
// they stand and left there, for FillPatchArrays.
bool DecodePatch(cCacheBytes& in, const std::shared_ptr<const std::vector<uint8_t>>& bytes, cTerrainPatch& patch,
                 uint32_t face, uint32_t X, uint32_t Y, uint32_t level, std::string& why) {
  // The stored face, X, Y and level must equal what the caller derives from the tree's shape, so a
  // file laid out as another tree is refused here.
  uint32_t head[4];
  if (!in.Copy(head, sizeof head)) return Refuse(why, "it ends inside a patch");
  if (head[0] != face || head[1] != X || head[2] != Y || head[3] != level)
    return Refuse(why, "its patches are not the planet's");
  patch.face = face;
  patch.X = X;
  patch.Y = Y;
  patch.level = level;
  uint32_t vertexCount = 0, indexCount = 0;
  bool read = in.Float(patch.size);
  for (Ru::Math::Vector3* box : {&patch.boundsMin, &patch.boundsMax, &patch.meshMin, &patch.meshMax, &patch.treeMin,
                                 &patch.treeMax})
    read = read && in.Copy(box, 12);
  read = read && in.Float(patch.groundInnerRadius) && in.U32(vertexCount) && in.U32(indexCount);
  if (!read) return Refuse(why, "it ends inside a patch");
  // Computed in 64 bits so that counts near 2^32 cannot wrap before the comparison with the bytes
  // left. For example, V=10 and I=30 need 360 bytes.
  const uint64_t arrays = static_cast<uint64_t>(vertexCount) * 24 + static_cast<uint64_t>(indexCount) * 4;
  if (indexCount % 3 != 0 || arrays > in.Remaining())
    return Refuse(why, "a patch holds more than the file");
  // Six floats per vertex, three of position and three of normal, all checked before the patch
  // takes any of them.
  if (!AllFinite(in.Here(), size_t{vertexCount} * 6)) return Refuse(why, "a vertex is not finite");
  if (!IndicesWithin(in.Here() + size_t{vertexCount} * 24, indexCount, vertexCount))
    return Refuse(why, "an index lies beyond its patch");
  // The patch keeps the buffer alive through the shared pointer and records where its arrays
  // start, counted from the buffer's start; the arrays themselves are not copied into the patch.
  patch.cachedBytes = bytes;
  patch.cachedAt = in.At();
  patch.cachedVertexCount = vertexCount;
  patch.cachedIndexCount = indexCount;
  in.Skip(static_cast<size_t>(arrays));
  // Level 0 patches are leaves; a patch of any other level is followed directly by its four
  // children.
  if (level == 0) return true;
  for (uint32_t i = 0; i < 4; ++i) {
    patch.children[i] = new cTerrainPatch();
    // Children of (X, Y) cover 2X-1..2X by 2Y-1..2Y, taken in the order (2X-1, 2Y-1), (2X, 2Y-1),
    // (2X, 2Y), (2X-1, 2Y). From the root (1, 1) that gives (1,1), (2,1), (2,2), (1,2).
    const uint32_t childX = 2 * X - 1 + (i == 1 || i == 2), childY = 2 * Y - 1 + (i == 2 || i == 3);
    if (!DecodePatch(in, bytes, *patch.children[i], face, childX, childY, level - 1, why)) return false;
  }
  return true;
}

// The header's fields in file order; the magic and the trailing zero word are checked but not
// kept.
struct sHeader {
  uint32_t version = 0;
  uint64_t sourceKey = 0, payloadBytes = 0, checksum = 0;
  uint32_t patchCount = 0;
};

bool DecodeHeader(const uint8_t* data, size_t size, uint64_t sourceKey, const cDisplacedSphereParams& params,
                  sHeader& header, std::string& why) {
  cCacheBytes in(data, size);
  char magic[4];
  uint32_t zero = 0;
  // The fields are read in file order and the first short read refuses; the 40 bytes cover them
  // all.
  if (!in.Copy(magic, 4) || !in.U32(header.version) || !in.U64(header.sourceKey) || !in.U64(header.payloadBytes) ||
      !in.U64(header.checksum) || !in.U32(header.patchCount) || !in.U32(zero))
    return Refuse(why, "it is shorter than its header");
  if (std::memcmp(magic, kMagic, 4) != 0 || zero != 0) return Refuse(why, "it is not a terrain mesh cache");
  if (header.version != kTerrainMeshCacheVersion)
    return Refuse(why, "it is of version " + std::to_string(header.version) + ", not " +
                  std::to_string(kTerrainMeshCacheVersion));
  if (header.sourceKey != sourceKey) return Refuse(why, "it was made from other terrain");
  // For example, levelCount 3 gives 6 × (1 + 4 + 16) = 126 patches.
  if (header.patchCount != 6 * PatchesPerFace(params.levelCount))
    return Refuse(why, "its patch count is not the planet's");
  return true;
}

}  // namespace

size_t PatchesPerFace(uint32_t levelCount) {
  size_t count = 0;
  // Level l holds 4^l patches, so levelCount 3 gives 1 + 4 + 16 = 21; zero levels give zero.
  for (uint32_t level = 0; level < levelCount; ++level) count += size_t{1} << (2 * level);
  return count;
}

uint64_t ChecksumBytes(const void* data, size_t size, uint64_t seed) {
  // Four lanes of multiply and rotate over 8-byte words, then the tail a byte
  // at a time, then a final mix: fast enough to run over tens of megabytes.
  constexpr uint64_t k1 = 0x9E3779B185EBCA87ull, k2 = 0xC2B2AE3D27D4EB4Full, k3 = 0x165667B19E3779F9ull;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // Every lane starts from the seed, so the same bytes under another seed give another sum;
  // TerrainMeshSourceKey chains calls this way.
  uint64_t lane[4] = {seed + k1 + k2, seed + k2, seed, seed - k1};
  size_t at = 0;
  // Whole 32-byte blocks feed the four lanes 8 bytes each; 40 bytes, for example, give one block
  // and an 8-byte tail for the byte loop.
  for (; size - at >= 32; at += 32)
    for (int i = 0; i < 4; ++i) {
      uint64_t word;
      std::memcpy(&word, bytes + at + 8 * i, 8);
      lane[i] = RotateLeft(lane[i] + word * k2, 31) * k1;
    }
  uint64_t h = RotateLeft(lane[0], 1) + RotateLeft(lane[1], 7) + RotateLeft(lane[2], 12) + RotateLeft(lane[3], 18);
  h += size;
  for (; at < size; ++at) h = RotateLeft(h ^ (bytes[at] * k3), 11) * k1;
  h ^= h >> 33;
  h *= k2;
  h ^= h >> 29;
  h *= k3;
  h ^= h >> 32;
  return h;
}

uint64_t TerrainMeshSourceKey(const cDisplacedSphereParams& params) {
  // The version goes in first, so raising kTerrainMeshCacheVersion changes every key as well as
  // failing the version check.
  std::vector<uint8_t> fields;
  PutU32(fields, kTerrainMeshCacheVersion);
  PutU32(fields, params.gridExponent);
  PutU32(fields, params.levelCount);
  for (float f : {params.activation1, params.activation2, params.activation3, params.activation4, params.activation5,
                  params.radius})
    PutFloat(fields, f);
  PutU32(fields, params.skirts);
  uint64_t key = ChecksumBytes(fields.data(), fields.size());
  if (params.heightMap) {
    const std::vector<float>& cells = params.heightMap->Cells();
    PutU32(fields, params.heightMap->GetWidth());
    PutU32(fields, params.heightMap->GetHeight());
    // With a height map, its width and height are appended to the fields, and the fields are
    // checksummed again seeded with the first key. That result then seeds the checksum over every
    // height cell, so a change to any cell, the size or a parameter changes the key.
    key = ChecksumBytes(cells.data(), cells.size() * sizeof(float), ChecksumBytes(fields.data(), fields.size(), key));
  }
  return key;
}

std::vector<uint8_t> EncodeTerrainMeshCache(const cDisplacedSphere& sphere, uint64_t sourceKey) {
  // Starts with 40 zero bytes reserved. The header is built once the payload's size and checksum
  // are known and copied over them.
  std::vector<uint8_t> out(kTerrainMeshCacheHeaderBytes);
  size_t patches = 0;
  for (uint32_t face = 0; face < 6; ++face)
    if (const cTerrainPatch* root = sphere.GetRoot(face)) {
      EncodePatch(out, *root);
      // Counts the root's whole tree from its level: a root at level 2 adds 21.
      patches += PatchesPerFace(root->level + 1);
    }
  std::vector<uint8_t> header;
  Put(header, kMagic, 4);
  PutU32(header, kTerrainMeshCacheVersion);
  PutU64(header, sourceKey);
  const size_t payload = out.size() - kTerrainMeshCacheHeaderBytes;
  PutU64(header, payload);
  // The checksum covers the payload only, not the header.
  PutU64(header, ChecksumBytes(out.data() + kTerrainMeshCacheHeaderBytes, payload));
  PutU32(header, static_cast<uint32_t>(patches));
  PutU32(header, 0);
  std::memcpy(out.data(), header.data(), kTerrainMeshCacheHeaderBytes);
  return out;
}

bool DecodeTerrainMeshCache(const std::shared_ptr<const std::vector<uint8_t>>& bytes, uint64_t sourceKey,
                            const cDisplacedSphereParams& params, cTerrainPatch* roots[6], std::string& why) {
  // The roots are nulled first, so every false return leaves them null.
  for (int face = 0; face < 6; ++face) roots[face] = nullptr;
  const uint8_t* data = bytes->data();
  const size_t size = bytes->size();
  sHeader header;
  if (!DecodeHeader(data, size, sourceKey, params, header, why)) return false;
  // The buffer must be exactly header plus payload, and this is checked before the checksum is
  // computed.
  if (header.payloadBytes != size - kTerrainMeshCacheHeaderBytes)
    return Refuse(why, "it holds " + std::to_string(size) + " bytes where its header says " +
                  std::to_string(header.payloadBytes + kTerrainMeshCacheHeaderBytes));
  const uint8_t* payload = data + kTerrainMeshCacheHeaderBytes;
  if (ChecksumBytes(payload, header.payloadBytes) != header.checksum) return Refuse(why, "its checksum does not match");
  cCacheBytes in(data, size);  // read from the payload on, each patch's place counted from the file's start
  in.Skip(kTerrainMeshCacheHeaderBytes);
  // The trees stay owned here until all six decode and the payload is used up exactly; only then
  // are they handed to roots.
  std::unique_ptr<cTerrainPatch> trees[6];
  // Each root sits at the top level, levelCount - 1, at place (1, 1).
  const uint32_t top = params.levelCount == 0 ? 0 : params.levelCount - 1u;
  for (uint32_t face = 0; face < 6; ++face) {
    trees[face] = std::make_unique<cTerrainPatch>();
    if (!DecodePatch(in, bytes, *trees[face], face, 1, 1, top, why)) return false;
  }
  // Bytes left over after the sixth tree refuse the file.
  if (in.Remaining() != 0) return Refuse(why, "it holds more than its patches");
  for (int face = 0; face < 6; ++face) roots[face] = trees[face].release();
  return true;
}

bool ReadTerrainMeshCache(const std::string& spelled, uint64_t sourceKey, const cDisplacedSphereParams& params,
                          cTerrainPatch* roots[6], std::string& why) {
  for (int face = 0; face < 6; ++face) roots[face] = nullptr;
  std::string refusal;
  FILE* file = Sys_OpenFileToRead(spelled, SysFileKind::TerrainMeshCache, refusal);
  if (!file) {
    if (!refusal.empty()) why = refusal;  // names the file itself
    else if (!Sys_PathExists(spelled)) why = Sys_ResolvePath(spelled) + ": there is none";
    else if (!Sys_IsRegularFile(spelled)) why = Sys_ResolvePath(spelled) + ": it is not a regular file";
    else why = Sys_ResolvePath(spelled) + ": it cannot be opened";
    return false;
  }
  // The header first: a zero-filled, foreign or stale file is refused unread.
  auto read = std::make_shared<std::vector<uint8_t>>(kTerrainMeshCacheHeaderBytes);
  std::vector<uint8_t>& bytes = *read;
  // Only the header's 40 bytes are read first; got may be fewer, and DecodeHeader then refuses a
  // short file.
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  sHeader header;
  bool ok = false;
  if (std::ferror(file)) why = "it cannot be read";
  else if (DecodeHeader(bytes.data(), got, sourceKey, params, header, why)) {
    struct stat st {};
    const uint64_t expected = header.payloadBytes + kTerrainMeshCacheHeaderBytes;
    // The size on disk must equal header plus payload and stay within the platform's bound for
    // this kind of file before the buffer grows to it.
    if (fstat(fileno(file), &st) != 0 || static_cast<uint64_t>(st.st_size) != expected ||
        expected > Sys_FileBound(SysFileKind::TerrainMeshCache)) {
      why = "it holds " + std::to_string(st.st_size) + " bytes where its header says " + std::to_string(expected);
    } else {
      bytes.resize(static_cast<size_t>(expected));
      const size_t rest = bytes.size() - kTerrainMeshCacheHeaderBytes;
      // The rest lands after the header already in the buffer, so the whole file sits in the one
      // shared buffer the decoded patches keep.
      if (std::fread(bytes.data() + kTerrainMeshCacheHeaderBytes, 1, rest, file) != rest) why = "it cannot be read";
      else ok = true;
    }
  }
  // The file is closed on every path past opening, before any decoding.
  std::fclose(file);
  if (ok && DecodeTerrainMeshCache(read, sourceKey, params, roots, why)) return true;
  // Any failure after opening gets the resolved path in front of its reason.
  why = Sys_ResolvePath(spelled) + ": " + why;
  return false;
}

bool WriteTerrainMeshCache(const std::string& spelled, const cDisplacedSphere& sphere, uint64_t sourceKey) {
  const std::vector<uint8_t> bytes = EncodeTerrainMeshCache(sphere, sourceKey);
  return Sys_ReplaceFileWith(spelled, bytes.data(), bytes.size());
}

}  // namespace nKoPlanet
