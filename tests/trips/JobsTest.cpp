// Passengers and cargo: the boarding and loading buttons of the drive controller, the seat
// table and the passengers' path choice. A small bus stands in the scene as the player; its
// stops and cargo yards are built in code in a tile scene of their own, and the detectors
// are handed each zone the way the physics step hands it while the vehicle stands in it.
#include "core/GameManager.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/DriveScene.h"
#include "support/World.h"
#include "trips/PenumpangManager.h"
#include "trips/PenumpangMover.h"
#include "trips/PickupManager.h"
#include "trips/WaypointManager.h"
#include "trips/WaypointMover.h"
#include "vehicle/VehicleDoors.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using nlohmann::json;

namespace {

// Indexes the door arrays; kDoors is their size and has to stay last.
enum Door { Kiri, Double1, Double2, Kanan, kDoors };

// A place the vehicle can serve: the place, its trigger marker (child 0) and what it offers
// (child 1: the waiting group, or the cargo).
struct Place {
    GameObject* place = nullptr;
    GameObject* marker = nullptr;
    GameObject* offer = nullptr;
    // Stays empty for a cargo yard.
    std::vector<GameObject*> passengers;
};

struct JobsDrive {
    // Must stay above `drive`, which is constructed from it.
    test::World world;
    test::DriveScene drive{world};
    GameObject* bus = nullptr;
    Transform* doors[kDoors] = {};
    GameObject* seatedHere = nullptr;   // the bus's passenger pickup point
    GameObject* hold = nullptr;         // its cargo pickup point
    // Stands in the hold from the start, so that loading has something to replace even the first
    // time.
    GameObject* placeholder = nullptr;
    WaypointManager* seats = nullptr;
    std::vector<Vec3> seatAt;           // seat k + 1, local to the bus

    // A bus tagged "Player" with the left door, a double door and the right door, the two
    // pickup points and a seat table of `seatCount` seats (the others without a path).
    explicit JobsDrive(int seatCount, LajurTraffic side = LajurTraffic::LajurKiri) {
        // The drive's single tile, kept to the one object with TeleportData and written before
        // drive.Start(1) needs it.
        world.WriteScene("Terrain 1", {{"format", 1},
                                       {"objects", {{{"id", 1}, {"name", "Terrain 1 Data"}, {"components", {{{"type", "TeleportData"}}}}}}}});
        bus = &world.Object("Bus", {0, 0, 0});
        bus->setTag("Player");
        auto& rig = bus->AddComponent<VehicleDoors>();
        const char* names[kDoors] = {"Pintu_Kiri", "Pintu_Double1", "Pintu_Double2", "Pintu_Kanan"};
        for (int i = 0; i < kDoors; ++i) doors[i] = &world.Object(names[i], {}, &bus->transform()).transform();
        rig.PintuKiri = doors[Kiri];
        rig.PintuDouble1 = doors[Double1];
        rig.PintuDouble2 = doors[Double2];
        rig.PintuKanan = doors[Kanan];
        seatedHere = &world.Object("PenumpangPoint", {0, 0.5f, 0}, &bus->transform());
        hold = &world.Object("BarangPoint", {0, 1, -2}, &bus->transform());
        placeholder = &world.Object("Muatan", {}, &hold->transform());
        bus->AddComponent<PenumpangManager>().pickupPoint = seatedHere;
        bus->AddComponent<PickupManager>().pickupPoint = hold;

        GameObject& table = world.Object("Kursi", {}, &bus->transform());
        table.setTag("Waypoint");
        seats = &table.AddComponent<WaypointManager>();
        Transform& doorLeft = world.Object("PintuKiriLuar", {-1.5f, 0, 1}, &table.transform()).transform();
        Transform& doorRight = world.Object("PintuKananLuar", {1.5f, 0, 1}, &table.transform()).transform();
        // The approach used for keep-right traffic. It takes the place of the left door's step and
        // leaves the seat: PintuKiriLuar, Kursi3 becomes PintuKananLuar, Kursi3.
        seats->pintuKanan = {{&doorRight, "", ""}};
        seats->pintuLangkah = 1;
        // The ten seat paths are separate members, so this array lets the loop reach them by
        // index. A seatCount above 10 would run past its end.
        std::vector<engine::Waypoint>* paths[] = {&seats->waypoint1, &seats->waypoint2, &seats->waypoint3,
                                                  &seats->waypoint4, &seats->waypoint5, &seats->waypoint6,
                                                  &seats->waypoint7, &seats->waypoint8, &seats->waypoint9,
                                                  &seats->waypoint10};
        for (int k = 0; k < seatCount; ++k) {
            // Seats stand in pairs, left then right, with each row 0.8 m behind the last: k = 3
            // gives x = 0.6 and, as 3 / 2 is 1, z = -0.8.
            seatAt.push_back({k % 2 ? 0.6f : -0.6f, 0.5f, -0.8f * static_cast<float>(k / 2)});
            Transform& seat = world.Object("Kursi" + std::to_string(k + 1), seatAt.back(), &table.transform()).transform();
            *paths[k] = {{&doorLeft, "", ""}, {&seat, "Sit", ""}};
        }

        drive.Spawns(1, [](int) { return Vec3(1500, 0, 0); }).Player(*bus).Panels();
        // Set before Start, so the drive begins with the side already chosen.
        drive.gm->lajurTraffic = side;
        drive.Start(1);
        // The tile the places stand in.
        engine::SceneManager::CreateScene("Halte");
    }

