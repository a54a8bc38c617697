// Navigation graph benchmarks on the creature layer over the generated terrain:
//  - our A* against Boost Graph's astar_search on the same graph and the same
//    1,000 random pairs of land nodes: median time per query of each and their
//    ratio (the two must agree on every path cost);
//  - the creature mode's first start (build the graph, write the path cache)
//    against its next start (read the cache), with a bare read of the file as the floor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "modes/creature/CreatureNavigation.h"
#include "platform/Sys.h"
#include "world/planet/AStarGraph.h"
#include "world/planet/PlanetModel.h"

using Ru::Math::Vector3;

namespace {

// Both searches use this layer: ours through FindPath, Boost's through a copy of this layer's edge
// table.
constexpr int kLayer = kCreatureNavigationLayer;
constexpr int kPairs = 1000;

// The terrain loads for the first caller only. A failure is printed once, and every later call
// returns the same false, so each benchmark skips without trying again. The path is relative, so
// the run must start where Data lies.
bool LoadPlanetOnce() {
  static const bool loaded = [] {
    std::string error;
    if (GetPlanetModel().LoadTerrain("./Data/Terrain/terrain.bin", error)) return true;
    std::fprintf(stderr, "nav bench: %s\n", error.c_str());
    return false;
  }();
  return loaded;
}

// Built once and never freed, so the reference stays valid for the whole run. It ignores
// LoadPlanetOnce's result, so callers check the terrain before asking for the graph.
const cAStarGraph& CreatureGraph() {
  static const cAStarGraph* graph = [] {
    auto* g = new cAStarGraph();
    LoadPlanetOnce();
    AddCreatureNavigationNodesAndEdges(*g);
    g->AddLayer(CreatureTravelCost, NodeDistance);
    return g;
  }();
  return *graph;
}

// A node counts as land when a step from it to itself is not priced impassable.
bool IsLand(const cAStarNode& n) { return CreatureTravelCost(&n, &n) != kAStarImpassableCost; }

struct cPair {
  int start, goal;
};
// Drawn once from a fixed seed, so every iteration and every run times the same pairs. A draw
// whose start and goal are the same node is dropped, but the same pair may be chosen twice. With
// no land nodes the list stays empty.
const std::vector<cPair>& LandPairs() {
  static const std::vector<cPair> pairs = [] {
    const cAStarGraph& graph = CreatureGraph();
    std::vector<int> land;
    for (size_t i = 0; i < graph.GetNodeCount(); ++i)
      if (IsLand(graph.GetNode(static_cast<int>(i)))) land.push_back(static_cast<int>(i));
    std::vector<cPair> chosen;
    uint32_t seed = 20261207;
    // The modulus maps the number onto the land list. For example, r = 1,000,003 with 400,000 land
    // nodes picks land[200,003].
    auto draw = [&] {  // two draws make a 30-bit index
      const uint32_t r = static_cast<uint32_t>(Sys_RandomFrom(seed)) << 15 | static_cast<uint32_t>(Sys_RandomFrom(seed));
      return land[r % land.size()];
    };
    while (static_cast<int>(chosen.size()) < kPairs && !land.empty()) {
      const int a = draw(), b = draw();
      if (a != b) chosen.push_back({a, b});
    }
    return chosen;
  }();
  return pairs;
}

// FindPath takes positions, not node indices, so each endpoint is passed as where its node stands.
Vector3 At(const cAStarNode& n) { return Vector3{n.x, n.y, n.z}; }

// ---- the same graph for Boost: the creature layer's usable edges ----
using tBoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                          boost::property<boost::edge_weight_t, float>>;
using tVertex = boost::graph_traits<tBoostGraph>::vertex_descriptor;

// One vertex per node, with the same indices, so node numbers convert directly to vertex
// descriptors. Edges are copied only when the layer's cost is passable and the target is land, and
// the copy is weighted with that cost. Built once and never freed.
const tBoostGraph& BoostGraph() {
  static const tBoostGraph* graph = [] {
    const cAStarGraph& ours = CreatureGraph();
    auto* g = new tBoostGraph(ours.GetNodeCount());
    for (const auto& [from, targets] : ours.GetEdgeTable(kLayer))
      for (const auto& [to, cost] : targets)
        if (cost != kAStarImpassableCost && IsLand(ours.GetNode(to)))
          boost::add_edge(static_cast<tVertex>(from), static_cast<tVertex>(to), cost, *g);
    return g;
  }();
  return *graph;
}

// Boost's heuristic: the straight NodeDistance from a vertex's node to the goal. It holds a
// reference to the node graph, which must outlive the search.
class cDistanceToGoal : public boost::astar_heuristic<tBoostGraph, float> {
 public:
  cDistanceToGoal(const cAStarGraph& nodes, int goal) : mNodes(nodes), mGoal(&nodes.GetNode(goal)) {}
  float operator()(tVertex v) const { return NodeDistance(&mNodes.GetNode(static_cast<int>(v)), mGoal); }

