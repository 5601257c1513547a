// Trees, rice fields and market stalls: the things between and in front of the buildings.
// All plain vertex colour except the stalls' striped awnings, which come from the atlas.
#include "content/props/Props.h"

#include "content/common/MeshKit.h"
#include "content/props/Facades.h"
#include "content/props/PropKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

using engine::Color;
using engine::Vec3;

namespace world {

namespace {

using namespace props;

Vec3 Around(float degrees) { return {std::sin(degrees * engine::kDegToRad), 0, std::cos(degrees * engine::kDegToRad)}; }

// A palm: a slender trunk leaning and curving away from upright, a crown of arching fronds
// (each a folded blade of leaflets, seen from both sides) and a few coconuts.
void Palm(MeshBuilder& b, float s, Rng& rng) {
    Plain plain(b);
    const float height = s * rng.Range(8.0f, 12.0f);
    const Vec3 leanDir = Around(rng.Range(0, 360));
    const float lean = rng.Range(0.04f, 0.18f);
    constexpr int kTrunk = 5, kSides = 5;
    Vec3 at{0, 0, 0};
    plain->color = Vary(Color::Bytes(138, 120, 96), rng, 0.04f);
    for (int i = 0; i < kTrunk; ++i) {
        const float t0 = static_cast<float>(i) / kTrunk, t1 = static_cast<float>(i + 1) / kTrunk;
        const Vec3 next = Vec3(0, height * t1, 0) + leanDir * (lean * height * t1 * t1);
        const Vec3 axis = next - at;
        const float r0 = s * (0.24f - 0.09f * t0), r1 = s * (0.24f - 0.09f * t1);
        plain->Frustum(at, axis, r0, r1, glm::length(axis), kSides, false);
        at = next;
    }
    const Vec3 crown = at;
    // Coconuts under the crown.
    plain->color = Color::Bytes(96, 110, 40);
    for (int k = 0; k < 3; ++k) {
        const Vec3 dir = Around(static_cast<float>(k) * 120.0f + rng.Range(0, 40));
        plain->Sphere(crown + dir * (0.22f * s) - Vec3(0, 0.3f * s, 0), 0.16f * s, 4, 3);
    }
    const int fronds = 9;
    const float start = rng.Range(0, 360);
    for (int f = 0; f < fronds; ++f) {
        const Vec3 out = Around(start + static_cast<float>(f) * 360.0f / fronds + rng.Range(-12, 12));
        const Vec3 side = glm::cross(Vec3(0, 1, 0), out);
        const float length = s * rng.Range(4.0f, 5.2f);
        // Young fronds in the middle rise; old ones arch over and hang.
        const float lift = f % 3 == 0 ? 0.9f : 0.35f, droop = f % 3 == 0 ? 1.1f : 0.95f;
        plain->color = Vary(f % 3 == 0 ? Color::Bytes(96, 150, 52) : Color::Bytes(62, 122, 44), rng, 0.05f);
        const auto rachis = [&](float t) { return crown + out * (length * t) + Vec3(0, length * (lift * t - droop * t * t), 0); };
        const auto halfWidth = [&](float t) { return s * 0.75f * std::sin(engine::kPi * std::min(t * 1.3f, 1.0f)); };
        constexpr int kSegments = 3;
        for (int j = 0; j < kSegments; ++j) {
            const float t0 = static_cast<float>(j) / kSegments, t1 = static_cast<float>(j + 1) / kSegments;
            const Vec3 p0 = rachis(t0), p1 = rachis(t1);
            const float w0 = halfWidth(t0), w1 = halfWidth(t1);
            // Leaflets hang from the rachis: the blade folds down along it.
            const Vec3 l0 = p0 + side * w0 - Vec3(0, w0 * 0.45f, 0), l1 = p1 + side * w1 - Vec3(0, w1 * 0.45f, 0);
            const Vec3 r0 = p0 - side * w0 - Vec3(0, w0 * 0.45f, 0), r1 = p1 - side * w1 - Vec3(0, w1 * 0.45f, 0);
            if (j + 1 < kSegments) {
                TwoSided(*plain, p0, p1, l1, l0);
                TwoSided(*plain, p0, r0, r1, p1);
            } else {
                plain->Triangle(p0, p1, l0);
                plain->Triangle(p0, l0, p1);
                plain->Triangle(p0, r0, p1);
                plain->Triangle(p0, p1, r0);
            }
        }
    }
}

// A broadleaf shade tree (mango, rain tree): a short trunk forking into a few branches under
// a crown of overlapping rounded masses.
void Broadleaf(MeshBuilder& b, float s, Rng& rng) {
    Plain plain(b);
    const float height = s * rng.Range(6.0f, 9.0f);
    const float fork = height * rng.Range(0.35f, 0.45f);
    plain->color = Vary(Color::Bytes(104, 82, 60), rng, 0.03f);
    plain->Frustum({0, 0, 0}, {0, 1, 0}, 0.28f * s, 0.2f * s, fork, 6, false);
    const float crownR = height * rng.Range(0.34f, 0.4f);
    const float crownY = height - crownR * 0.8f;
    for (int k = 0; k < 2; ++k) {
        const Vec3 dir = Around(rng.Range(0, 360)) * (crownR * 0.5f) + Vec3(0, crownY - fork, 0);
        plain->Frustum({0, fork, 0}, dir, 0.16f * s, 0.08f * s, glm::length(dir), 4, false);
    }
    const std::vector<Color> greens{Color::Bytes(52, 112, 44), Color::Bytes(70, 128, 48), Color::Bytes(44, 96, 50),
                                    Color::Bytes(84, 136, 56)};
    const Color base = rng.Pick(greens);
    const int blobs = 4;
    const float turn = rng.Range(0, 360);
    for (int k = 0; k < blobs; ++k) {
        plain->color = Vary(base, rng, 0.05f);
        // One mass in the middle, three round it spreading the crown wide and flat.
        Vec3 centre{0, crownY + crownR * 0.1f, 0};
        float r = crownR * 0.75f;
        if (k > 0) {
            centre = Vec3(0, crownY - crownR * 0.15f, 0) + Around(turn + static_cast<float>(k) * 120.0f) * (crownR * 0.7f);
            r = crownR * rng.Range(0.55f, 0.68f);
        }
        auto squashed = plain->Transformed(Translate(centre) * Scale({1, 0.7f, 1}));
        plain->Sphere({0, 0, 0}, r, 7, 5);
    }
}

// A garden shrub: two or three leafy mounds, some in flower.
void Shrub(MeshBuilder& b, float s, Rng& rng) {
    Plain plain(b);
    const std::vector<Color> leaves{Color::Bytes(60, 120, 50), Color::Bytes(80, 134, 54), Color::Bytes(50, 104, 60)};
    const std::vector<Color> flowers{Color::Bytes(206, 52, 140), Color::Bytes(236, 120, 40), Color::Bytes(240, 220, 90)};
    const bool flowering = rng.Chance(0.35f);
    const int mounds = rng.Int(2, 3);
    for (int k = 0; k < mounds; ++k) {
        const float r = s * rng.Range(0.55f, 0.85f);
        const Vec3 at = k == 0 ? Vec3(0) : Around(rng.Range(0, 360)) * (s * 0.5f);
        plain->color = flowering && k == mounds - 1 ? rng.Pick(flowers) : Vary(rng.Pick(leaves), rng, 0.04f);
        // Squashed to 0.8 of its radius and raised so its underside just clears the ground.
        auto squashed = plain->Transformed(Translate(at + Vec3(0, r * 0.82f, 0)) * Scale({1, 0.8f, 1}));
        plain->Sphere({0, 0, 0}, r, 6, 4);
    }
}

}  // namespace

void TreeMesh(MeshBuilder& b, TreeKind kind, float scale, std::uint32_t seed) {
    Rng rng(seed, 10 + static_cast<std::uint32_t>(kind));
    switch (kind) {
        case TreeKind::Palm: Palm(b, scale, rng); break;
        case TreeKind::Broadleaf: Broadleaf(b, scale, rng); break;
        case TreeKind::Shrub: Shrub(b, scale, rng); break;
    }
}

void RiceFieldMesh(MeshBuilder& b, float width, float depth, std::uint32_t seed) {
    Rng rng(seed, 20);
    Plain plain(b);
    const float hw = width * 0.5f, hd = depth * 0.5f;
    const int nx = std::max(1, static_cast<int>(std::lround(width / rng.Range(12.0f, 20.0f))));
    const int nz = std::max(1, static_cast<int>(std::lround(depth / rng.Range(10.0f, 18.0f))));
    // Dyke lines, nudged off the even grid so the plots are not all the same size.
    std::vector<float> xs{-hw}, zs{-hd};
    for (int i = 1; i < nx; ++i) xs.push_back(-hw + width * (static_cast<float>(i) + rng.Range(-0.2f, 0.2f)) / static_cast<float>(nx));
    for (int i = 1; i < nz; ++i) zs.push_back(-hd + depth * (static_cast<float>(i) + rng.Range(-0.2f, 0.2f)) / static_cast<float>(nz));
    xs.push_back(hw);
    zs.push_back(hd);
    // A field is mostly at one stage of the season; a plot here and there is ahead or behind.
    const std::vector<Color> stages{Color::Bytes(132, 190, 64), Color::Bytes(96, 156, 46), Color::Bytes(206, 186, 84),
                                    Color::Bytes(128, 164, 158)};
    const int season = rng.Int(0, 3);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t k = 0; k + 1 < zs.size(); ++k) {
            const int stage = rng.Chance(0.75f) ? season : rng.Int(0, 3);
            plain->color = Vary(stages[static_cast<std::size_t>(stage)], rng, 0.03f);
            const float y = stage == 3 ? 0.02f : 0.06f;   // flooded plots lie a little lower
            plain->QuadFacing({xs[i], y, zs[k]}, {xs[i + 1], y, zs[k]}, {xs[i + 1], y, zs[k + 1]}, {xs[i], y, zs[k + 1]}, {0, 1, 0});
        }
    }
    plain->color = Vary(Color::Bytes(112, 112, 70), rng, 0.03f);
    const float t = 0.45f, h = 0.25f;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const float x = std::clamp(xs[i], -hw + t * 0.5f, hw - t * 0.5f);
        Block(*plain, {x, h * 0.5f, 0}, {t, h, depth});
    }
    for (std::size_t k = 0; k < zs.size(); ++k) {
        const float z = std::clamp(zs[k], -hd + t * 0.5f, hd - t * 0.5f);
        Block(*plain, {0, h * 0.5f, z}, {width, h, t});
    }
    // A farmer's shelter on stilts in bigger fields.
    if (width >= 30 && depth >= 30 && rng.Chance(0.6f)) {
        const Vec3 at{xs[1] - 2.0f, 0, zs[1] - 2.0f};
        plain->color = Color::Bytes(120, 92, 62);
        for (float dx : {-1.0f, 1.0f}) {
            for (float dz : {-0.8f, 0.8f}) Block(*plain, at + Vec3(dx, 1.1f, dz), {0.12f, 2.2f, 0.12f});
        }
        plain->color = Color::Bytes(150, 120, 80);
        Block(*plain, at + Vec3(0, 0.75f, 0), {2.3f, 0.1f, 1.9f});
        plain->color = Color::Bytes(170, 150, 100);
        plain->GableRoof(at + Vec3(0, 2.2f, 0), 2.8f, 2.4f, 0.9f);
    }
}

