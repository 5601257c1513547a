// The small tools every prop maker shares: a seeded random sequence that gives the same
// numbers on every machine, the colours of the world, and ways to add faces that either
// sample the façade atlas or stay plain (vertex colour only).
//
// Plain faces: everything built through a Plain guard goes into a scratch builder whose
// texture coordinates are pointed at the atlas's white patch when the guard ends, so the
// same mesh looks right drawn with Props::BuildingMaterial() or with Assets::VertexLit().
#pragma once
#include "content/common/MeshKit.h"
#include "content/props/Facades.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace world::props {

// splitmix64: cheap, well mixed, and the same sequence everywhere for the same seed.
class Rng {
public:
    explicit Rng(std::uint32_t seed, std::uint32_t salt = 0)
        : state_((static_cast<std::uint64_t>(seed) << 32 | salt) ^ 0x9E3779B97F4A7C15ull) {}
    std::uint32_t Next();
    float Float();                         // 0 ≤ x < 1
    float Range(float lo, float hi);       // lo ≤ x < hi
    int Int(int lo, int hi);               // lo ≤ n ≤ hi
    bool Chance(float p) { return Float() < p; }
    template <class T> const T& Pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(Int(0, static_cast<int>(from.size()) - 1))];
    }

private:
    std::uint64_t state_;
};

// A colour scaled toward black (f < 1) or toward white (f > 1, by f − 1 of the way).
engine::Color Shade(engine::Color c, float f);
// A colour nudged by up to ±amount per channel, for rows of things that should not match.
engine::Color Vary(engine::Color c, Rng& rng, float amount);

// Builds faces in a scratch builder and appends them to `target` (through its current
// transform) with plain texture coordinates when it goes out of scope.
class Plain {
public:
    explicit Plain(MeshBuilder& target) : target_(target) {}
    ~Plain();
    Plain(const Plain&) = delete;
    Plain& operator=(const Plain&) = delete;
    MeshBuilder* operator->() { return &scratch_; }
    MeshBuilder& operator*() { return scratch_; }

private:
    MeshBuilder& target_;
    MeshBuilder scratch_;
};

// A picture on a flat four-cornered face, corners listed as a person in front of it sees
// them; that order also winds the face toward that person.
void PictureQuad(MeshBuilder& b, engine::Vec3 bottomLeft, engine::Vec3 topLeft, engine::Vec3 topRight,
                 engine::Vec3 bottomRight, const AtlasRect& uv);
// A flat rectangle facing `outward` (unit, perpendicular to `up`) whose bottom-left corner,
// as a person in front of it sees it, is `origin`; `width` runs to that person's right,
// `height` along `up`. `uv` is the part of the atlas it shows, the right way round.
void FaceQuad(MeshBuilder& b, engine::Vec3 origin, engine::Vec3 outward, engine::Vec3 up, float width, float height,
              const AtlasRect& uv);
// The helpers below give 0..1 texture coordinates of their own: use them on a Plain's
// builder.
//
// The same rectangle seen from both sides (awnings, fronds, signs on thin boards).
void TwoSided(MeshBuilder& b, engine::Vec3 a, engine::Vec3 bCorner, engine::Vec3 c, engine::Vec3 d);
// Faces of an axis-aligned box by the direction they face.
enum Face : unsigned { kFront = 1, kRight = 2, kBack = 4, kLeft = 8, kTop = 16, kBottom = 32, kSides = 15, kAll = 63 };
// The box from `lo` to `hi` with only the faces in `faces` (+z front, +x right).
void BoxFaces(MeshBuilder& b, engine::Vec3 lo, engine::Vec3 hi, unsigned faces);
// A picture covering one side of the box lo..hi (kFront, kRight, kBack or kLeft) between
// heights y0 and y1, lying on the box's face (leave that face out of the plain box).
void WallPicture(MeshBuilder& b, engine::Vec3 lo, engine::Vec3 hi, Face side, float y0, float y1, const AtlasRect& uv);
// A box with no bottom face (things standing on the ground never show it).
void Block(MeshBuilder& b, engine::Vec3 centre, engine::Vec3 size);
// A solid of revolution about +y from `base`: `profile` lists (radius, height) from the
// bottom up; flat-shaded, `segments` around. A radius of 0 closes the shape there.
void Lathe(MeshBuilder& b, engine::Vec3 base, std::initializer_list<engine::Vec2> profile, int segments);
// A gable roof whose ridge runs along x (`along` m) over a span of `across` m in z, eaves at
// base.y, slopes tiled from the atlas (plain sheeting when `tiles` is false); the gable ends
// and the eaves' underside are plain. A ridge cap stands 0.1 m over the ridge line.
void TiledGable(MeshBuilder& b, engine::Vec3 base, float along, float across, float rise, engine::Color roof,
                engine::Color gable, bool tiles = true);
// A hip roof (four slopes to a ridge along x, or to a point when along ≤ across), tiled.
void TiledHip(MeshBuilder& b, engine::Vec3 base, float along, float across, float rise, engine::Color roof);

// A lamp lens: a white disc of 0.12 m radius facing +z, coloured by its material.
void MakeLensDisc(MeshBuilder& b);

}  // namespace world::props
