// The authoring tool of a tile's navigation graph, run while the tile is built (never during
// a drive). It turns the route markers (objects tagged "GPS") into node objects under the
// graph's "Nodes", joins nodes in range with connection objects under "Connections", merges
// the separately authored interchange ("GPS-Interchange") into the graph, and fills the
// tile's teleport record, its cinematic camera list and its traffic path list.
//
// Node ids: a run numbers its nodes after the highest id already in the graph (46 for an
// empty graph), so running it again never repeats an id. An interchange node whose id is
// taken is renumbered on merging, its connections with it, and a warning names both ids.
//
// Connections: a node joins every node tagged "Graphway" within kLinkRange (metres) once,
// from the lower id to the higher, unless the pair is already joined or linkFilter refuses
// it. The world builder's filter keeps links on the road (a straight line between two nodes
// that does not stay on asphalt would jump between roads that do not meet).
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class Cinema;
class Graphway;
class TeleportData;

class GPSGenerator : public engine::Behaviour {
public:
    static constexpr float kLinkRange = 50.0f;          // m: nodes this close are joined
    static constexpr std::int32_t kFirstNodeID = 46;    // the first id of an empty graph
    static constexpr const char* kNodeTemplate = "GraphwayNode";

    TeleportData* teleportData = nullptr;      // the tile's record ("Terrain N Data")
    Graphway* graphway = nullptr;              // the graph on "GPS"
    Cinema* cinema = nullptr;                  // the point list on "CinematicFolder"
    engine::GameObject* parentNode = nullptr;  // child 0 of "GPS": the node objects
    engine::GameObject* parentLink = nullptr;  // child 1 of "GPS": the connection objects
    std::vector<engine::GameObject*> Traffic;  // the tile's traffic paths
    engine::GameObject* GPSNode = nullptr;     // children 0 and 1 of "GPS" (for copyGPS)
    engine::GameObject* GPSConnection = nullptr;
    engine::GameObject* InterchangeNode = nullptr;   // children 0 and 1 of "GPS-Interchange"
    engine::GameObject* InterchangeConnection = nullptr;

    // Whether two node positions (world) may be joined. Unset: every pair in range is. Set by
    // the world builder for the tile it builds; not stored in the scene.
    using LinkFilter = std::function<bool(const engine::Vec3& a, const engine::Vec3& b)>;
    static LinkFilter linkFilter;

    static void Reflect(engine::Reflector<GPSGenerator>& r);

    void generateGPS();        // a node per route marker
    void linkGPS();            // joins the nodes of the last generation runs
    void clearLink();          // drops every connection object
    void clearGPS();           // drops every node object the tool made
    void copyGPS();            // merges the interchange
    void generateCinematic();  // cinema's list = every object tagged "Cinematic"
    void clearCinematic();
    void generateTeleport();   // the teleport record's rescue point, entry points and folder
    void cleanTeleport();      // clears the traffic around each entry point
    void listTraffic();        // Traffic = every object tagged "TrafficManager"
    void regenerateTraffic();  // each path's point list from its children

    // The id of every node object under `parent` (GraphwayNode), in child order.
    static std::vector<std::int32_t> NodeIDs(const engine::GameObject* parent);

protected:
    bool ticks() const override { return false; }

private:
    // Finds "GPS" and its children, the data object and the cinematic folder.
    void findParts();
    engine::GameObject& MakeNode(const engine::Vec3& position, std::int32_t id);
};
