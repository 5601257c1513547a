// The route search and the GPS line on a tile-sized graph: a road grid of 60 × 60 cells of
// 50 m over 3 km, a node at every crossing and one halfway along every block (25 m apart,
// 11 041 nodes).
//   BM_SearchSliced    corner to corner at the game's 200 expansions per frame: frames to
//                      answer, expansions, CPU per frame while searching (mean and worst);
//   BM_SearchWhole     the same search in one go (limit 0) in one frame: its total CPU;
//   BM_IdleFrame       that frame with nothing asked (to take off BM_SearchWhole);
//   BM_PlainHeapAStar  a plain binary-heap A* over the same graph (index arrays, no
//                      frames): the yardstick for the search's total CPU (same path length);
//   BM_GpsDriving      a frame of a drive: the vehicle at 20 m/s along a grid road, the GPS
//                      asking every frame for a route to a city in another tile, the line laid
//                      on the ground; the GPS's own work in the frame as "gps_us".
// The same on the largest built tile's graph ("GPS" of "Terrain 3", from the build's data
// folder; skipped when the world is not built), from the main road's west end to its east end:
//   BM_TileSearchSliced, BM_TileSearchWhole, BM_TileIdleFrame, BM_TilePlainHeapAStar on a
//   copy of the graph alone; BM_TileGpsDriving on the loaded tile (the vehicle along the main road's kerb lane,
//   the line laid on the tile's road and ground).
#include "engine/app/Application.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Paths.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "navigation/Graphway.h"
#include "navigation/GraphwayGPS.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <queue>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kCells = 60;
constexpr float kCell = 50.0f;   // metres
constexpr int kPerSide = 2 * kCells + 1;   // nodes along each grid line, crossings and halves
constexpr float kStep = kCell / 2;

// Node ids on the grid: crossings and halfway points along x lines and z lines.
int IdAt(int i, int j) { return i * kPerSide + j; }   // i, j in 0..2*kCells, not both odd

Graphway& Grid() {
    GameObject& gps = GameObject::Create("GPS");
    GameObject::Create("Nodes", &gps.transform());
    GameObject::Create("Connections", &gps.transform());
    Graphway& g = gps.AddComponent<Graphway>();
    engine::MainLoop::RunFrame(1.0f / 60);   // read (empty)
    for (int i = 0; i < kPerSide; ++i) {
        for (int j = 0; j < kPerSide; ++j) {
            if (i % 2 == 1 && j % 2 == 1) continue;   // inside a block
            g.AddNode(IdAt(i, j), {kStep * static_cast<float>(i), 0, kStep * static_cast<float>(j)});
        }
    }
    for (int i = 0; i < kPerSide; ++i) {
        for (int j = 0; j < kPerSide; ++j) {
            if (!g.Node(IdAt(i, j))) continue;
            if (i + 1 < kPerSide && g.Node(IdAt(i + 1, j)) && j % 2 == 0) {
                g.Node(IdAt(i, j))->AddConnection(IdAt(i + 1, j), false);
                g.Node(IdAt(i + 1, j))->AddConnection(IdAt(i, j), false);
            }
            if (j + 1 < kPerSide && g.Node(IdAt(i, j + 1)) && i % 2 == 0) {
                g.Node(IdAt(i, j))->AddConnection(IdAt(i, j + 1), false);
                g.Node(IdAt(i, j + 1))->AddConnection(IdAt(i, j), false);
            }
        }
    }
    return g;
}

void Fresh() {
    engine::MainLoop::Shutdown();
    engine::Application::setHeadless(true);
}

const Vec3 kFrom{1, 0, 2};
const Vec3 kTo{3000 - 1, 0, 3000 - 2};

float Length(const GwPath& p) {
    float sum = 0;
    for (std::size_t i = 1; i + 1 < p.size(); ++i) sum += glm::distance(p[i - 1].position, p[i].position);
    return sum;
}

// A sliced search's frames: runs frames until the answer came, timing each, and reports
// the frames per search and the mean and worst frame.
struct SlicedFrames {
    double worstUs = 0, sumUs = 0;
    std::int64_t frames = 0, searches = 0;

    void RunUntil(const bool& answered) {
        while (!answered) {
            const auto t0 = Clock::now();
            engine::MainLoop::RunFrame(1.0f / 60);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            worstUs = std::max(worstUs, us);
            sumUs += us;
            ++frames;
        }
        ++searches;
    }
    void Report(benchmark::State& state) const {
        state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(searches);
        state.counters["us_per_frame"] = sumUs / static_cast<double>(frames);
        state.counters["us_worst_frame"] = worstUs;
    }
};

