/*
 * Builds and edits the navigation graph through scene objects found by name, keeping the found
 * pointers in fields for later operations. generateGPS and copyGPS look the parts up afresh, while
 * the link, clear, camera and teleport operations search when the pointer they need is null. Nodes
 * come before links: linkGPS walks nodeListTemp, which generateGPS fills, whereas copyGPS adds
 * merged nodes to nodeList only. The camera, teleport and traffic operations fill or clear their
 * own lists and do not need the graph.
 */
#include "navigation/GPSGenerator.h"

#include "core/TeleportData.h"
#include "core/TeleportPoint.h"
#include "engine/app/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "navigation/Cinema.h"
#include "navigation/Graphway.h"
#include "navigation/GraphwayConnection.h"
#include "navigation/GraphwayNode.h"
#include "traffic/TrafficManager.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

using engine::GameObject;
using engine::Object;

// Starts empty, and calling an empty std::function throws, so it has to be tested before use.
GPSGenerator::LinkFilter GPSGenerator::linkFilter;

void GPSGenerator::Reflect(engine::Reflector<GPSGenerator>& r) {
    r.field("teleportData", &GPSGenerator::teleportData);
    r.field("graphway", &GPSGenerator::graphway);
    r.field("cinema", &GPSGenerator::cinema);
    r.field("parentNode", &GPSGenerator::parentNode);
    r.field("parentLink", &GPSGenerator::parentLink);
    r.field("Traffic", &GPSGenerator::Traffic);
    r.field("GPSNode", &GPSGenerator::GPSNode);
    r.field("GPSConnection", &GPSGenerator::GPSConnection);
    r.field("InterchangeNode", &GPSGenerator::InterchangeNode);
    r.field("InterchangeConnection", &GPSGenerator::InterchangeConnection);
    r.operation("generateGPS", &GPSGenerator::generateGPS);
    r.operation("linkGPS", &GPSGenerator::linkGPS);
    r.operation("clearLink", &GPSGenerator::clearLink);
    r.operation("clearGPS", &GPSGenerator::clearGPS);
    r.operation("copyGPS", &GPSGenerator::copyGPS);
    r.operation("generateCinematic", &GPSGenerator::generateCinematic);
    r.operation("clearCinematic", &GPSGenerator::clearCinematic);
    r.operation("generateTeleport", &GPSGenerator::generateTeleport);
    r.operation("cleanTeleport", &GPSGenerator::cleanTeleport);
    r.operation("listTraffic", &GPSGenerator::listTraffic);
    r.operation("regenerateTraffic", &GPSGenerator::regenerateTraffic);
}

namespace {

// A null parent or a missing child gives null, which lets findParts store the result unchecked and
// leave the test to the operations.
GameObject* ChildAt(GameObject* parent, int index) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->transform().GetChild(index);
    return t ? &t->gameObject() : nullptr;
}

// The children of `parent`, copied: moving or destroying them while walking is safe.
std::vector<GameObject*> ChildrenOf(const GameObject* parent) {
    std::vector<GameObject*> out;
    // A null parent gives an empty list, so copyGPS can walk an interchange that has no
    // connections object.
    if (!parent) return out;
    for (engine::Transform* t : parent->transform().children()) out.push_back(&t->gameObject());
    return out;
}

// Ids 12 and 57 give "12->57". The order is the caller's: copyGPS passes the lower id first.
std::string LinkName(std::int32_t a, std::int32_t b) { return std::to_string(a) + "->" + std::to_string(b); }

}  // namespace

// Children without a GraphwayNode are skipped, so the result can be shorter than the child list
// and its positions are not child indices.
std::vector<std::int32_t> GPSGenerator::NodeIDs(const GameObject* parent) {
    std::vector<std::int32_t> ids;
    for (GameObject* o : ChildrenOf(parent)) {
        if (const auto* n = o->GetComponent<GraphwayNode>()) ids.push_back(n->nodeID);
    }
    return ids;
}

// A part whose object is not found keeps its earlier value, except the interchange pair, which is
// reset to null.
void GPSGenerator::findParts() {
    if (GameObject* gps = engine::FindByName("GPS")) {
        graphway = gps->GetComponent<Graphway>();
        // The children are taken by position, not by name, which is why clearLink puts its new
        // object back in the old slot.
        parentNode = GPSNode = ChildAt(gps, 0);
        parentLink = GPSConnection = ChildAt(gps, 1);
    }
    if (GameObject* interchange = engine::FindByName("GPS-Interchange")) {
        InterchangeNode = ChildAt(interchange, 0);
        InterchangeConnection = ChildAt(interchange, 1);
    } else {
        // Without the reset, copyGPS would pass its null check with pointers from an earlier
        // lookup.
        InterchangeNode = InterchangeConnection = nullptr;
    }
    // The tile's data object is named after its scene. A tile that is being built belongs to
    // no tile scene yet: then the record set on this tool stands.
    if (GameObject* data = engine::FindByName(engine::SceneManager::ActiveScene().name() + " Data")) {
        if (auto* record = data->GetComponent<TeleportData>()) teleportData = record;
    }
    if (GameObject* folder = engine::FindByName("CinematicFolder")) {
        cinema = folder->GetComponent<Cinema>();
        // A folder without the component is given one, so generateCinematic also works on a bare
        // folder.
        if (!cinema) cinema = &folder->AddComponent<Cinema>();
    }
}

