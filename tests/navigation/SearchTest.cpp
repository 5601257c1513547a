// The route search: its answers, ties, pauses and queue (one table), the binary-heap open
// list against a plain transcription of the list scan on random graphs, and the bound on
// each requester's waiting requests.
#include "navigation/NavFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "navigation/Graphway.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using engine::Vec3;
using nav_test::Answers;
using nav_test::Link;
using nav_test::Positions;

namespace {

// The frame counter the answers are stamped with: frame 1 is the first frame after the
// requests were made.
struct Clock {
    test::World& world;
    int frame = 0;
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            world.RunFrames(1);
        }
    }
};

// A line of `count` nodes along +x, 10 m apart, ids 0.., each joined to the next.
void Chain(Graphway& g, int count) {
    for (int i = 0; i < count; ++i) g.AddNode(i, {10.0f * static_cast<float>(i), 0, 0});
    for (int i = 1; i < count; ++i) Link(g, i - 1, i);
}

// Two points whose distances from the origin round to the same value although their squared
// distances differ; the first has the larger square.
std::pair<Vec3, Vec3> RoundingTwins() {
    Vec3 previous(0);
    for (float x = 99.0f; x < 101.0f; x = std::nextafter(x, 200.0f)) {
        const Vec3 p(x, 3.0f, 0.0f);
        const float s = glm::dot(p, p), before = glm::dot(previous, previous);
        if (before != 0 && s != before && glm::length(p) == glm::length(previous)) return {p, previous};
        previous = p;
    }
    return {};
}

