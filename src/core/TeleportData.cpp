/*
 * Fills a tile's six point references by object name. generateTeleport walks a table of names and
 * fields, searches this object's subtree with Below and falls back to a world-wide search. The
 * result is written even when it is null, so a second run replaces whatever the fields held.
 */
#include "core/TeleportData.h"

#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void TeleportData::Reflect(engine::Reflector<TeleportData>& r) {
    r.field("Crane", &TeleportData::Crane);
    r.field("Teleport1", &TeleportData::Teleport1);
    r.field("Teleport2", &TeleportData::Teleport2);
    r.field("Teleport3", &TeleportData::Teleport3);
    r.field("Teleport4", &TeleportData::Teleport4);
    r.field("Cinematic", &TeleportData::Cinematic);
    r.operation("generateTeleport", &TeleportData::generateTeleport);
}

namespace {

// Depth-first search: each child is tested before its own descendants, and its whole subtree
// before the next sibling, so the first match in that order wins. The root itself is not tested.
engine::GameObject* Below(const engine::GameObject& root, std::string_view name) {
    for (engine::Transform* child : root.transform().children()) {
        engine::GameObject& o = child->gameObject();
        if (o.name() == name) return &o;
        if (engine::GameObject* deeper = Below(o, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

void TeleportData::generateTeleport() {
    const struct {
        const char* name;
        // The address of the member to fill, so that one loop can write all six.
        engine::GameObject** field;
    } kPoints[] = {{"CraneTeleport", &Crane},     {"Teleport1", &Teleport1}, {"Teleport2", &Teleport2},
                   {"Teleport3", &Teleport3},     {"Teleport4", &Teleport4}, {"CinematicFolder", &Cinematic}};
    // The tile's own points first: while a second tile is around, a world-wide find by name
    // could pick the other tile's point.
    for (const auto& p : kPoints) {
        engine::GameObject* found = Below(gameObject(), p.name);
        if (!found) found = engine::FindByName(p.name);
        if (!found) engine::Log::Warning("TeleportData on \"{}\": no object named \"{}\"", gameObject().name(), p.name);
        *p.field = found;
    }
}

ENGINE_REGISTER_TYPE(TeleportData)