void BM_SearchSliced(benchmark::State& state) {
    Fresh();
    Graphway& g = Grid();
    g.pathfindFrameLimit = 200;
    SlicedFrames sliced;
    for (auto _ : state) {
        bool done = false;
        g.PathFind(kFrom, kTo, [&](std::optional<GwPath> p) {
            done = true;
            benchmark::DoNotOptimize(p);
        });
        sliced.RunUntil(done);
    }
    state.counters["expansions"] = static_cast<double>(g.lastExpansions());
    sliced.Report(state);
}
BENCHMARK(BM_SearchSliced)->Unit(benchmark::kMillisecond);

float g_wholeLength = 0;

void BM_SearchWhole(benchmark::State& state) {
    Fresh();
    Graphway& g = Grid();
    g.pathfindFrameLimit = 0;
    for (auto _ : state) {
        g.PathFind(kFrom, kTo, [&](std::optional<GwPath> p) { g_wholeLength = p ? Length(*p) : -1; });
        engine::MainLoop::RunFrame(1.0f / 60);
    }
    state.counters["expansions"] = static_cast<double>(g.lastExpansions());
    state.counters["path_m"] = g_wholeLength;
}
BENCHMARK(BM_SearchWhole)->Unit(benchmark::kMillisecond);

// The frame around the search, with the graph loaded and nothing asked: the part of
// BM_SearchWhole that is not the search.
void BM_IdleFrame(benchmark::State& state) {
    Fresh();
    Grid();
    for (auto _ : state) engine::MainLoop::RunFrame(1.0f / 60);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// The yardstick: the textbook search on arrays, with the same nearest-node scans, costs and
// heuristic, over the graph's nodes and connections.
void PlainHeapAStar(benchmark::State& state, const Graphway& g, const Vec3& from, const Vec3& to) {
    const std::size_t n = g.nodes.size();
    std::vector<Vec3> pos(n);
    std::vector<std::vector<int>> adjacency(n);
    for (std::size_t i = 0; i < n; ++i) {
        pos[i] = g.nodes[i].position;
        for (const GwConnection& c : g.nodes[i].connections) {
            if (c.disabled) continue;
            for (std::size_t k = 0; k < n; ++k) {
                if (g.nodes[k].nodeID == c.connectedNodeID) {
                    adjacency[i].push_back(static_cast<int>(k));
                    break;
                }
            }
        }
    }
    auto nearest = [&](const Vec3& p) {
        int best = -1;
        float bestD = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const float d = glm::distance(pos[i], p);
            if (best < 0 || d < bestD) {
                best = static_cast<int>(i);
                bestD = d;
            }
        }
        return best;
    };
    std::vector<float> gCost(n);
    std::vector<int> parent(n);
    std::vector<char> closed(n);
    float length = 0;
    std::int64_t expansions = 0;
    for (auto _ : state) {
        const int s = nearest(from), t = nearest(to);
        std::fill(gCost.begin(), gCost.end(), INFINITY);
        std::fill(parent.begin(), parent.end(), -1);
        std::fill(closed.begin(), closed.end(), 0);
        using Entry = std::pair<float, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        gCost[static_cast<std::size_t>(s)] = 0;
        open.push({glm::distance(pos[static_cast<std::size_t>(s)], pos[static_cast<std::size_t>(t)]), s});
        expansions = 0;
        while (!open.empty()) {
            const int u = open.top().second;
            open.pop();
            const auto uu = static_cast<std::size_t>(u);
            if (closed[uu]) continue;
            closed[uu] = 1;
            ++expansions;
            if (u == t) break;
            for (int v : adjacency[uu]) {
                const auto vv = static_cast<std::size_t>(v);
                if (closed[vv]) continue;
                const float gv = gCost[uu] + glm::distance(pos[uu], pos[vv]);
                if (gv < gCost[vv]) {
                    gCost[vv] = gv;
                    parent[vv] = u;
                    open.push({gv + glm::distance(pos[vv], pos[static_cast<std::size_t>(t)]), v});
                }
            }
        }
        std::vector<Vec3> path;
        for (int k = t; k != -1; k = parent[static_cast<std::size_t>(k)]) path.push_back(pos[static_cast<std::size_t>(k)]);
        length = 0;
        for (std::size_t k = 1; k < path.size(); ++k) length += glm::distance(path[k - 1], path[k]);
        benchmark::DoNotOptimize(path);
    }
    state.counters["expansions"] = static_cast<double>(expansions);
    state.counters["path_m"] = length;
}