TEST(RouteSearch, AnswersTiesPausesAndQueue) {
    struct Case {
        const char* what;
        std::function<void(Graphway&)> graph;
        Vec3 origin, target;
        int limit;
        int requests;                       // all made in the same frame
        std::optional<std::vector<int>> route;   // node ids before the target; none: no route
        std::vector<int> answerFrames;
        std::int64_t expansions;
    };
    auto chain3 = [](Graphway& g) { Chain(g, 3); };
    auto chain450 = [](Graphway& g) { Chain(g, 450); };
    std::vector<int> all450(450);
    for (int i = 0; i < 450; ++i) all450[static_cast<std::size_t>(i)] = i;
    const std::vector<Case> cases = {
        {"origin and target nearest the same node", chain3, {1, 0, 1}, {-3, 0, 2}, 200, 1, std::vector{0}, {1}, 1},
        {"target past the last node", chain3, {0, 0, 0}, {900, 0, 40}, 200, 1, std::vector{0, 1, 2}, {1}, 3},
        {"two nodes equally near the origin: the one read first starts",
         [](Graphway& g) {
             g.AddNode(5, {-10, 0, 0});
             g.AddNode(4, {10, 0, 0});
             g.AddNode(6, {0, 0, 30});
             Link(g, 5, 6);
             Link(g, 4, 6);
         },
         {0, 0, 0}, {0, 0, 31}, 200, 1, std::vector{5, 6}, {1}, 2},
        // Nearest compares the distances: a smaller square that rounds to the same distance
        // does not win over the node read first.
        {"two distances that round alike: the one read first starts",
         [](Graphway& g) {
             const auto [larger, smaller] = RoundingTwins();
             ASSERT_NE(glm::dot(larger, larger), glm::dot(smaller, smaller));
             ASSERT_EQ(glm::distance(larger, Vec3(0)), glm::distance(smaller, Vec3(0)));
             g.AddNode(1, larger);
             g.AddNode(2, smaller);
             g.AddNode(3, {1000, 0, 0});
             Link(g, 1, 3);
             Link(g, 2, 3);
         },
         {0, 0, 0}, {1000, 0, 1}, 200, 1, std::vector{1, 3}, {1}, 2},
        // S reaches T through A or B, both as long: A entered the open list first (S's
        // connection to it was added first) although B was read first and has the lower id.
        {"equal FCost: the node that entered the open list first",
         [](Graphway& g) {
             g.AddNode(1, {0, 0, 0});
             g.AddNode(2, {5, 0, 5});    // B
             g.AddNode(3, {-5, 0, 5});   // A
             g.AddNode(4, {0, 0, 10});
             Link(g, 1, 3);
             Link(g, 1, 2);
             Link(g, 2, 4);
             Link(g, 3, 4);
         },
         {0, 0, -1}, {0, 0, 11}, 200, 1, std::vector{1, 3, 4}, {1}, 4},
        {"450 expansions pause after 200 and 400", chain450, {0, 0, 0}, {4490, 0, 0}, 200, 1, all450, {3}, 450},
        {"limit 0 never pauses", chain450, {0, 0, 0}, {4490, 0, 0}, 0, 1, all450, {1}, 450},
        {"a negative limit counts as its size", chain450, {0, 0, 0}, {4490, 0, 0}, -200, 1, all450, {3}, 450},
        // The pause follows the expansion that finds the target too.
        {"limit 1 pauses after every expansion", chain3, {0, 0, 0}, {20, 0, 0}, 1, 1, std::vector{0, 1, 2}, {4}, 3},
        {"ten requests: in order, one started per frame", chain3, {0, 0, 0}, {20, 0, 0}, 200, 10,
         std::vector{0, 1, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3},
        {"one-way away from the target: no route",
         [](Graphway& g) {
             g.AddNode(0, {0, 0, 0});
             g.AddNode(1, {10, 0, 0});
             g.AddNode(2, {20, 0, 0});
             g.Node(0)->AddConnection(1, false);
             g.Node(2)->AddConnection(1, false);
         },
         {0, 0, 0}, {20, 0, 0}, 200, 1, std::nullopt, {1}, 2},
        {"a disabled connection is not travelled",
         [](Graphway& g) {
             Chain(g, 3);
             g.Node(1)->DisableConnection(2);
         },
         {0, 0, 0}, {20, 0, 0}, 200, 1, std::nullopt, {1}, 2},
        {"a node with no connections leads nowhere",
         [](Graphway& g) {
             g.AddNode(0, {0, 0, 0});
             g.AddNode(1, {10, 0, 0});
         },
         {0, 0, 0}, {10, 0, 0}, 200, 1, std::nullopt, {1}, 1},
        {"empty graph", [](Graphway&) {}, {0, 0, 0}, {10, 0, 0}, 200, 1, std::nullopt, {1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        Graphway& g = nav_test::EmptyGraph(world);
        c.graph(g);
        g.pathfindFrameLimit = c.limit;
        Clock clock{world};
        Answers answers;
        for (int i = 0; i < c.requests; ++i) g.PathFind(c.origin, c.target, answers.Callback(&clock.frame));
        EXPECT_TRUE(answers.got.empty()) << "answered inside the request";
        clock.Run(c.answerFrames.back() + 2);

        EXPECT_EQ(answers.frames, c.answerFrames);
        EXPECT_EQ(g.lastExpansions(), c.expansions);
        for (const auto& got : answers.got) {
            ASSERT_EQ(got.has_value(), c.route.has_value());
            if (!got) continue;
            std::vector<Vec3> expected;
            for (int id : *c.route) expected.push_back(g.Node(id)->position);
            expected.push_back(c.target);
            EXPECT_EQ(Positions(*got), expected);
        }
    }
}

// A node record replaced after a search (the same id elsewhere) is measured where it now
// stands by the connections that lead to it, not by their length from the earlier search.
TEST(RouteSearch, AReplacedNodeIsMeasuredWhereItNowStands) {
    test::World world;
    Graphway& g = nav_test::EmptyGraph(world);
    g.pathfindFrameLimit = 0;
    // S to T through A (the shorter way) or B.
    g.AddNode(0, {0, 0, 0});      // S
    g.AddNode(1, {50, 0, 5});     // A
    g.AddNode(2, {50, 0, -20});   // B
    g.AddNode(3, {100, 0, 0});    // T
    Link(g, 0, 1);
    Link(g, 1, 3);
    Link(g, 0, 2);
    Link(g, 2, 3);
    auto route = [&] {
        std::optional<GwPath> got;
        g.PathFind({0, 0, 0}, {100, 0, 0}, [&](std::optional<GwPath> p) { got = std::move(p); });
        world.RunFrames(1);
        return got ? Positions(*got) : std::vector<Vec3>{};
    };
    EXPECT_EQ(route(), (std::vector<Vec3>{{0, 0, 0}, {50, 0, 5}, {100, 0, 0}, {100, 0, 0}}));
    // A moves 40 m past T: S -> A is now 108 m, the way through A 148 m against 108 m.
    g.AddNode(1, {100, 0, 40});
    Link(g, 1, 3);
    EXPECT_EQ(route(), (std::vector<Vec3>{{0, 0, 0}, {50, 0, -20}, {100, 0, 0}, {100, 0, 0}}));
}

// ---- the heap against the list scan ---------------------------------------------------------

// The search as a plain list scan, transcribed step by step: the open and closed sets are
// lists searched in order, the current node the first with the smallest FCost.
struct ScanNode {
    int id;
    Vec3 position;
    std::vector<std::pair<int, bool>> connections;   // (to, disabled), in the order added
    float g = 0, h = 0;
    int parent = -1;
};

struct ScanResult {
    std::optional<std::vector<Vec3>> path;
    std::int64_t expansions = 0;
};

ScanResult ScanSearch(std::vector<ScanNode> nodes, Vec3 origin, Vec3 target) {
    auto closest = [&](Vec3 p) {
        int best = -1;
        float bestDistance = 0;
        for (const ScanNode& n : nodes) {
            const float d = glm::distance(n.position, p);
            if (best == -1 || d < bestDistance) {
                best = n.id;
                bestDistance = d;
            }
        }
        return best;
    };
    auto node = [&](int id) -> ScanNode* {
        for (ScanNode& n : nodes) {
            if (n.id == id) return &n;
        }
        return nullptr;
    };
    ScanResult result;
    const int s = closest(origin), t = closest(target);
    if (s == -1 || t == -1) return result;
    std::vector<int> open{s}, closed;
    int current = -1;
    bool found = false;
    std::int64_t counter = 1;
    auto contains = [](const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); };
    while (!open.empty() && !found) {
        std::size_t pick = 0;
        for (std::size_t i = 1; i < open.size(); ++i) {
            const ScanNode* a = node(open[i]);
            const ScanNode* b = node(open[pick]);
            if (a->g + a->h < b->g + b->h) pick = i;
        }
        current = open[pick];
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(pick));
        closed.push_back(current);
        ScanNode* c = node(current);
        if (current == t) {
            found = true;
        } else {
            for (auto [to, disabled] : c->connections) {
                if (disabled || contains(closed, to)) continue;
                ScanNode* n = node(to);
                const float g = c->g + glm::distance(c->position, n->position);
                const float h = glm::distance(n->position, node(t)->position);
                if (contains(open, to) && g + h < n->g + n->h) {
                    n->g = g;
                    n->h = h;
                    n->parent = current;
                } else if (!contains(open, to)) {
                    n->g = g;
                    n->h = h;
                    n->parent = current;
                    open.push_back(to);
                }
            }
        }
        ++counter;
    }
    result.expansions = counter - 1;
    if (!found) return result;
    std::vector<Vec3> path{target};
    for (int id = current; id != -1; id = node(id)->parent) path.push_back(node(id)->position);
    std::reverse(path.begin(), path.end());
    result.path = path;
    return result;
}

TEST(RouteSearch, HeapAnswersEqualTheListScanOnRandomGraphs) {
    std::mt19937 rng(20270104);
    test::World world;
    int routes = 0, none = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Few distinct coordinates make many equal distances: ties of the nearest node and
        // of FCost. Ids are shuffled so read order, id order and entry order differ.
        const int count = std::uniform_int_distribution<int>(1, 40)(rng);
        const int span = std::uniform_int_distribution<int>(2, 6)(rng);
        std::uniform_int_distribution<int> coord(0, span);
        std::vector<int> ids(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) ids[static_cast<std::size_t>(i)] = i * 3 + 1;
        std::shuffle(ids.begin(), ids.end(), rng);

        Graphway& g = nav_test::EmptyGraph(world);
        g.pathfindFrameLimit = 0;
        std::vector<ScanNode> scan;
        for (int id : ids) {
            const Vec3 p(10.0f * static_cast<float>(coord(rng)), 0.0f, 10.0f * static_cast<float>(coord(rng)));
            g.AddNode(id, p);
            scan.push_back({id, p, {}});
        }
        const int edges = std::uniform_int_distribution<int>(0, count * 3)(rng);
        std::uniform_int_distribution<std::size_t> pickNode(0, static_cast<std::size_t>(count - 1));
        std::uniform_int_distribution<int> kind(0, 9);
        for (int e = 0; e < edges; ++e) {
            const std::size_t a = pickNode(rng), b = pickNode(rng);
            if (a == b) continue;
            const int k = kind(rng);
            const bool disabled = k == 0;
            auto add = [&](std::size_t from, std::size_t to) {
                g.Node(ids[from])->AddConnection(ids[to], disabled);
                auto& list = scan[from].connections;
                auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.first == ids[to]; });
                if (it != list.end()) {
                    it->second = disabled;
                } else {
                    list.emplace_back(ids[to], disabled);
                }
            };
            add(a, b);
            if (k >= 3) add(b, a);   // else one-way
        }
        for (int q = 0; q < 4; ++q) {
            const Vec3 origin(static_cast<float>(coord(rng)) * 10.0f, 0, static_cast<float>(coord(rng)) * 10.0f);
            const Vec3 target(static_cast<float>(coord(rng)) * 10.0f + 5.0f, 0, static_cast<float>(coord(rng)) * 10.0f);
            std::optional<GwPath> got;
            bool answered = false;
            g.PathFind(origin, target, [&](std::optional<GwPath> p) {
                got = std::move(p);
                answered = true;
            });
            world.RunFrames(1);
            ASSERT_TRUE(answered);
            const ScanResult want = ScanSearch(scan, origin, target);
            ASSERT_EQ(got.has_value(), want.path.has_value());
            EXPECT_EQ(g.lastExpansions(), want.expansions);
            if (got) {
                EXPECT_EQ(Positions(*got), *want.path);
                ++routes;
            } else {
                ++none;
            }
        }
        engine::DestroyNow(&g.gameObject());
    }
    // Both kinds of answer were compared.
    EXPECT_GT(routes, 100);
    EXPECT_GT(none, 100);
}