 private:
  const cAStarGraph& mNodes;
  const cAStarNode* mGoal;
};

struct cGoalReached {};
// astar_search has no stop condition of its own. Throwing when the goal is examined ends the
// search there, and the goal's entry in the distance map then holds the cost found.
class cStopAtGoal : public boost::default_astar_visitor {
 public:
  explicit cStopAtGoal(tVertex goal) : mGoal(goal) {}
  void examine_vertex(tVertex v, const tBoostGraph&) const {
    if (v == mGoal) throw cGoalReached();
  }

 private:
  tVertex mGoal;
};

// Boost's search with its maps kept between queries; the cost to the goal, infinity when unreachable.
class cBoostSearch {
 public:
  // The three maps are sized to the vertex count once and passed to every query, so no allocation
  // for them falls inside the timed span.
  explicit cBoostSearch(const tBoostGraph& g)
      : mGraph(g), mPredecessor(boost::num_vertices(g)), mDistance(boost::num_vertices(g)), mRank(boost::num_vertices(g)) {}
  // Reaching the goal exits through the catch with its distance. A search that empties its queue
  // without examining the goal falls through to infinity, as when start and goal lie on separate
  // land masses.
  float Cost(const cAStarGraph& nodes, int start, int goal) {
    try {
      boost::astar_search(mGraph, static_cast<tVertex>(start), cDistanceToGoal(nodes, goal),
                          boost::predecessor_map(mPredecessor.data())
                              .distance_map(mDistance.data())
                              .rank_map(mRank.data())
                              .visitor(cStopAtGoal(static_cast<tVertex>(goal))));
    } catch (const cGoalReached&) {
      return mDistance[static_cast<size_t>(goal)];
    }
    return INFINITY;
  }