void BM_PlainHeapAStar(benchmark::State& state) {
    Fresh();
    PlainHeapAStar(state, Grid(), kFrom, kTo);
}
BENCHMARK(BM_PlainHeapAStar)->Unit(benchmark::kMillisecond);

// Measures the GPS's own frame tick beside the rest of the frame.
class TimedGps : public GraphwayGPS {
public:
    double us = 0;
    std::int64_t ticks = 0;

protected:
    void OnFrame() override {
        const auto t0 = Clock::now();
        GraphwayGPS::OnFrame();
        us += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        ++ticks;
    }
};

void BM_GpsDriving(benchmark::State& state) {
    Fresh();
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().setPosition({-100, 0, -100});
    ground.AddComponent<engine::TerrainCollider>().SetHeights({0, 0.5f, 0.5f, 0}, 2, 3200, 3200);
    Graphway& g = Grid();
    GameObject& vehicle = GameObject::Create("Vehicle");
    vehicle.setTag("Player");
    vehicle.transform().setPosition({1500, 0, 1});
    GameObject& finish = GameObject::Create("Spawn8");
    finish.transform().setPosition({9000, 0, 1500});
    GameObject& line = GameObject::Create("GPS Route");
    line.SetActive(false);
    auto& renderer = line.AddComponent<engine::LineRenderer>();
    auto& gps = line.AddComponent<TimedGps>();
    line.SetActive(true);
    engine::MainLoop::RunFrame(1.0f / 60);   // started
    gps.finishPoint = &finish;
    gps.lineRenderer = &renderer;
    float x = 1500;
    for (int i = 0; i < 120; ++i) engine::MainLoop::RunFrame(1.0f / 60);   // a first route
    gps.us = 0;
    gps.ticks = 0;
    for (auto _ : state) {
        x += 20.0f / 60;   // 20 m/s along the grid line z = 0
        if (x > 2900) x = 1500;
        vehicle.transform().setPosition({x, 0, 1});
        engine::MainLoop::RunFrame(1.0f / 60);
    }
    state.counters["gps_us"] = gps.us / static_cast<double>(std::max<std::int64_t>(1, gps.ticks));
    state.counters["line_points"] = static_cast<double>(renderer.positions.size());
    state.counters["expansions"] = static_cast<double>(g.lastExpansions());
}
BENCHMARK(BM_GpsDriving)->Unit(benchmark::kMicrosecond);

// The largest of the built tiles' graphs (427 nodes, 767 connections).
constexpr int kLargestTile = 3;

// Loads the tile from the build's data folder beside nothing else; its graph, or none (and
// the benchmark skipped) when the world is not built.
Graphway* BuiltTile(benchmark::State& state) {
    Fresh();
    engine::Paths::SetDataDir(LINTAS_DATA_DIR);
    const std::string scene = "Terrain " + std::to_string(kLargestTile);
    if (!engine::SceneManager::SceneExists(scene)) {
        state.SkipWithError(("no " + scene + " in " LINTAS_DATA_DIR " (build the world first)").c_str());
        return nullptr;
    }
    auto load = engine::SceneManager::LoadSceneAsync(scene);
    for (int frames = 0; load && !load->isDone() && frames < 100000; ++frames) engine::MainLoop::RunFrame(1.0f / 60);
    engine::MainLoop::RunFrame(1.0f / 60);   // the graph reads its children
    if (!Graphway::instance || Graphway::instance->nodes.empty()) {
        state.SkipWithError(("no GPS graph in " + scene).c_str());
        return nullptr;
    }
    return Graphway::instance;
}

// The built tile's graph alone, copied node for node and connection for connection into a
// world with nothing else in it, so a frame's time is the search's (the tile's own objects
// cost some 55 µs a frame, more than the search).
Graphway* TileGraphAlone(benchmark::State& state) {
    struct Copy {
        std::vector<GwNode> nodes;
    };
    static Copy copy;
    if (copy.nodes.empty()) {
        Graphway* tile = BuiltTile(state);
        if (!tile) return nullptr;
        copy.nodes = tile->nodes;
    }
    Fresh();
    GameObject& gps = GameObject::Create("GPS");
    GameObject::Create("Nodes", &gps.transform());
    GameObject::Create("Connections", &gps.transform());
    Graphway& g = gps.AddComponent<Graphway>();
    engine::MainLoop::RunFrame(1.0f / 60);   // read (empty)
    for (const GwNode& n : copy.nodes) {
        GwNode& added = g.AddNode(n.nodeID, n.position);
        for (const GwConnection& c : n.connections) added.AddConnection(c.connectedNodeID, c.disabled);
    }
    return &g;
}