// ---- the queue ------------------------------------------------------------------------------

TEST(RouteQueue, ARequesterKeepsOneWaitingRequestTheNewestInItsPlace) {
    test::World world;
    Graphway& g = nav_test::EmptyGraph(world);
    Chain(g, 450);   // each search takes three frames
    Clock clock{world};
    int gps = 0, other = 0;   // two requesters, told apart by address
    Answers fromGps, fromOther, anonymous;
    g.PathFind({0, 0, 0}, {4490, 0, 0}, fromGps.Callback(&clock.frame), &gps);
    clock.Run(1);   // the first request's search runs
    g.PathFind({0, 0, 0}, {200, 0, 0}, fromGps.Callback(&clock.frame), &gps);
    g.PathFind({0, 0, 0}, {0, 0, 0}, fromOther.Callback(&clock.frame), &other);
    g.PathFind({0, 0, 0}, {300, 0, 0}, fromGps.Callback(&clock.frame), &gps);
    g.PathFind({0, 0, 0}, {0, 0, 0}, anonymous.Callback(&clock.frame));
    g.PathFind({0, 0, 0}, {0, 0, 0}, anonymous.Callback(&clock.frame));
    // The running one, the GPS's newest in the place of its second, the other's, two without
    // a requester.
    EXPECT_EQ(g.jobs.size(), 5u);
    clock.Run(12);
    ASSERT_EQ(fromGps.got.size(), 2u);
    EXPECT_EQ(fromGps.got[0]->back().position, Vec3(4490, 0, 0));
    EXPECT_EQ(fromGps.got[1]->back().position, Vec3(300, 0, 0));
    EXPECT_LT(fromGps.frames[1], fromOther.frames[0]);   // it kept its place in the line
    EXPECT_EQ(fromOther.got.size(), 1u);
    EXPECT_EQ(anonymous.got.size(), 2u);
    EXPECT_TRUE(g.jobs.empty());
}

