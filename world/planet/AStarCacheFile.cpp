// The navigation graph's cache file, little-endian 4-byte values, no header:
//   u32 N, then N nodes of x, y, z, w (float32);
//   u32 M layers, then per layer its edges as (u32 from, u32 to, float32 cost),
//   ascending by from and then to, closed by the terminator u32 0xFFFFFFFF.
// A load checks the whole file before the graph changes: a damaged cache is
// refused and the caller builds the graph afresh.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/Sys.h"
#include "world/planet/AStarGraph.h"

namespace {

constexpr uint32_t kSectionEnd = 0xFFFFFFFFu;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  PutU32(out, bits);
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the file's values are copied as the host's own");
static_assert(sizeof(cAStarNode) == 16 && sizeof(cAStarGraph::cEdge) == 12, "records are copied whole");

uint32_t U32At(const uint8_t* at) {
  uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

// Infinity and NaN are the floats whose exponent bits are all set.
bool IsFiniteBits(uint32_t bits) { return (bits & 0x7F800000u) != 0x7F800000u; }

}  // namespace

std::vector<uint8_t> cAStarGraph::EncodeCache() const {
  std::vector<uint8_t> out;
  PutU32(out, static_cast<uint32_t>(mNodes.size()));
  for (const cAStarNode& n : mNodes) {
    PutFloat(out, n.x);
    PutFloat(out, n.y);
    PutFloat(out, n.z);
    PutFloat(out, n.w);
  }
  PutU32(out, static_cast<uint32_t>(mLayerFunctions.size()));
  for (size_t layer = 0; layer < mLayerFunctions.size(); ++layer) {
    for (const cEdge& edge : GetEdges(static_cast<int>(layer))) {
      PutU32(out, static_cast<uint32_t>(edge.from));
      PutU32(out, static_cast<uint32_t>(edge.to));
      PutFloat(out, edge.cost);
    }
    PutU32(out, kSectionEnd);
  }
  return out;
}

bool cAStarGraph::SaveCache(const std::string& fileName) const {
  const std::vector<uint8_t> bytes = EncodeCache();
  return Sys_ReplaceFileWith(fileName, bytes.data(), bytes.size());
}

bool cAStarGraph::LoadCache(const std::string& fileName, std::string& refusal, uint32_t requiredLayers) {
  std::vector<uint8_t> bytes;
  if (!Sys_ReadWholeFile(fileName, SysFileKind::PathCache, bytes, refusal)) return false;
  return LoadCacheFromBytes(bytes.data(), bytes.size(), requiredLayers);
}

// The records are copied in blocks and then checked in one pass each: a
// whole planet's graph is millions of values, and reading them one at a time
// cost many times the file's read.
bool cAStarGraph::LoadCacheFromBytes(const uint8_t* data, size_t size, uint32_t requiredLayers) {
  if (size < 4) return false;
  const uint32_t nodeCount = U32At(data);
  size_t at = 4;
  if (nodeCount > static_cast<uint32_t>(INT32_MAX)) return false;  // nodes are int-indexed
  if (static_cast<uint64_t>(nodeCount) * 16 > size - at) return false;  // before reserving anything
  std::vector<cAStarNode> nodes(nodeCount);
  if (nodeCount != 0) std::memcpy(nodes.data(), data + at, static_cast<size_t>(nodeCount) * 16);
  at += static_cast<size_t>(nodeCount) * 16;
  bool finite = true;
  for (const cAStarNode& n : nodes) {
    uint32_t bits[4];
    std::memcpy(bits, &n, 16);
    finite &= IsFiniteBits(bits[0]) & IsFiniteBits(bits[1]) & IsFiniteBits(bits[2]) & IsFiniteBits(bits[3]);
  }
  if (!finite) return false;

  if (size - at < 4) return false;
  const uint32_t layerCount = U32At(data + at);
  at += 4;
  if (layerCount == 0) return false;
  if (requiredLayers != 0 && layerCount != requiredLayers) return false;
  if (static_cast<uint64_t>(layerCount) * 4 > size - at) return false;  // each layer needs its terminator

  std::vector<std::vector<cEdge>> lists(layerCount);
  for (std::vector<cEdge>& edges : lists) {
    // The section's 12-byte records up to its terminator, each within the
    // nodes, not to itself, its cost finite and not below zero, and strictly
    // ascending by (from, to); then copied in one block.
    size_t end = at;
    bool sound = true;
    uint64_t previous = 0;  // (from, to) of the last record; (0, 0) is refused anyway
    for (; size - end >= 4; end += 12) {
      const uint32_t from = U32At(data + end);
      if (from == kSectionEnd) break;
      if (size - end < 12) return false;
      const uint32_t to = U32At(data + end + 4), costBits = U32At(data + end + 8);
      float cost;
      std::memcpy(&cost, &costBits, 4);
      const uint64_t order = (static_cast<uint64_t>(from) << 32) | to;
      sound &= (from < nodeCount) & (to < nodeCount) & (from != to) & IsFiniteBits(costBits) & !(cost < 0.0f) &
               (order > previous);
      previous = order;
    }
    if (size - end < 4) return false;  // a section without its terminator
    if (!sound) return false;
    const size_t count = (end - at) / 12;
    edges.resize(count);
    if (count != 0) std::memcpy(edges.data(), data + at, count * 12);
    at = end + 4;
  }
  if (at != size) return false;

  mNodes.swap(nodes);
  mEdgeLists.swap(lists);
  mEdgeListSorted.assign(layerCount, 1);  // the records ascend: checked above
  if (mLayerFunctions.size() < layerCount) mLayerFunctions.resize(layerCount);
  GraphChanged();
  return true;
}
