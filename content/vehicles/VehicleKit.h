// Geometry shared by the drivable vehicles: a body shell whose sides carry the livery, cut
// for doors and wheel arches, with its own lining inside; wheels with tyres and rim
// designs; lamp lenses; the cab steering wheel and wipers; factory paint pictures.
//
// Body frame: metres, y up from the ground, +z forward, +x to the right; the vehicle stands
// at the origin. A side profile is a convex polygon in the (z, y) plane, extruded across
// the body's width.
//
// The livery picture (docs/content.md) is a side laid flat: u runs along the vehicle, v up
// the side, with the window band at v 0.645 … 0.91 (seals included), the roof rim above it
// and a darker skirt along the bottom. Bands maps body heights onto v piece by piece, so
// the band lands on the model's windows whatever their height; u runs from the rear to the
// front on the right side and from the front to the rear on the left, so a picture reads
// the right way round from either kerb.
#pragma once
#include "content/common/MeshKit.h"
#include "engine/math/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace world::kit {

// Livery v of the window band's edges and of the roof rim.
inline constexpr float kWindowBottomV = 0.645f;
inline constexpr float kWindowTopV = 0.91f;

// How heights on the body map onto the livery's v (linear in each band).
struct Bands {
    float bottom = 0;          // v 0
    float windowBottom = 1;    // v kWindowBottomV
    float windowTop = 2;       // v kWindowTopV
    float roof = 3;            // v 1
    float V(float y) const;
};

// Along the vehicle: the livery's u for body z on one side (+1 right, −1 left).
struct Lengthwise {
    float rear = -1, front = 1;
    float U(float z, int side) const;
};

// An opening cut into the painted side: a door or a wheel arch. `side` +1 right, −1 left.
struct Opening {
    float z0, z1, y0, y1;
    int side;
};

// Three builders whose meshes become the submeshes of one part: 0 painted with the body
// material (livery), 1 vertex colours (Assets::VertexLit), 2 glass.
struct PartMesh {
    MeshBuilder paint, trim, glass;
    // The three as one mesh, moved by `transform` (body coordinates into a part's own).
    std::unique_ptr<engine::Mesh> Finish(const std::string& name, const engine::Mat4& transform = engine::Mat4(1.0f));
};

using Profile = std::vector<engine::Vec2>;   // (z, y) corners of a convex outline, in order

// The painted body: both sides at ±halfWidth with the openings cut out, and the faces
// around the outline. Outline edges that lie inside one of `glassSpans` ((y0, y1) heights
// of a windscreen or rear window, on the front (+z) or rear half) are left open for glass.
struct GlassSpan {
    float y0, y1;
    bool front;
};
void PaintedShell(PartMesh& part, const Profile& outline, float halfWidth, const Bands& bands, const Lengthwise& along,
                  const std::vector<Opening>& openings, const std::vector<GlassSpan>& glassSpans);
// The painted side surface inside one opening (a door leaf closing it), in body
// coordinates, `outset` metres proud of the side.
void PaintedPatch(MeshBuilder& b, const Profile& outline, float halfWidth, const Bands& bands, const Lengthwise& along,
                  const Opening& o, float outset);
// The same outline seen from inside, `inset` metres in: walls, floor and ceiling facing
// the cabin, in the builder's colour, leaving the glass spans open. The side walls stay
// open over the window band (bands.windowBottom … windowTop, none when they are equal):
// seen from inside, the painted shell's back faces are not drawn, so the cabin looks out
// through tinted glass (into `glass`) between pillars every eighth of `along`.
void Lining(MeshBuilder& b, MeshBuilder& glass, const Profile& outline, float halfWidth, float inset, float floorY,
            const std::vector<GlassSpan>& glassSpans, const Bands& bands, const Lengthwise& along);
// Dark wheel wells behind the arch openings, `depth` metres into the body.
void WheelWells(MeshBuilder& b, const std::vector<Opening>& arches, float halfWidth, float depth);

// A flat pane facing `outward` and the same pane facing back, for glass seen from both sides.
void Pane(MeshBuilder& b, engine::Vec3 a, engine::Vec3 c, engine::Vec3 d, engine::Vec3 e, engine::Vec3 outward);

// A tyre (and its inner tyre, for twin rear wheels) of `radius`, centred on the origin,
// axle along x, the outer face toward `side` (+1 right, −1 left).
void Tyre(MeshBuilder& b, float radius, float width, int side, bool twin);
// Rim design `style` (0 … 4) filling a tyre of `radius`, on its outer face.
void Rim(MeshBuilder& b, int style, float radius, float tyreWidth, int side);

// A cab steering wheel in its own frame: rim in the x-y plane, the column along −z.
void SteeringWheel(MeshBuilder& b, float radius);

// A lamp lens: a box `size` centred at `centre` in the builder's colour.
inline void Lens(MeshBuilder& b, engine::Vec3 centre, engine::Vec3 size) { b.Box(centre, size); }

// A factory paint picture in the livery layout: body colour, a window band with pillars, a
// main stripe and a thin accent under the windows, a darker skirt.
struct FactoryPaint {
    engine::Color body, stripe, accent;
    float stripeV0, stripeV1;   // main stripe, in v
    float accentV0, accentV1;
    bool sweep;                 // the stripe rises toward the rear (coach style)
};
std::unique_ptr<engine::Texture> MakeFactoryPicture(const FactoryPaint& paint, const std::string& name);

}  // namespace world::kit
