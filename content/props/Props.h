// The world's props, made in code: buildings, trees, street furniture, signals, stations,
// the railway and the harbour. Two kinds of entry point:
//
// - Mesh makers append a prop to a MeshBuilder in its current transform (origin at the
//   prop's foot, facing +z, the front toward the road). The tile builder batches many of
//   them into one mesh per city block, drawn with Assets::VertexLit().
// - Object makers place a prop that needs its own objects (lights, named lamp objects for a
//   signal, gate pivots) as a child of `parent`, at a local position and heading (degrees
//   about +y, 0 facing +z), with renderers and colliders. Their meshes are made once per
//   build and shared.
//
// Every prop is made from fixed numbers and the seed, so every build writes the same bytes.
#pragma once
#include "engine/math/Math.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class GameObject;
class Material;
class Mesh;
}  // namespace engine

namespace world {

class Assets;
class MeshBuilder;

enum class BuildingStyle {
    Shophouse,    // two or three floors, coloured façade, tiled roof, shop front at the street
    House,        // one floor, tiled roof
    Block,        // a tall city block (Jakarta, Surabaya): 5–14 floors, flat roof
    Warehouse,    // wide shed with a low roof: markets, harbours, industry
    Mosque,       // square hall with a dome and a minaret
    Temple,       // Balinese split gate and a shrine
};

enum class TreeKind { Palm, Broadleaf, Shrub };

// Footprint width (x) and depth (z) in metres; the height comes from the style and seed.
// The building stands inside the footprint centred on the origin, from y = 0 up, its street
// front at +z. Walls sample the façade atlas: draw it with Props::BuildingMaterial().
// Sizes that suit each style: Shophouse 4–8 × 10–20, House 7–12 square, Block and Warehouse
// 15–40, Mosque 12–30, Temple 12–25.
void BuildingMesh(MeshBuilder& b, BuildingStyle style, float width, float depth, std::uint32_t seed);
// The height (m) BuildingMesh gives a building, for its collider.
float BuildingHeight(BuildingStyle style, float width, float depth, std::uint32_t seed);
// At scale 1 a palm is 8–12 m tall (its leaning crown reaches up to 7.5 m from the foot), a
// broadleaf tree 6–9 m (crown up to 5 m round), a shrub about 1.5 m; trunk foot at the origin.
void TreeMesh(MeshBuilder& b, TreeKind kind, float scale, std::uint32_t seed);
// A rice-field patch or market stalls, flat things laid on the ground, w × d.
// The field: paddies between earth dykes over width (x) × depth (z) centred on the origin.
void RiceFieldMesh(MeshBuilder& b, float width, float depth, std::uint32_t seed);
// A row of stalls along x (width m, centred), 3 m deep (z −1.5 … 1.5), awnings toward +z.
void StallsMesh(MeshBuilder& b, float width, std::uint32_t seed);

class Props {
public:
    explicit Props(Assets& assets);

