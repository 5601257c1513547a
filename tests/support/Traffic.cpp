/*
 * Steps one frame, resets each tag that has active objects, then clears the pool's containers but
 * keeps their keys.
 */
#include "support/Traffic.h"

#include "support/World.h"

#include "traffic/ObjectPooler.h"

#include <string>
#include <vector>

namespace test {

void EmptyTrafficPool(World& world) {
    world.RunFrames(1);
    Kavra::ObjectPooler* pool = Kavra::ObjectPooler::_instance;
    if (!pool) return;
    // Copied first, so that ResetPool never runs while activeObjects is being walked.
    std::vector<std::string> tags;
    for (const auto& entry : pool->activeObjects) tags.push_back(entry.first);
    for (const std::string& tag : tags) pool->ResetPool(tag);
    for (auto& entry : pool->poolDictionary) entry.second.clear();
}

}  // namespace test
