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
void BuildingMesh(MeshBuilder& b, BuildingStyle style, float width, float depth, std::uint32_t seed);
// The height (m) BuildingMesh gives a building, for its collider.
float BuildingHeight(BuildingStyle style, float width, float depth, std::uint32_t seed);
void TreeMesh(MeshBuilder& b, TreeKind kind, float scale, std::uint32_t seed);
// A rice-field patch or market stalls, flat things laid on the ground, w × d.
void RiceFieldMesh(MeshBuilder& b, float width, float depth, std::uint32_t seed);
void StallsMesh(MeshBuilder& b, float width, std::uint32_t seed);

class Props {
public:
    explicit Props(Assets& assets);

    // A 9 m street light leaning over the road (+z), with a point light "Lampu" (range 20 m)
    // under its head.
    engine::GameObject& StreetLamp(engine::GameObject& parent, engine::Vec3 position, float heading);
    // A signal head on a pole at the kerb, facing +z (toward the traffic it stops), with the
    // lamp objects "Merah", "Kuning", "Hijau" (red, amber, green lenses, each a renderer) and
    // a box collider on the pole.
    engine::GameObject& TrafficLight(engine::GameObject& parent, engine::Vec3 position, float heading);
    // A petrol station: canopy over two pump islands, a kiosk, a price sign; about 30 m wide
    // (x) and 20 m deep (z) in front of its origin; box colliders on the kiosk and pumps.
    engine::GameObject& PetrolStation(engine::GameObject& parent, engine::Vec3 position, float heading);
    // A bus-stop shelter with a bench and a sign post, about 6 m long along x.
    engine::GameObject& BusStop(engine::GameObject& parent, engine::Vec3 position, float heading);
    // A road sign on a post: a green direction board.
    engine::GameObject& Sign(engine::GameObject& parent, engine::Vec3 position, float heading);
    // A level crossing for a road of `roadWidth` (m) running along z: rails and sleepers
    // across it along x (the track continues with Rails), warning posts with lights, and two
    // gate arms on pivots "PalangKiri" and "PalangKanan" (raised: rotated 80° about z).
    engine::GameObject& RailwayCrossing(engine::GameObject& parent, engine::Vec3 position, float heading,
                                        float roadWidth);
    // Straight track from `from` to `to` (local points on the ground): ballast, sleepers, rails.
    engine::GameObject& Rails(engine::GameObject& parent, engine::Vec3 from, engine::Vec3 to);
    // A harbour: a concrete quay 60 m along x and 30 m deep, its sea edge facing +z, a
    // ferry ramp at the centre of that edge, a terminal shed and bollards; a box collider on
    // the quay so vehicles drive onto it.
    engine::GameObject& Harbour(engine::GameObject& parent, engine::Vec3 position, float heading);
    // The barrier at a closed end of the world: striped concrete blocks across a road, 20 m
    // wide, with a box collider.
    engine::GameObject& Barrier(engine::GameObject& parent, engine::Vec3 position, float heading);

    // The material building batches (BuildingMesh) draw with: vertex colours, and the
    // façade pictures their texture coordinates point into.
    engine::Material* BuildingMaterial();

    Assets& assets() { return assets_; }

private:
    engine::Mesh* Shared(const std::string& path, void (*make)(MeshBuilder&));

    Assets& assets_;
};

}  // namespace world