// Needs parentNode to be set, as it is dereferenced on both paths; generateGPS checks it first.
GameObject& GPSGenerator::MakeNode(const engine::Vec3& position, std::int32_t id) {
    // Static, so a missing template is reported once per program run and not once per node.
    static bool warned = false;
    GameObject* made = nullptr;
    GameObject* tmpl = engine::Resources::Exists(kNodeTemplate) ? engine::Resources::LoadTemplate(kNodeTemplate) : nullptr;
    if (tmpl) {
        made = &engine::Instantiate(*tmpl, position, engine::Quat(1, 0, 0, 0), &parentNode->transform());
    } else {
        // Without the template a bare node still needs a collider for the range query.
        if (!warned) engine::Log::Warning("GPSGenerator: no node template \"{}\"; nodes get a plain trigger sphere", kNodeTemplate);
        warned = true;
        made = &GameObject::Create("", &parentNode->transform());
        made->transform().setPosition(position);
        auto& sphere = made->AddComponent<engine::SphereCollider>();
        sphere.setRadius(1.0f);
        sphere.setIsTrigger(true);
    }
    made->setName(std::to_string(id));
    // Linking finds its partners by this tag, so a node without it would not be joined by others.
    made->setTag("Graphway");
    made->AddComponent<GraphwayNode>().SetNodeID(id);
    return *made;
}

// Existing nodes stay, and each marker gets a new one. A second run without clearGPS therefore
// leaves two nodes at a marker, with different ids.
void GPSGenerator::generateGPS() {
    findParts();
    if (!graphway || !parentNode) {
        engine::Log::Error("GPSGenerator: no graph object \"GPS\" with a \"Nodes\" child; no nodes made");
        return;
    }
    // After the highest id present, the interchange's included, so no id is given twice.
    std::int32_t id = kFirstNodeID;
    for (const GameObject* parent : {static_cast<const GameObject*>(parentNode), static_cast<const GameObject*>(InterchangeNode)}) {
        // With nodes 46 to 50 and an interchange node 80, numbering starts at 81. If the highest
        // id present is 10, it still starts at 46.
        for (std::int32_t present : NodeIDs(parent)) id = std::max(id, present + 1);
    }
    for (GameObject* marker : engine::FindAllWithTag("GPS")) {
        GameObject& node = MakeNode(marker->transform().position(), id++);
        graphway->nodeList.push_back(&node);
        graphway->nodeListTemp.push_back(&node);
        // This is the length of nodeList, not the next free id.
        graphway->editorNodeCounter = static_cast<std::int32_t>(graphway->nodeList.size());
    }
}

void GPSGenerator::linkGPS() {
    if (!graphway) findParts();
    if (!graphway) return;
    for (GameObject* o : graphway->nodeListTemp) {
        // The list keeps its pointers when a node object is destroyed elsewhere, so dead ones are
        // passed over here.
        if (!Object::IsAlive(o)) continue;
        if (auto* node = o->GetComponent<GraphwayNode>()) node->GPSConnector();
    }
}

// Replaces the whole container instead of emptying it, then points both fields at the new object
// because the old one is gone.
void GPSGenerator::clearLink() {
    if (!parentLink) findParts();
    GameObject* gps = engine::FindByName("GPS");
    if (!gps) return;
    // Read before the old container is destroyed, since its slot cannot be asked for afterwards.
    // Slot 1 is where findParts looks for it.
    const int index = parentLink ? parentLink->transform().siblingIndex() : 1;
    if (parentLink) engine::DestroyNow(parentLink);
    GameObject& links = GameObject::Create("Connections", &gps->transform());
    // The limit keeps the slot valid when "GPS" has few children: if the new object is the only
    // child, the count is 1 and slot 1 becomes 0.
    links.transform().SetSiblingIndex(std::min(index, gps->transform().childCount() - 1));
    parentLink = GPSConnection = &links;
}

void GPSGenerator::clearGPS() {
    if (!graphway) findParts();
    if (graphway) graphway->clearGPS();
}

