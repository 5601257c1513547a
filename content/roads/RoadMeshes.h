// The road pieces' meshes and the asphalt picture they are drawn with (the road builder's
// own; the tile builder goes through RoadMap.h).
//
// A piece mesh lies in its cell's frame: origin at the cell centre on the road surface,
// +x east, +z north, y up, the cell spanning ±25 m in x and z. Everything is drawn with one
// material whose picture ("Textures/AsphaltLanes") is an atlas: the two- and four-lane asphalt
// with their markings as strips across u (v runs along the road, one repeat per 25 m), plain
// asphalt, paint, gravel, paving, kerb stripes, concrete and earth.
#pragma once
#include "content/roads/RoadMap.h"
#include "engine/math/Math.h"

#include <memory>
#include <string>

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace world {

// What a piece mesh depends on: pieces of the same shape share one mesh.
struct RoadShape {
    std::string name;    // piece name ("Straight13", "ThreeWay341" …)
    int lanes = 2;       // the piece's lanes (for junctions: arms 1 and 3)
    bool city = false;   // kerbs and pavements instead of gravel shoulders
    int taperSide = 0;   // a four-lane Straight13 narrowing toward side 1 or 3; 0 for none
    unsigned caps = 0;   // sides (bits 1 << side) where the road's end is closed

    // A name that tells shapes apart, usable in a resource path ("ThreeWay341-4-city").
    std::string Key() const;
};

std::unique_ptr<engine::Mesh> MakeRoadMesh(const RoadShape& shape);
std::unique_ptr<engine::Texture> MakeAsphaltTexture();

}  // namespace world