    GameManager& gm() { return *drive.gm; }

    // A place at `at` whose marker carries `tag`; a stop's group holds
    // `passengers` figures (seat numbers 1, 2, … from the template), a yard's offer is cargo.
    Place Stop(const std::string& name, Vec3 at, const std::string& tag, int passengers = 0) {
        Place p;
        p.place = &world.Object(name, at);
        // The marker has to be created before the offer, because their order makes them child 0
        // and child 1.
        p.marker = &world.Object("Tanda", {0, 1, 0}, &p.place->transform());
        p.marker->setTag(tag);
        p.marker->AddComponent<engine::BoxCollider>().setIsTrigger(true);
        p.offer = &world.Object(tag == "Penumpang" ? "Penumpang" : "Peti", {}, &p.place->transform());
        for (int i = 0; i < passengers; ++i) {
            GameObject& figure =
                world.Object(name + " penumpang " + std::to_string(i + 1), Vec3(-3, 0, float(i)), &p.offer->transform());
            auto& walker = figure.AddComponent<WaypointMover>();
            walker.penumpang = true;
            // Numbering begins at 1 again at each stop, so figures from two stops carry the same
            // numbers until boarding gives them free seats.
            walker.tempatDuduk = i + 1;
            walker.speed = 2;
            // Keeps the figure standing at the stop. The path is chosen on first enabling, so that
            // choice also waits until boarding.
            walker.setEnabled(false);
            figure.AddComponent<PenumpangMover>();
            p.passengers.push_back(&figure);
        }
        return p;
    }