void StallsMesh(MeshBuilder& b, float width, std::uint32_t seed) {
    Rng rng(seed, 30);
    const int count = std::max(1, static_cast<int>(width / 3.0f));
    const float stall = width / static_cast<float>(count);
    const float hw = width * 0.5f;
    const std::vector<Color> goods{Color::Bytes(236, 140, 30), Color::Bytes(230, 210, 60), Color::Bytes(90, 160, 50),
                                   Color::Bytes(200, 50, 40), Color::Bytes(240, 236, 220), Color::Bytes(120, 70, 40)};
    for (int n = 0; n < count; ++n) {
        const float x0 = -hw + stall * static_cast<float>(n) + 0.1f, x1 = x0 + stall - 0.2f;
        const float cx = (x0 + x1) * 0.5f, sw = x1 - x0;
        const float front = 2.3f, back = 2.8f;   // awning heights (m)
        {
            Plain plain(b);
            plain->color = Vary(Color::Bytes(150, 110, 70), rng, 0.05f);
            Block(*plain, {cx, 0.45f, 0.55f}, {sw - 0.3f, 0.9f, 0.8f});    // counter
            Block(*plain, {cx, 0.8f, -1.1f}, {sw - 0.3f, 1.6f, 0.5f});     // back shelves
            plain->color = Color::Bytes(90, 90, 92);
            for (float px : {x0 + 0.08f, x1 - 0.08f}) {
                Block(*plain, {px, front * 0.5f, 1.05f}, {0.08f, front, 0.08f});
                Block(*plain, {px, back * 0.5f, -1.3f}, {0.08f, back, 0.08f});
            }
            for (int g = 0; g < 4; ++g) {
                plain->color = rng.Pick(goods);
                const float gx = x0 + 0.35f + (sw - 0.7f) * (static_cast<float>(g) + 0.5f) / 4.0f;
                const float gh = rng.Range(0.15f, 0.35f);
                Block(*plain, {gx, 0.9f + gh * 0.5f, 0.55f}, {(sw - 0.7f) / 4.0f - 0.06f, gh, 0.6f});
                Block(*plain, {gx, 1.6f + gh * 0.4f, -1.1f}, {(sw - 0.7f) / 4.0f - 0.06f, gh * 0.8f, 0.4f});
            }
        }
        // Striped awning sloping down toward the road, and its valance.
        b.color = Color::White();
        const AtlasRect stripes = CellRect(FacadeCell::Awning, 0, 8, rng.Int(0, 3), 1);
        const Vec3 bl{x1, front, 1.5f}, br{x0, front, 1.5f}, tl{x1, back, -1.4f}, tr{x0, back, -1.4f};
        PictureQuad(b, bl, tl, tr, br, stripes);               // top, seen from the road and above
        PictureQuad(b, br, tr, tl, bl, stripes);               // underside
        const Vec3 drop{0, -0.3f, 0};
        PictureQuad(b, bl + drop, bl, br, br + drop, stripes);   // valance, front
        PictureQuad(b, br + drop, br, bl, bl + drop, stripes);   // valance, back
    }
}

}  // namespace world