    // A 9 m street light leaning over the road (+z), with a point light "Lampu" (range 20 m)
    // under its head. Origin at the pole's foot; the head reaches 2.3 m out along +z.
    engine::GameObject& StreetLamp(engine::GameObject& parent, engine::Vec3 position, float heading);
    // A signal head on a pole at the kerb, facing +z (toward the traffic it stops), with the
    // lamp objects "Merah", "Kuning", "Hijau" (red, amber, green lenses, each a renderer) and
    // a box collider on the pole. The lenses are direct children, lit (emissive) while shown;
    // hidden, the dark lens of the head shows. "Kuning" starts hidden (the signal cycles
    // only red and green).
    engine::GameObject& TrafficLight(engine::GameObject& parent, engine::Vec3 position, float heading);
    // A petrol station: canopy over two pump islands, a kiosk, a price sign; about 30 m wide
    // (x) and 20 m deep (z) in front of its origin; box colliders on the kiosk and pumps.
    // The origin is the middle of the back edge: the kiosk stands at the back, the road runs
    // along x beyond z = 20, and the price pylon stands at the front corner (+x).
    engine::GameObject& PetrolStation(engine::GameObject& parent, engine::Vec3 position, float heading);
    // A bus-stop shelter with a bench and a sign post, about 6 m long along x.
    // Origin at the middle of its kerb-side edge; the shelter stands behind it (z −1.8 … 0),
    // open toward +z, with a "HALTE" board; one box collider round the shelter.
    engine::GameObject& BusStop(engine::GameObject& parent, engine::Vec3 position, float heading);
    // A road sign on a post: a green direction board.
    // Two posts at the origin, the 2.4 × 1.2 m board 2 m up, facing +z.
    engine::GameObject& Sign(engine::GameObject& parent, engine::Vec3 position, float heading);
    // A level crossing for a road of `roadWidth` (m) running along z: rails and sleepers
    // across it along x (the track continues with Rails), warning posts with lights, and two
    // gate arms on pivots "PalangKiri" and "PalangKanan" (raised: rotated 80° about z).
    //
    // Children in this order, as the crossing's controller takes them by index:
    //   0 "Rel"          the track, the deck across the road, the warning posts
    //   1 "PalangKiri"   gate over the lanes that reach the track from −z (traffic keeping
    //                    left: x < 0); pivot at the kerb, x = −(roadWidth/2 + 0.8), z = −4.5
    //   2 "PalangKanan"  the same for traffic from +z (x > 0), pivot at z = +4.5
    //   3 "Sensor"       hidden while open: the lit red warning lamps and two stop markers
    //                    (trigger boxes tagged "LampuMerah" across the approach lanes, 7 m
    //                    from the track)
    // Each gate pivot has an AnimationController with the states "KAclose" (lowering, 4 s)
    // and "KAopen" (raising, 4 s); "PalangKiri" also carries the bell (a looping SoundSource
    // with "Sounds/CrossingBell", not playing). The rails' tops are 0.06 m above the road on
    // the deck and rise to the standard track height (Rails) at x = ±(roadWidth/2 + 4).
    engine::GameObject& RailwayCrossing(engine::GameObject& parent, engine::Vec3 position, float heading,
                                        float roadWidth);
    // Straight track from `from` to `to` (local points on the ground): ballast, sleepers, rails.
    // Metre gauge (1.067 m); rail tops 0.4 m over the ground. Drawn in 25 m pieces sharing
    // their meshes; no collider.
    engine::GameObject& Rails(engine::GameObject& parent, engine::Vec3 from, engine::Vec3 to);
    // A train "Kereta": a locomotive "Lokomotif" leading toward +z and `carriages` passenger
    // carriages "Gerbong 1" … behind it, each a renderer, 2.9 m wide and 3.7 m over the rail
    // tops. Origin at the rail tops under the middle of the whole train, TrainLength long
    // (m); no collider (the one who moves it gives it one).
    engine::GameObject& Train(engine::GameObject& parent, engine::Vec3 position, float heading, int carriages);
    static float TrainLength(int carriages);
    static constexpr float kTrainWidth = 2.9f, kTrainHeight = 3.7f;
    // A harbour: a concrete quay 60 m along x and 30 m deep, its sea edge facing +z, a
    // ferry ramp at the centre of that edge, a terminal shed and bollards; a box collider on
    // the quay so vehicles drive onto it.
    // Origin at the middle of the landward edge, on the deck: the deck (y = 0, road height)
    // spans x −30 … 30 and z 0 … 30, its walls reach 6 m down into the water; the ramp runs
    // on from z = 30, 8 m wide, 14 m long, down 1.5 m, with its own box collider. The road
    // comes in at the origin under a "PELABUHAN" gantry; the terminal shed (x −27 … −11) and
    // a stack of containers (x 11 … 24) leave the middle of the deck free to the ramp.
    engine::GameObject& Harbour(engine::GameObject& parent, engine::Vec3 position, float heading);
    // Where a harbour's ramp ends, in its frame: this far along +z, this far below the deck.
    static constexpr float kHarbourRampEnd = 44.0f, kHarbourRampDrop = 1.5f;
    // The barrier at a closed end of the world: striped concrete blocks across a road, 20 m
    // wide, with a box collider.
    // Centred on the origin along x, facing +z (the way a driver arrives), 2.3 m tall.
    engine::GameObject& Barrier(engine::GameObject& parent, engine::Vec3 position, float heading);

    // The material building batches (BuildingMesh) draw with: vertex colours, and the
    // façade pictures their texture coordinates point into.
    engine::Material* BuildingMaterial();

    // Emissive materials: the street lamps' glow and the three signal lenses (0 red,
    // 1 amber, 2 green).
    engine::Material* GlowMaterial();
    engine::Material* LensMaterial(int lens);

    Assets& assets() { return assets_; }

private:
    engine::Mesh* Shared(const std::string& path, void (*make)(MeshBuilder&));
    // The mesh at `path`, made by `make` only when the build has none yet.
    engine::Mesh* SharedMesh(const std::string& path, const std::function<void(MeshBuilder&)>& make);
    engine::Material* SharedMaterial(const std::string& path, const std::function<engine::Material*()>& make);

    Assets& assets_;
};

}  // namespace world