 private:
  const tBoostGraph& mGraph;
  std::vector<tVertex> mPredecessor;
  std::vector<float> mDistance, mRank;
};

// Our search alone; PathCost prices what it found.
bool OurSearch(const cAStarGraph& graph, int start, int goal, std::vector<cAStarNode>& path) {
  path.clear();
  return graph.FindPath(kLayer, At(graph.GetNode(start)), At(graph.GetNode(goal)), FLT_MAX, path);
}
// Sums CreatureTravelCost over consecutive nodes; an empty or one-node path costs 0. For example,
// three nodes with steps of 2.5 and 4 cost 6.5.
float PathCost(const std::vector<cAStarNode>& path) {
  float total = 0.0f;
  for (size_t i = 0; i + 1 < path.size(); ++i) total += CreatureTravelCost(&path[i], &path[i + 1]);
  return total;
}

// For an even count this takes the upper middle: of 4 sorted values, index 2.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Each iteration runs all pairs through both searches, interleaved so both see the same machine state.
void BM_AStarOursVsBoost_1000LandPairs(benchmark::State& state) {
  if (!LoadPlanetOnce()) return state.SkipWithError("no terrain.bin");
  const cAStarGraph& graph = CreatureGraph();
  cBoostSearch boostSearch(BoostGraph());
  std::vector<cAStarNode> path;
  std::vector<double> ours, theirs;
  int mismatches = 0, unreachable = 0;
  using tClock = std::chrono::steady_clock;
  // Only the search is timed on our side (t0 to t1), and PathCost runs outside both spans. A
  // mismatch is one side unreachable while the other is not, or costs differing by more than 0.1%
  // of Boost's: with b = 200, a may lie within 0.2.
  for (auto _ : state) {
    for (const cPair& p : LandPairs()) {
      const auto t0 = tClock::now();
      const bool found = OurSearch(graph, p.start, p.goal, path);
      const auto t1 = tClock::now();
      const float a = found ? PathCost(path) : INFINITY;
      const auto t1b = tClock::now();
      const float b = boostSearch.Cost(graph, p.start, p.goal);
      const auto t2 = tClock::now();
      ours.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      theirs.push_back(std::chrono::duration<double, std::micro>(t2 - t1b).count());
      if (std::isinf(a) != std::isinf(b) || (!std::isinf(a) && std::fabs(a - b) > 1e-3f * b)) ++mismatches;
      if (std::isinf(a)) ++unreachable;
    }
  }
  const double oursMedian = Median(ours), boostMedian = Median(theirs);
  state.counters["ours_median_us"] = oursMedian;
  state.counters["boost_median_us"] = boostMedian;
  state.counters["ours_per_boost"] = boostMedian > 0 ? oursMedian / boostMedian : 0.0;
  state.counters["cost_mismatches"] = mismatches;
  // Unreachable pairs are counted over all iterations, so dividing by the iteration count gives
  // the count per pass over the pairs.
  state.counters["unreachable_pairs"] = static_cast<double>(unreachable) / static_cast<double>(state.iterations());
  state.counters["nodes"] = static_cast<double>(graph.GetNodeCount());
}
BENCHMARK(BM_AStarOursVsBoost_1000LandPairs)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- first start against the next one ----
class cBenchCacheFile {
 public:
  // The process id in the name keeps simultaneous runs from sharing a cache. The static instance's
  // destructor removes the file at exit.
  cBenchCacheFile() : mPath("/tmp/quorvel_nav_bench_" + std::to_string(getpid()) + "_Paths.bin") {}
  ~cBenchCacheFile() { Sys_RemoveFile(mPath); }
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};
const cBenchCacheFile& CacheFile() {
  static cBenchCacheFile file;
  return file;
}

// The cache is removed outside the timing, so InitCreatureAStar must build the graph and write the
// cache. A true result would mean it read one instead.
void BM_CreatureGraphFirstStart_BuildAndWriteCache(benchmark::State& state) {
  if (!LoadPlanetOnce()) return state.SkipWithError("no terrain.bin");
  for (auto _ : state) {
    state.PauseTiming();
    Sys_RemoveFile(CacheFile().Path());
    cAStarGraph graph;
    state.ResumeTiming();
    if (InitCreatureAStar(graph, CacheFile().Path())) state.SkipWithError("read a cache that should not exist");
  }
}
BENCHMARK(BM_CreatureGraphFirstStart_BuildAndWriteCache)->Unit(benchmark::kMillisecond);

void BM_CreatureGraphNextStart_ReadCache(benchmark::State& state) {
  if (!LoadPlanetOnce()) return state.SkipWithError("no terrain.bin");
  // When the first-start benchmark was filtered out, the cache is written here once, untimed, so
  // every timed iteration reads it.
  if (!Sys_IsRegularFile(CacheFile().Path())) {
    cAStarGraph graph;
    InitCreatureAStar(graph, CacheFile().Path());
  }
  for (auto _ : state) {
    cAStarGraph graph;
    if (!InitCreatureAStar(graph, CacheFile().Path())) state.SkipWithError("the cache was not read");
  }
  std::vector<uint8_t> bytes;
  std::string refusal;
  // Read once more after the timing only to report the file's size.
  Sys_ReadWholeFile(CacheFile().Path(), SysFileKind::PathCache, bytes, refusal);
  state.counters["cache_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_CreatureGraphNextStart_ReadCache)->Unit(benchmark::kMillisecond);

// The cache's reader alone (read, every check, the graph's arrays filled),
// without the creature mode's look at the planet: beside the bare read below.
void BM_CreatureGraphCacheReadAndCheck(benchmark::State& state) {
  // Needs a cache written earlier in this process by the start benchmarks; run alone, it skips.
  if (!Sys_IsRegularFile(CacheFile().Path())) return state.SkipWithError("no cache written yet");
  std::string refusal;
  for (auto _ : state) {
    cAStarGraph graph;
    if (!graph.LoadCache(CacheFile().Path(), refusal, 2)) state.SkipWithError("the cache was refused");
    benchmark::DoNotOptimize(graph.GetNodeCount());
  }
}
BENCHMARK(BM_CreatureGraphCacheReadAndCheck)->Unit(benchmark::kMillisecond);

// The floor under the cache read: the file's bytes alone.
void BM_CreatureGraphCacheBareRead(benchmark::State& state) {
  if (!Sys_IsRegularFile(CacheFile().Path())) return state.SkipWithError("no cache written yet");
  // The buffer and refusal string are reused across iterations, so each iteration times the read
  // into existing storage.
  std::vector<uint8_t> bytes;
  std::string refusal;
  for (auto _ : state) {
    Sys_ReadWholeFile(CacheFile().Path(), SysFileKind::PathCache, bytes, refusal);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_CreatureGraphCacheBareRead)->Unit(benchmark::kMillisecond);

}  // namespace