// The graph's two ends along x: the main road's nodes on the tile's west and east edges.
std::pair<Vec3, Vec3> Ends(const Graphway& g) {
    Vec3 west = g.nodes.front().position, east = west;
    for (const GwNode& n : g.nodes) {
        if (n.position.x < west.x) west = n.position;
        if (n.position.x > east.x) east = n.position;
    }
    return {west, east};
}

void BM_TileSearchSliced(benchmark::State& state) {
    Graphway* g = TileGraphAlone(state);
    if (!g) return;
    const auto [from, to] = Ends(*g);
    g->pathfindFrameLimit = 200;
    SlicedFrames sliced;
    float length = 0;
    for (auto _ : state) {
        bool done = false;
        g->PathFind(from, to, [&](std::optional<GwPath> p) {
            done = true;
            length = p ? Length(*p) : -1;
        });
        sliced.RunUntil(done);
    }
    state.counters["nodes"] = static_cast<double>(g->nodes.size());
    state.counters["expansions"] = static_cast<double>(g->lastExpansions());
    state.counters["path_m"] = length;
    sliced.Report(state);
}
BENCHMARK(BM_TileSearchSliced)->Unit(benchmark::kMicrosecond);

void BM_TileSearchWhole(benchmark::State& state) {
    Graphway* g = TileGraphAlone(state);
    if (!g) return;
    const auto [from, to] = Ends(*g);
    g->pathfindFrameLimit = 0;
    float length = 0;
    for (auto _ : state) {
        g->PathFind(from, to, [&](std::optional<GwPath> p) { length = p ? Length(*p) : -1; });
        engine::MainLoop::RunFrame(1.0f / 60);
    }
    state.counters["expansions"] = static_cast<double>(g->lastExpansions());
    state.counters["path_m"] = length;
}
BENCHMARK(BM_TileSearchWhole)->Unit(benchmark::kMicrosecond);

// The frame around the tile's search with nothing asked: the part of BM_TileSearchWhole
// that is not the search.
void BM_TileIdleFrame(benchmark::State& state) {
    if (!TileGraphAlone(state)) return;
    for (auto _ : state) engine::MainLoop::RunFrame(1.0f / 60);
}
BENCHMARK(BM_TileIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_TilePlainHeapAStar(benchmark::State& state) {
    Graphway* g = TileGraphAlone(state);
    if (!g) return;
    const auto [from, to] = Ends(*g);
    PlainHeapAStar(state, *g, from, to);
}
BENCHMARK(BM_TilePlainHeapAStar)->Unit(benchmark::kMicrosecond);

// A drive along the tile's main road at 20 m/s in the eastbound kerb lane, the GPS asking
// every frame for a route to a city far east (another tile), the line laid on the tile.
void BM_TileGpsDriving(benchmark::State& state) {
    Graphway* g = BuiltTile(state);
    if (!g) return;
    const auto [west, east] = Ends(*g);
    GameObject& vehicle = GameObject::Create("Vehicle");
    vehicle.setTag("Player");
    GameObject& finish = GameObject::Create("Spawn8");
    finish.transform().setPosition({east.x + 12000, 0, east.z});
    GameObject& line = GameObject::Create("GPS Route");
    line.SetActive(false);
    auto& renderer = line.AddComponent<engine::LineRenderer>();
    auto& gps = line.AddComponent<TimedGps>();
    line.SetActive(true);
    const float x0 = west.x + 100, x1 = east.x - 100;
    float x = x0;
    auto place = [&] { vehicle.transform().setPosition({x, west.y, west.z + 5.25f}); };
    place();
    engine::MainLoop::RunFrame(1.0f / 60);   // started
    gps.finishPoint = &finish;
    gps.lineRenderer = &renderer;
    for (int i = 0; i < 120; ++i) engine::MainLoop::RunFrame(1.0f / 60);   // a first route
    gps.us = 0;
    gps.ticks = 0;
    for (auto _ : state) {
        x += 20.0f / 60;
        if (x > x1) x = x0;
        place();
        engine::MainLoop::RunFrame(1.0f / 60);
    }
    state.counters["gps_us"] = gps.us / static_cast<double>(std::max<std::int64_t>(1, gps.ticks));
    state.counters["line_points"] = static_cast<double>(renderer.positions.size());
    state.counters["expansions"] = static_cast<double>(g->lastExpansions());
    engine::MainLoop::Shutdown();
}
BENCHMARK(BM_TileGpsDriving)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
