/*
 * Keeps a terrain's height map and splat weights, answers height and normal queries from them, and
 * owns the lazily built TerrainPatches the ground is drawn from. Whole arrays arrive through a
 * setter or through reflected fields, and both routes end in the same check, which moves version_
 * and drops patches_. Block edits write into the arrays in place and ask existing patches to
 * refresh that part, dropping them when they cannot. Public queries test valid_ first, because the
 * cell arithmetic relies on a resolution of at least 3 and a full array.
 */
#include "engine/render/TerrainData.h"

#include "engine/app/Log.h"
#include "engine/render/TerrainPatches.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Takes 3, 5 and 9 but not 2, whose m = 1 is under the lower bound. A power of two shares no bit
// with the number below it: n = 9 gives 8 & 7 = 0, while n = 7 gives 6 & 5 = 4 and fails.
bool PowerOfTwoPlusOne(int n) {
    const int m = n - 1;
    return m >= 2 && (m & (m - 1)) == 0;
}
}  // namespace

void TerrainLayer::Reflect(Reflector<TerrainLayer>& r) {
    r.field("texture", &TerrainLayer::texture);
    r.field("tileSize", &TerrainLayer::tileSize);
}

void TerrainDetailLayer::Reflect(Reflector<TerrainDetailLayer>& r) {
    r.field("texture", &TerrainDetailLayer::texture);
    r.field("color", &TerrainDetailLayer::color);
    r.field("resolution", &TerrainDetailLayer::resolution);
    r.field("density", &TerrainDetailLayer::density);
}

// Defined here because the header only forward-declares TerrainPatches, and unique_ptr needs the
// complete type to delete it.
TerrainData::TerrainData() = default;
TerrainData::~TerrainData() = default;

bool TerrainData::SetHeights(std::vector<float> heights, int resolution, float sizeX, float sizeZ) {
    heights_ = std::move(heights);
    resolution_ = resolution;
    sizeX_ = sizeX;
    sizeZ_ = sizeZ;
    return CheckHeights();
}

bool TerrainData::SetAlphamaps(std::vector<float> weights, int resolution) {
    alphamaps_ = std::move(weights);
    alphamapResolution_ = resolution;
    return CheckAlphamaps();
}

void TerrainData::OnCreate() {
    // Made empty in code, it waits for SetHeights; only what a file filled in is checked.
    if (!heights_.empty() || resolution_ != 0) CheckHeights();
    if (!alphamaps_.empty() || alphamapResolution_ != 0) CheckAlphamaps();
}

// Starts from the refused state and sets valid_ only at the very end, so no early return can leave
// old patches or an old verdict behind.
bool TerrainData::CheckHeights() {
    ++version_;
    patches_.reset();
    valid_ = false;
    const std::string& name = gameObject().name();
    auto refuse = [&](const std::string& why) {
        Log::Warning("terrain data of '{}': {}; the height map is refused and the terrain draws nothing", name, why);
        heights_.clear();
        minHeight_ = maxHeight_ = 0;
        return false;
    };
    const std::size_t n = resolution_ > 0 ? static_cast<std::size_t>(resolution_) : 0;
    if (!PowerOfTwoPlusOne(resolution_)) {
        return refuse(fmt::format("resolution {} is not 2^k + 1 (3, 5, 9 … 1025)", resolution_));
    }
    if (heights_.size() != n * n) {
        return refuse(fmt::format("{} heights for resolution {} (it needs {})", heights_.size(), resolution_, n * n));
    }
    if (!(std::isfinite(sizeX_) && std::isfinite(sizeZ_) && sizeX_ > 0 && sizeZ_ > 0)) {
        return refuse(fmt::format("size {} × {} m is not positive", sizeX_, sizeZ_));
    }
    // NaN has no place in an ordering, so it must be ruled out before minmax_element. The size
    // test above already ensures the array is not empty, so lo and hi can be dereferenced.
    const auto bad = std::count_if(heights_.begin(), heights_.end(), [](float h) { return !std::isfinite(h); });
    if (bad > 0) return refuse(fmt::format("{} heights are not finite numbers", bad));
    const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    minHeight_ = *lo;
    maxHeight_ = *hi;
    valid_ = true;
    return true;
}

