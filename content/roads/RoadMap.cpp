// Placeholder until the road builder lands: an empty map.
#include "content/roads/RoadMap.h"

#include "engine/scene/GameObject.h"

namespace world {

void RoadPiece::Reflect(engine::Reflector<RoadPiece>& r) {
    r.field("Name", &RoadPiece::Name);
    r.field("I", &RoadPiece::I);
    r.field("J", &RoadPiece::J);
    r.field("Lanes", &RoadPiece::Lanes);
}

const RoadPiece* RoadMap::At(int column, int row) const {
    for (const RoadPiece& p : pieces) {
        if (p.I == column && p.J == row) return &p;
    }
    return nullptr;
}

bool RoadMap::Connects(const RoadPiece&, int) { return false; }

std::filesystem::path RoadMapFile(int tile, const std::filesystem::path& folder) {
    return folder / ("Terrain-" + std::to_string(tile) + ".xml");
}

bool ReadRoadMap(const std::filesystem::path&, int tile, RoadMap& out, std::string&) {
    out = RoadMap{};
    out.tile = tile;
    out.columns = out.rows = 60;
    return true;
}

std::string PrintRoadMap(const RoadMap&) { return {}; }

engine::GameObject* BuildRoads(Assets&, const RoadMap&, engine::GameObject& parent, std::string&) {
    return &engine::GameObject::Create("Roads", &parent.transform());
}

}  // namespace world
