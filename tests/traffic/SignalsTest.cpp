// The junction signals: which approach is green at each moment of the cycle, what a long
// frame does, and the layout a junction shows for the drive's lane side.
#include "core/GameManager.h"
#include "core/LajurTraffic.h"
#include "engine/scene/GameObject.h"
#include "support/DriveScene.h"
#include "support/World.h"
#include "traffic/Perempatan.h"
#include "traffic/Pertigaan.h"
#include "traffic/SignalCycle.h"
#include "traffic/TrafficLightManager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using engine::GameObject;

namespace {

// A signal's lamps: per approach a red and a green object under the junction.
template <class Signal, std::size_t N> struct Junction {
    explicit Junction(test::World& world) : object(world.Object("Simpang")), signal(object.AddComponent<Signal>()) {
        for (std::size_t i = 0; i < N; ++i) {
            red[i] = &world.Object("Merah " + std::to_string(i + 1), {}, &object.transform());
            green[i] = &world.Object("Hijau " + std::to_string(i + 1), {}, &object.transform());
        }
        Wire();
    }
    void Wire();
    // One letter per approach: G green (green shown, red hidden), R red, ? anything else.
    std::string Lamps() const {
        std::string s;
        for (std::size_t i = 0; i < N; ++i) {
            const bool r = red[i]->activeSelf(), g = green[i]->activeSelf();
            s += g && !r ? 'G' : r && !g ? 'R' : '?';
        }
        return s;
    }
    GameObject& object;
    Signal& signal;
    std::array<GameObject*, N> red{}, green{};
};

template <> void Junction<Perempatan, 4>::Wire() {
    signal.Merah1 = red[0], signal.Merah2 = red[1], signal.Merah3 = red[2], signal.Merah4 = red[3];
    signal.Hijau1 = green[0], signal.Hijau2 = green[1], signal.Hijau3 = green[2], signal.Hijau4 = green[3];
}
template <> void Junction<Pertigaan, 3>::Wire() {
    signal.Merah1 = red[0], signal.Merah2 = red[1], signal.Merah3 = red[2];
    signal.Hijau1 = green[0], signal.Hijau2 = green[1], signal.Hijau3 = green[2];
}

struct Change {
    double at;           // s of game time
    std::string lamps;   // the lamps from then on
};

// Runs the signal for `seconds` from its start and lists every change of its lamps.
template <class Signal, std::size_t N> std::vector<Change> Record(double seconds) {
    test::World world;
    Junction<Signal, N> j(world);
    std::vector<Change> changes;
    const int frames = static_cast<int>(seconds / world.frameSeconds() + 0.5);
    for (int f = 1; f <= frames; ++f) {
        world.RunFrames(1);
        const std::string now = j.Lamps();
        // The frame that ends at f frames is the first to show what the timer holds then.
        if (changes.empty() || changes.back().lamps != now) changes.push_back({static_cast<double>(f - 1) * world.frameSeconds(), now});
    }
    return changes;
}

void ExpectChanges(const std::vector<Change>& got, const std::vector<Change>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].lamps, want[i].lamps);
        EXPECT_NEAR(got[i].at, want[i].at, 1.5 / 60.0);
    }
}

}  // namespace