bool TerrainData::CheckAlphamaps() {
    ++version_;
    patches_.reset();
    // No weights and no resolution is the ordinary state of a terrain without an alphamap, so it
    // passes without a warning.
    if (alphamaps_.empty() && alphamapResolution_ == 0) return true;
    const std::size_t a = alphamapResolution_ > 0 ? static_cast<std::size_t>(alphamapResolution_) : 0;
    std::string why;
    if (a == 0 || alphamaps_.size() != a * a * 4) {
        why = fmt::format("{} weights for alphamap resolution {} (it needs 4 per texel)", alphamaps_.size(),
                          alphamapResolution_);
    } else if (std::any_of(alphamaps_.begin(), alphamaps_.end(), [](float w) { return !std::isfinite(w) || w < 0; })) {
        why = "weights must be finite and not negative";
    }
    if (why.empty()) return true;
    Log::Warning("terrain data of '{}': {}; layer 0 covers the ground instead", gameObject().name(), why);
    // Both are cleared together so that TerrainPatches sees resolution 0 and makes its layer 0
    // texture. valid_ stays as it is: bad weights do not cost the terrain its heights.
    alphamaps_.clear();
    alphamapResolution_ = 0;
    return false;
}

bool TerrainData::SetHeightsBlock(int x0, int z0, int w, int h, const std::vector<float>& block) {
    // Every test comes before the first write, so a refusal leaves the heights, version_ and the
    // patches as they were.
    if (!valid_ || w <= 0 || h <= 0 || block.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return false;
    if (std::any_of(block.begin(), block.end(), [](float v) { return !std::isfinite(v); })) return false;
    // Clips the block to the map, both ends inclusive. With resolution 33, x0 = -2 and w = 5, cx0
    // is 0 and cx1 is 2; block columns 2 to 4 are read, because the index below still counts from
    // the unclipped x0.
    const int cx0 = std::max(x0, 0), cz0 = std::max(z0, 0);
    const int cx1 = std::min(x0 + w, resolution_) - 1, cz1 = std::min(z0 + h, resolution_) - 1;
    // A block wholly off the map succeeds without moving version_.
    if (cx0 > cx1 || cz0 > cz1) return true;
    for (int z = cz0; z <= cz1; ++z) {
        for (int x = cx0; x <= cx1; ++x) {
            const float v = block[static_cast<std::size_t>(z - z0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x - x0)];
            heights_[static_cast<std::size_t>(z) * static_cast<std::size_t>(resolution_) + static_cast<std::size_t>(x)] = v;
            minHeight_ = std::min(minHeight_, v);
            maxHeight_ = std::max(maxHeight_, v);
        }
    }
    ++version_;
    // A height outside what the picture encodes needs the whole picture again.
    if (patches_ && !patches_->Update(*this, cx0, cz0, cx1, cz1)) patches_.reset();
    return true;
}

bool TerrainData::SetAlphamapsBlock(int x0, int z0, int w, int h, const std::vector<float>& block) {
    if (alphamapResolution_ <= 0 || w <= 0 || h <= 0 ||
        block.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        return false;
    }
    if (std::any_of(block.begin(), block.end(), [](float v) { return !std::isfinite(v) || v < 0; })) return false;
    const int cx0 = std::max(x0, 0), cz0 = std::max(z0, 0);
    const int cx1 = std::min(x0 + w, alphamapResolution_) - 1, cz1 = std::min(z0 + h, alphamapResolution_) - 1;
    if (cx0 > cx1 || cz0 > cz1) return true;
    const auto a = static_cast<std::size_t>(alphamapResolution_);
    for (int z = cz0; z <= cz1; ++z) {
        for (int x = cx0; x <= cx1; ++x) {
            // Weights are stored four to a texel, hence the factor 4: in a block 3 wide, the texel
            // one row down and one across starts at (1 * 3 + 1) * 4 = 16.
            const std::size_t from = (static_cast<std::size_t>(z - z0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x - x0)) * 4;
            const std::size_t to = (static_cast<std::size_t>(z) * a + static_cast<std::size_t>(x)) * 4;
            std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(from), 4, alphamaps_.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    ++version_;
    if (patches_ && !patches_->UpdateWeights(*this, cx0, cz0, cx1, cz1)) patches_.reset();
    return true;
}

float TerrainData::GetHeight(float x, float z) const {
    if (!valid_) return 0;
    const float last = static_cast<float>(resolution_ - 1);
    // Turns metres into sample numbers: with resolution 5 and sizeX 100, x = 60 gives 2.4, so cell
    // 2 and u = 0.4. Capping the cell at resolution - 2 keeps ix + 1 on the map; x = 100 gives
    // cell 3 with u = 1.
    const float fx = std::clamp(x / sizeX_ * last, 0.0f, last), fz = std::clamp(z / sizeZ_ * last, 0.0f, last);
    const int ix = std::min(static_cast<int>(fx), resolution_ - 2), iz = std::min(static_cast<int>(fz), resolution_ - 2);
    const float u = fx - static_cast<float>(ix), v = fz - static_cast<float>(iz);
    const float near = Lerp(At(ix, iz), At(ix + 1, iz), u);
    const float far = Lerp(At(ix, iz + 1), At(ix + 1, iz + 1), u);
    return Lerp(near, far, v);
}

// Central differences (one-sided on the map's edge), in metres.
Vec3 TerrainData::SampleNormal(int x, int z) const {
    const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, resolution_ - 1);
    const int z0 = std::max(z - 1, 0), z1 = std::min(z + 1, resolution_ - 1);
    const float cellX = sizeX_ / static_cast<float>(resolution_ - 1), cellZ = sizeZ_ / static_cast<float>(resolution_ - 1);
    // x1 - x0 is 2 inside the map and 1 on its edge. A rise of 2 m across two 1 m cells gives dx =
    // 1 and, with dz = 0, a normal near (-0.71, 0.71, 0).
    const float dx = (At(x1, z) - At(x0, z)) / (static_cast<float>(x1 - x0) * cellX);
    const float dz = (At(x, z1) - At(x, z0)) / (static_cast<float>(z1 - z0) * cellZ);
    return glm::normalize(Vec3(-dx, 1.0f, -dz));
}

Vec3 TerrainData::GetInterpolatedNormal(float x, float z) const {
    if (!valid_) return Axis::Up;
    const float last = static_cast<float>(resolution_ - 1);
    const float fx = std::clamp(x / sizeX_ * last, 0.0f, last), fz = std::clamp(z / sizeZ_ * last, 0.0f, last);
    const int ix = std::min(static_cast<int>(fx), resolution_ - 2), iz = std::min(static_cast<int>(fz), resolution_ - 2);
    const float u = fx - static_cast<float>(ix), v = fz - static_cast<float>(iz);
    const Vec3 near = glm::mix(SampleNormal(ix, iz), SampleNormal(ix + 1, iz), u);
    const Vec3 far = glm::mix(SampleNormal(ix, iz + 1), SampleNormal(ix + 1, iz + 1), u);
    // Blending unit vectors that differ gives a shorter one, so the length is restored here.
    return Normalized(glm::mix(near, far, v));
}

// Builds on the first call after a reset. The pointer dies with the next reset, so fetch it again
// after an edit instead of keeping it.
const TerrainPatches* TerrainData::patches() const {
    if (!valid_) return nullptr;
    if (!patches_) patches_ = std::make_unique<TerrainPatches>(*this);
    return patches_.get();
}

// valid_, the height limits and version_ are left out because OnCreate derives them from the
// fields listed here.
void TerrainData::Reflect(Reflector<TerrainData>& r) {
    r.field("heights", &TerrainData::heights_);
    r.field("resolution", &TerrainData::resolution_);
    r.field("sizeX", &TerrainData::sizeX_);
    r.field("sizeZ", &TerrainData::sizeZ_);
    r.field("layers", &TerrainData::layers);
    r.field("alphamaps", &TerrainData::alphamaps_);
    r.field("alphamapResolution", &TerrainData::alphamapResolution_);
    r.field("details", &TerrainData::details);
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::TerrainData, "TerrainData")