TEST(RouteQueue, ARequestBeforeTheGraphStartsIsAnsweredAfterReading) {
    test::World world;
    Graphway& g = nav_test::AuthoredGraph(world, {{1, {0, 0, 0}}, {2, {10, 0, 0}}}, {{1, 2}});
    int frame = 0;
    Answers answers;
    ASSERT_TRUE(Graphway::FindPath({0, 0, 0}, {10, 0, 0}, answers.Callback(&frame)));
    world.RunFrames(1);
    ASSERT_EQ(answers.got.size(), 1u);
    ASSERT_TRUE(answers.got[0].has_value());
    EXPECT_EQ(answers.got[0]->size(), 3u);
    EXPECT_EQ(g.nodes.size(), 2u);
}

TEST(RouteQueue, AGraphDestroyedWithWaitingRequestsCallsNoneBack) {
    test::World world;
    Graphway& g = nav_test::EmptyGraph(world);
    Chain(g, 450);
    int frame = 0;
    Answers answers;
    g.PathFind({0, 0, 0}, {4490, 0, 0}, answers.Callback(&frame));
    g.PathFind({0, 0, 0}, {10, 0, 0}, answers.Callback(&frame));
    world.RunFrames(1);   // the first search is paused
    engine::Destroy(&g.gameObject());
    world.RunFrames(5);
    EXPECT_TRUE(answers.got.empty());
    EXPECT_EQ(Graphway::instance, nullptr);
}

}  // namespace