// The objects are moved, not duplicated, so the interchange's containers end up empty and a second
// run finds nothing more to merge.
void GPSGenerator::copyGPS() {
    findParts();
    if (!graphway || !parentNode || !parentLink) {
        engine::Log::Error("GPSGenerator: no graph object \"GPS\" with \"Nodes\" and \"Connections\"; nothing merged");
        return;
    }
    if (!InterchangeNode) {
        engine::Log::Warning("GPSGenerator: no \"GPS-Interchange\" with its nodes; nothing merged");
        return;
    }
    std::set<std::int32_t> taken;
    std::int32_t next = kFirstNodeID;
    for (std::int32_t id : NodeIDs(parentNode)) taken.insert(id);
    for (std::int32_t id : NodeIDs(InterchangeNode)) next = std::max(next, id + 1);
    // The set is ordered, so its last element is the highest id. Looking at both sides keeps new
    // numbers clear of interchange nodes not yet visited: with graph ids 46 to 60 and interchange
    // ids 50 and 70, next is 71, so node 50 becomes 71 and node 70 stays.
    if (!taken.empty()) next = std::max(next, *taken.rbegin() + 1);

    // A merged node whose id the graph already has would replace that node when the graph is
    // read: it takes the next free id instead, and so do the interchange's links with it.
    std::map<std::int32_t, std::int32_t> renumbered;
    for (GameObject* o : ChildrenOf(InterchangeNode)) {
        if (auto* node = o->GetComponent<GraphwayNode>()) {
            if (taken.contains(node->nodeID)) {
                engine::Log::Warning("GPS-Interchange node {} renumbered {}: the graph already has a node {}", node->nodeID, next, node->nodeID);
                // Recorded before SetNodeID, because the key must be the old id that the links
                // still carry.
                renumbered[node->nodeID] = next;
                node->SetNodeID(next++);
                o->setName(std::to_string(node->nodeID));
            }
            // Holds the final id, so a later interchange node with the same number is renumbered
            // too.
            taken.insert(node->nodeID);
        }
        o->transform().SetParent(&parentNode->transform());
        graphway->nodeList.push_back(o);
    }
    graphway->editorNodeCounter = static_cast<std::int32_t>(graphway->nodeList.size());
    for (GameObject* o : ChildrenOf(InterchangeConnection)) {
        // With nothing renumbered, the links move over with their ids and names untouched.
        if (auto* link = o->GetComponent<GraphwayConnection>(); link && !renumbered.empty()) {
            const auto remap = [&](std::int32_t id) {
                auto it = renumbered.find(id);
                return it == renumbered.end() ? id : it->second;
            };
            // Each end keeps its side, as a one-way link takes its direction from A and B. Only
            // the name is sorted: after 50 becomes 71, a link from 50 to 70 holds A 71 and B 70
            // and is named "70->71".
            link->nodeIDA = remap(link->nodeIDA);
            link->nodeIDB = remap(link->nodeIDB);
            o->setName(LinkName(std::min(link->nodeIDA, link->nodeIDB), std::max(link->nodeIDA, link->nodeIDB)));
        }
        o->transform().SetParent(&parentLink->transform());
    }
}

void GPSGenerator::generateCinematic() {
    if (!cinema) findParts();
    if (!cinema) {
        engine::Log::Warning("GPSGenerator: no \"CinematicFolder\"; no cinematic list");
        return;
    }
    // The list is replaced, not extended, so repeated runs do not add a camera point twice.
    cinema->cinematic = engine::FindAllWithTag("Cinematic");
}

// Only the list is emptied; the camera point objects stay in the scene.
void GPSGenerator::clearCinematic() {
    if (!cinema) findParts();
    if (cinema) cinema->cinematic.clear();
}

void GPSGenerator::generateTeleport() {
    if (!teleportData) findParts();
    if (!teleportData) {
        engine::Log::Warning("GPSGenerator: no data object \"{} Data\" with its teleport record", engine::SceneManager::ActiveScene().name());
        return;
    }
    teleportData->generateTeleport();
}

void GPSGenerator::cleanTeleport() {
    if (!teleportData) findParts();
    const struct {
        const char* name;
        GameObject* field;
    } kPoints[] = {{"Teleport1", teleportData ? teleportData->Teleport1 : nullptr},
                   {"Teleport2", teleportData ? teleportData->Teleport2 : nullptr},
                   {"Teleport3", teleportData ? teleportData->Teleport3 : nullptr},
                   {"Teleport4", teleportData ? teleportData->Teleport4 : nullptr}};
    for (const auto& p : kPoints) {
        // The recorded point is preferred while it is alive. Otherwise the name is searched, so
        // this works even when no teleport record was found.
        GameObject* point = Object::IsAlive(p.field) ? p.field : engine::FindByName(p.name);
        auto* marker = point ? point->GetComponent<TeleportPoint>() : nullptr;
        if (marker) {
            marker->cleanTeleport();
        } else {
            // A missing point is reported and the loop goes on, so the remaining points are still
            // handled.
            engine::Log::Warning("GPSGenerator: no entry point \"{}\" with a TeleportPoint", p.name);
        }
    }
}

void GPSGenerator::listTraffic() { Traffic = engine::FindAllWithTag("TrafficManager"); }

// Works from the list as it stands, so listTraffic has to run first when Traffic is empty or paths
// were added. Destroyed paths and objects without a TrafficManager are skipped.
void GPSGenerator::regenerateTraffic() {
    for (GameObject* path : Traffic) {
        if (!Object::IsAlive(path)) continue;
        if (auto* manager = path->GetComponent<TrafficManager>()) manager->GenerateTraffic();
    }
}

ENGINE_REGISTER_TYPE(GPSGenerator)
