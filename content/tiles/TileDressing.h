// What stands in a tile besides its ground and roads: the city (buildings batched per block
// with a collider each, street lights, the signalled junctions: heads with their stop markers
// in a keep-left and a keep-right layout, each layout's signal and the manager that shows one),
// the country (trees, rice fields, villages), the railway (crossing, track, the line's
// shuttling train), and the places later systems use, each a tagged trigger: passenger stops
// ("Penumpang"), cargo points ("Pickup"), petrol stations ("POM"), the railway's crossing
// markers ("KAclose", "KAopen", both under their crossing) and the ferry berth ("Kapal").
//
//   TileDressing dressing(tile, map, props);
//   dressing.PlanSites(ground);     // before the ground is generated: forecourts to flatten
//   dressing.PlanFields(ground);    // after: rice-field terraces
//   dressing.Build(ground);         // once the ground is final
//
// Frames: world metres; the roots it makes stand at the world origin, so every position in
// the scene file is a world position.
#pragma once
#include "content/roads/RoadMap.h"
#include "content/tiles/TileGround.h"
#include "content/tiles/TileLayout.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace world {

class Props;

class TileDressing {
public:
    TileDressing(int tile, const RoadMap& map, Props& props);

    void PlanSites(TileGround& ground);
    void PlanFields(TileGround& ground);
    // Makes the roots "City", "Country" and "Places"; returns them.
    std::vector<engine::GameObject*> Build(TileGround& ground);

    // What Build placed, for the tile's map in docs and for tests.
    struct Place {
        std::string kind;   // "Penumpang", "Pickup", "POM", "LampuMerah", "KAclose", …
        engine::Vec3 position;
    };
    const std::vector<Place>& places() const { return places_; }
    int buildingCount() const { return buildings_; }
    int treeCount() const { return trees_; }

private:
    struct Site {
        enum Kind { Station, Cargo, Harbour } kind;
        int column, row;
        Rect yard;          // flattened ground
        engine::Vec3 origin;
        float heading;
    };
    struct Field {
        Rect rect;
        float height;
    };
    const RoadPiece* MainStraight(int column, int reach, bool needStraight = true) const;
    bool Free(const Rect& r) const;
    float RoadY(float x) const;
    engine::GameObject& Marker(engine::GameObject& parent, const std::string& name, const std::string& tag, engine::Vec3 centre,
                               engine::Vec3 size, bool active = true);

    void BuildCity(TileGround& ground, engine::GameObject& root);
    void BuildLights(engine::GameObject& root);
    void BuildSignals(engine::GameObject& root);
    void BuildStops(engine::GameObject& root);
    void BuildSites(TileGround& ground, engine::GameObject& root);
    void BuildRailway(TileGround& ground, engine::GameObject& root);
    void BuildTrain(engine::GameObject& line, engine::Vec3 crossing, float south, float north);
    void BuildCountry(TileGround& ground, engine::GameObject& root);
    void BuildSigns(engine::GameObject& root);

    int tile_;
    const RoadMap& map_;
    Props& props_;
    std::vector<RoadCell> mainPath_;
    std::vector<Site> sites_;
    std::vector<Field> fields_;
    std::vector<Rect> taken_;   // lots, yards, fields and stops: nothing else goes there
    std::vector<Place> places_;
    int buildings_ = 0;
    int trees_ = 0;
};

}  // namespace world