TEST(SignalPhases, EachPhaseStartsAtItsLowerBoundAndEndsBeforeTheUpper) {
    struct Case {
        float t;
        int four, three;   // the green approach (0-based) or kAllRed
    };
    const Case cases[] = {
        {0, 0, 0},          {9.999f, 0, 0},       {10, kAllRed, 0},     {12.999f, kAllRed, 0}, {13, 1, 0},
        {14.999f, 1, 0},    {15, 1, kAllRed},     {18, 1, 1},           {23, kAllRed, 1},      {26, 2, 1},
        {33, 2, kAllRed},   {36, kAllRed, 2},     {39, 3, 2},           {48.999f, 3, 2},       {49, kAllRed, kAllRed},
        {49.999f, kAllRed, kAllRed}, {51.999f, kAllRed, kAllRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(Perempatan::GreenAt(c.t), c.four);
        if (c.t < Pertigaan::kCycle) {
            EXPECT_EQ(Pertigaan::GreenAt(c.t), c.three);
        }
    }
}

TEST(SignalPhases, TheFourWayCycleIs52SecondsWithAllRedAfterEveryGreen) {
    ExpectChanges(Record<Perempatan, 4>(60), {{0, "GRRR"},
                                               {10, "RRRR"},
                                               {13, "RGRR"},
                                               {23, "RRRR"},
                                               {26, "RRGR"},
                                               {36, "RRRR"},
                                               {39, "RRRG"},
                                               {49, "RRRR"},
                                               {52, "GRRR"}});
}

TEST(SignalPhases, TheThreeWayCycleIs50SecondsAndEndsInOneSecondOfAllRed) {
    ExpectChanges(Record<Pertigaan, 3>(55), {{0, "GRR"}, {15, "RRR"}, {18, "RGR"}, {33, "RRR"}, {36, "RRG"}, {49, "RRR"}, {50, "GRR"}});
}

TEST(SignalPhases, ALongFrameLandsInThePhaseOfTheNewTimerValue) {
    // Each row: the timer before one frame of `step` seconds, and what that frame shows.
    struct Case {
        float timer, step;
        const char* four;
        float fourAfter;   // the timer after the frame
        const char* three;
    };
    const Case cases[] = {
        {9, 4, "RGRR", 13, "GRR"},     // a stall at 9 s skips the all-red between approaches 1 and 2
        {35, 4.5f, "RRRG", 39.5f, "RRG"},
        {48, 2, "RRRR", 50, "GRR"},    // into the four-way's closing all-red; the three-way starts over
        {50, 4, "GRRR", 2, "GRR"},     // past the end of the cycle: the time past it is kept
        {10, 52, "RRRR", 10, "GRR"},   // a whole cycle in one frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        test::World world(c.step);
        Junction<Perempatan, 4> four(world);
        Junction<Pertigaan, 3> three(world);
        four.signal.timer = c.timer;
        three.signal.timer = c.timer;
        world.RunFrames(1);
        EXPECT_EQ(four.Lamps(), c.four);
        EXPECT_NEAR(four.signal.timer, c.fourAfter, 1e-3f);
        EXPECT_EQ(three.Lamps(), c.three);
    }
}

TEST(SignalPhases, ASignalWithLampsMissingLightsTheOthers) {
    test::World world;
    Junction<Perempatan, 4> j(world);
    j.signal.Merah2 = nullptr;
    j.signal.Hijau4 = nullptr;
    world.RunFrames(1);
    EXPECT_EQ(j.Lamps().substr(0, 1), "G");
    EXPECT_TRUE(j.red[2]->activeSelf());
}

TEST(TrafficLightManager, ShowsTheLayoutOfTheDrivesLaneSide) {
    struct Case {
        const char* what;
        bool controller;       // a drive controller exists
        bool assigned;         // set on the manager beforehand (else found by its tag)
        LajurTraffic side;
        bool kananShown;
    };
    const Case cases[] = {
        {"no drive controller", false, false, LajurTraffic::LajurKiri, false},
        {"found, keep left", true, false, LajurTraffic::LajurKiri, false},
        {"found, keep right", true, false, LajurTraffic::LajurKanan, true},
        {"assigned, keep right", true, true, LajurTraffic::LajurKanan, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        GameManager* gm = nullptr;
        if (c.controller) {
            test::DriveScene drive(world);
            gm = drive.gm;
            gm->lajurTraffic = c.side;
            // Found by its tag it must be active; its drive-start work finds nothing to do.
            if (!c.assigned) drive.Start();
        }
        GameObject& junction = world.Object("Simpang");
        GameObject& kiri = world.Object("Lajur Kiri", {}, &junction.transform());
        GameObject& kanan = world.Object("Lajur Kanan", {}, &junction.transform());
        // Each starts the way it must not stay.
        kiri.SetActive(c.kananShown);
        kanan.SetActive(!c.kananShown);
        auto& manager = junction.AddComponent<TrafficLightManager>();
        manager.PerempatanKiri = &kiri;
        manager.PerempatanKanan = &kanan;
        if (c.assigned) manager.gameManager = gm;
        world.RunFrames(1);
        EXPECT_EQ(kanan.activeSelf(), c.kananShown);
        EXPECT_EQ(kiri.activeSelf(), !c.kananShown);
        EXPECT_EQ(manager.gameManager, c.controller ? gm : nullptr);
    }
}