    // The vehicle stands in the place's zone for a frame: its detector records the place and
    // the controller's frame step copies it.
    void StandIn(const Place& p) {
        auto& zone = *p.marker->GetComponent<engine::BoxCollider>();
        // Each kind of place has its own detector on the bus; a marker with any tag other than
        // Penumpang goes to the cargo detector.
        if (p.marker->CompareTag("Penumpang")) bus->GetComponent<PenumpangManager>()->OnZoneStay(zone);
        else bus->GetComponent<PickupManager>()->OnZoneStay(zone);
        world.RunFrames(1);
    }
};

// How far a door has swung, in degrees, from the unrotated pose in which it is created.
float Turned(const Transform& door) { return engine::Angle(engine::Quat(1, 0, 0, 0), door.localRotation()); }

bool Enabled(const GameObject* figure) { return figure->GetComponent<WaypointMover>()->enabled(); }

TEST(Boarding, OpensTheKerbSideDoorGroupDropsTheMarkerAndTakesTheGroupAlong) {
    struct Case {
        const char* name;
        LajurTraffic side;
        int passengers;
        // Expected state of each door, in the order of the Door enum.
        std::array<bool, kDoors> open;
    } kCases[] = {
        {"keep-left: the left door and both leaves of the double door", LajurTraffic::LajurKiri, 3, {true, true, true, false}},
        {"keep-right: the right door", LajurTraffic::LajurKanan, 3, {false, false, false, true}},
        {"an empty group still opens the door", LajurTraffic::LajurKiri, 0, {true, true, true, false}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        JobsDrive d(10, c.side);
        const Place stop = d.Stop("Halte 1", {-4, 0, 0}, "Penumpang", c.passengers);
        d.StandIn(stop);
        // Copied before the button is pressed, as boarding sinks the marker by 10 m.
        const Vec3 markerWas = stop.marker->transform().position();
        d.gm().AngkutPenumpang();
        EXPECT_NEAR(glm::distance(stop.marker->transform().position(), markerWas + Vec3(0, -10, 0)), 0, 1e-4f);
        EXPECT_EQ(stop.offer->transform().parent(), &d.seatedHere->transform());
        // Checked before any time passes: the button itself must switch the walkers on, not a
        // later frame.
        for (GameObject* figure : stop.passengers) EXPECT_TRUE(Enabled(figure)) << figure->name();
        // Gives the doors time to swing. An opened door must then be past 60 degrees, and the
        // others must not have moved at all.
        d.world.RunSeconds(3);
        for (int door = 0; door < kDoors; ++door) {
            if (c.open[static_cast<std::size_t>(door)]) EXPECT_GT(Turned(*d.doors[door]), 60) << "door " << door;
            else EXPECT_LT(Turned(*d.doors[door]), 1e-3f) << "door " << door;
        }
    }
}

TEST(Boarding, SeatsAreGivenNextFreeAcrossStopsAndAFullVehicleLeavesTheRestAtTheStop) {
    // Six seats for two groups of four: the first group takes 1 to 4, two of the second get 5 and
    // 6, and two remain.
    JobsDrive d(6);
    const Place first = d.Stop("Halte 1", {-4, 0, 0}, "Penumpang", 4);
    const Place second = d.Stop("Halte 2", {-4, 0, 30}, "Penumpang", 4);
    d.StandIn(first);
    d.gm().AngkutPenumpang();
    d.world.RunSeconds(10);
    // The seated figures are children of the bus by now and move with it, so their seats are
    // checked at the bus's new position.
    d.bus->transform().setPosition({0, 0, 30});   // on to the next stop, the first four aboard
    d.StandIn(second);
    d.gm().AngkutPenumpang();
    d.world.RunSeconds(20);

    // Listed by expected seat, so entry k must hold seat k + 1. The second stop's first two
    // figures came with numbers 1 and 2 and must now have 5 and 6.
    const std::vector<GameObject*> seated{first.passengers[0], first.passengers[1], first.passengers[2],
                                          first.passengers[3], second.passengers[0], second.passengers[1]};
    for (std::size_t k = 0; k < seated.size(); ++k) {
        SCOPED_TRACE(seated[k]->name());
        EXPECT_EQ(seated[k]->GetComponent<WaypointMover>()->tempatDuduk, static_cast<int>(k) + 1);
        // The seat table has no offset from the bus, so the bus's transform alone turns a seat
        // position into world space.
        const Vec3 seat = d.bus->transform().TransformPoint(d.seatAt[k]);
        EXPECT_LT(glm::distance(seated[k]->transform().position(), seat), 1e-3f);
        EXPECT_TRUE(seated[k]->GetComponent<PenumpangMover>()->inSpecialAction);   // sat down
    }
    for (GameObject* standing : {second.passengers[2], second.passengers[3]}) {
        SCOPED_TRACE(standing->name());
        EXPECT_FALSE(Enabled(standing));
        // The group object itself went with the bus, so those without a seat are moved out of it
        // and hang directly under the place.
        EXPECT_EQ(standing->transform().parent(), &second.place->transform());
    }
    EXPECT_EQ(d.seats->FreeSeats(), 0);
}

TEST(Boarding, EachButtonActsOnItsOwnDetectorsPlaceWhereAYardAndAStopOverlap) {
    JobsDrive d(10);
    const Place yard = d.Stop("Gudang 1", {-4, 0, 0}, "Pickup");
    const Place stop = d.Stop("Halte 1", {-4, 0, 1}, "Penumpang", 2);
    // Both zones report in one frame; the controller's shared copies hold the stop's.
    d.StandIn(yard);
    // The stop reports last on purpose: the controller's shared Barang is then the stop's group,
    // and a cargo button that used it would load the passengers.
    d.StandIn(stop);
    ASSERT_EQ(d.gm().Barang, stop.offer);
    d.gm().PickupBarang();
    EXPECT_EQ(yard.offer->transform().parent(), &d.hold->transform());
    EXPECT_EQ(stop.offer->transform().parent(), &stop.place->transform());
    // Markers start at y = 1, so one that has sunk 10 m is at -9 while an unused one is still
    // above 0.
    EXPECT_LT(yard.marker->transform().position().y, -8);
    EXPECT_GT(stop.marker->transform().position().y, 0);

    d.StandIn(yard);   // the yard's marker is gone; the stop still reports
    // The yard was the last to report this time, yet the passenger button must still take the
    // group from its own detector.
    d.gm().AngkutPenumpang();
    EXPECT_EQ(stop.offer->transform().parent(), &d.seatedHere->transform());
    EXPECT_EQ(yard.offer->transform().parent(), &d.hold->transform());
}

TEST(Loading, ASecondCargoReplacesTheFirstAndSitsExactlyAtThePoint) {
    JobsDrive d(10);
    const Place first = d.Stop("Gudang 1", {-6, 0, 0}, "Pickup");
    const Place second = d.Stop("Gudang 2", {-6, 0, 40}, "Pickup");
    // A tilted cargo makes the rotation check below meaningful; an upright one would pass even if
    // loading never reset it.
    second.offer->transform().setLocalEulerAngles({10, 70, -5});
    d.StandIn(first);
    d.gm().PickupBarang();
    // The count is already 1 in the frame of the press, so the old load must leave the hold at
    // once. Whether it is destroyed is checked only after a frame has run.
    EXPECT_EQ(d.hold->transform().childCount(), 1);
    d.world.RunFrames(1);
    EXPECT_FALSE(engine::Object::IsAlive(d.placeholder));

    d.StandIn(second);
    d.gm().PickupBarang();
    ASSERT_EQ(d.hold->transform().childCount(), 1);
    EXPECT_EQ(d.hold->transform().GetChild(0), &second.offer->transform());
    EXPECT_EQ(second.offer->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(second.offer->transform().localRotation(), engine::Quat(1, 0, 0, 0));
    d.world.RunFrames(1);
    // The replaced cargo is destroyed, not put back at its yard.
    EXPECT_FALSE(engine::Object::IsAlive(first.offer));
}

TEST(Boarding, BoardedPassengersAndLoadedCargoSurviveTheUnloadOfTheirTile) {
    JobsDrive d(10);
    const Place stop = d.Stop("Halte 1", {-4, 0, 0}, "Penumpang", 3);
    const Place yard = d.Stop("Gudang 1", {-4, 0, 20}, "Pickup");
    d.StandIn(stop);
    d.gm().AngkutPenumpang();
    d.StandIn(yard);
    d.gm().PickupBarang();
    // Too short for the walk to finish, so the tile disappears while the figures are still on
    // their way to the seats.
    d.world.RunSeconds(1);   // mid-walk

    // The places were built after the constructor made this scene, so they belong to it and go
    // with it. Whatever boarded or was loaded has to have moved to the bus's scene by now.
    auto unload = engine::SceneManager::UnloadSceneAsync("Halte");
    ASSERT_TRUE(d.world.RunUntil([&] { return unload->isDone(); }, 5.0));
    // Shows that the unload really destroyed the tile's objects; without this the survival checks
    // would prove little.
    EXPECT_FALSE(engine::Object::IsAlive(stop.place));
    // An assertion rather than an expectation, because the lines below use these objects.
    ASSERT_TRUE(engine::Object::IsAlive(stop.offer));
    ASSERT_TRUE(engine::Object::IsAlive(yard.offer));
    EXPECT_EQ(stop.offer->scene(), d.bus->scene());
    for (GameObject* figure : stop.passengers) ASSERT_TRUE(engine::Object::IsAlive(figure)) << figure->name();
    // Time for the walk to end, which shows that the figures still follow their paths and not
    // merely exist.
    d.world.RunSeconds(10);
    for (std::size_t k = 0; k < stop.passengers.size(); ++k) {
        EXPECT_LT(glm::distance(stop.passengers[k]->transform().position(), d.bus->transform().TransformPoint(d.seatAt[k])),
                  1e-3f);
    }
}

// The path a passenger's follower takes when it is first enabled.
TEST(WaypointMoverPath, ASeatNumberPicksTheSeatPathAnyOtherKeepsTheTemplatePath) {
    struct Case {
        const char* name;
        bool penumpang;
        int seat;
        bool keepRight;
        // Names of the expected waypoints in order; empty when the figure is to have no path at
        // all.
        std::vector<const char*> path;
    } kCases[] = {
        {"seat 3", true, 3, false, {"PintuKiriLuar", "Kursi3"}},
        {"seat 3, keep-right: the right door's approach", true, 3, true, {"PintuKananLuar", "Kursi3"}},
        {"seat 0 keeps the template path", true, 0, false, {"Sendiri"}},
        {"seat 11 keeps the template path", true, 11, false, {"Sendiri"}},
        {"not a passenger", false, 3, false, {"Sendiri"}},
        {"a seat the vehicle lacks: no path, it stands", true, 8, false, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Six seats, so seat 8 is a valid number whose path is empty, while 0 and 11 lie outside
        // the table's range of 1 to 10 and leave the template path alone.
        JobsDrive d(6);
        d.seats->lajurKanan = c.keepRight;
        GameObject& own = d.world.Object("Sendiri", {5, 0, 5});
        GameObject& figure = d.world.Object("Figure", {-3, 0, 0});
        auto& walker = figure.AddComponent<WaypointMover>();
        // Switched off while the fields are set and on again afterwards, so the one choice made at
        // first enabling sees the final values.
        walker.setEnabled(false);
        // The template path leads to a point of its own, away from the bus, so a kept path cannot
        // be mistaken for a seat path.
        walker.waypoints = {{&own.transform(), "", ""}};
        walker.penumpang = c.penumpang;
        walker.tempatDuduk = c.seat;
        walker.setEnabled(true);
        d.world.RunFrames(1);
        std::vector<std::string> names;
        for (const engine::Waypoint& w : walker.waypoints) names.push_back(w.point->gameObject().name());
        EXPECT_EQ(names, std::vector<std::string>(c.path.begin(), c.path.end()));
        const Vec3 start = figure.transform().position();
        d.world.RunFrames(5);
        // A figure must move exactly when it has a path. More than 1 cm in five frames counts as
        // moving, and the one with no path has to stay where it is.
        EXPECT_EQ(glm::distance(figure.transform().position(), start) > 0.01f, !c.path.empty());
    }
}

}  // namespace
