#include "traffic/TrafficManager.h"

#include "engine/app/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "traffic/CarAIController.h"
#include "traffic/ObjectPooler.h"
#include "traffic/TrafficPoint.h"

#include <algorithm>
#include <cmath>

namespace {
// The lateral offset of a centre point: its reversed chord turned +90° about the vertical,
// kept horizontal. A chord too short to give a direction gives no offset: every lane point
// of that column is the centre point.
engine::Vec3 Lateral(const engine::Vec3& s) {
    const engine::Vec3 u{s.z, 0.0f, -s.x};
    const float length = glm::length(u);
    return length > 1e-5f ? u / length : engine::Vec3(0);
}
}  // namespace

void TrafficManager::Reflect(engine::Reflector<TrafficManager>& r) {
    r.field("numberOfWays", &TrafficManager::numberOfWays);
    r.field("lineSpacing", &TrafficManager::lineSpacing);
    r.field("loopPath", &TrafficManager::loopPath);
    r.field("pathPoint", &TrafficManager::pathPoint);
    r.field("layerMask", &TrafficManager::layerMask);
    r.field("spawnPeriod", &TrafficManager::spawnPeriod);
    r.operation("DrawCurved", &TrafficManager::DrawCurved);
    r.operation("GenerateTraffic", &TrafficManager::GenerateTraffic);
    r.operation("Clean", &TrafficManager::Clean);
    r.operation("SpawnAwal", &TrafficManager::SpawnAwal);
    r.operation("SpawnTraffic", &TrafficManager::SpawnTraffic);
}

int TrafficManager::getPointsTotal(int w) const {
    return w >= 0 && w < static_cast<int>(pointLength.size()) ? pointLength[static_cast<std::size_t>(w)] : 0;
}

void TrafficManager::DrawCurved(bool /*withDraw: the lanes are drawn only in an editor*/) {
    const int lanes = std::max(numberOfWays, 0);
    _forward.assign(static_cast<std::size_t>(lanes), false);
    for (int k = 0; k < lanes; ++k) _forward[static_cast<std::size_t>(k)] = k % 2 == 0;

    const int n = static_cast<int>(pathPoint.size());
    if (n < 2) return;
    if (!SupportsLanes(numberOfWays)) {
        // Three lanes, or five and more, have no lane layout: such a path carries no traffic.
        if (!warnedLanes_)
            engine::Log::Warning("traffic path '{}': {} lanes are not supported (1, 2 or 4); no traffic on it",
                                 gameObject().name(), numberOfWays);
        warnedLanes_ = true;
        return;
    }
    for (engine::GameObject* o : pathPoint) {
        if (!engine::Object::IsAlive(o)) {
            engine::Log::Warning("traffic path '{}': a point is missing; no traffic on it", gameObject().name());
            return;
        }
    }

    const auto p = [&](int i) { return pathPoint[static_cast<std::size_t>(i)]->transform().position(); };
    points.assign(static_cast<std::size_t>(lanes), std::vector<engine::Vec3>(static_cast<std::size_t>(n + 2), engine::Vec3(0)));
    pointLength[0] = n + 2;
    const float spacing = lineSpacing;
    for (int i = 0; i < n; ++i) {
        const engine::Vec3 c = p(i);
        engine::Vec3 a(0), b(0);
        if (i > 0) {
            a = p(i - 1) - c;
        } else if (loopPath) {
            a = p(n - 1) - p(0);
        }
        if (i < n - 1) {
            b = c - p(i + 1);
        } else if (loopPath) {
            b = c - p(0);
        }
        const engine::Vec3 u = Lateral(a + b);
        const auto col = static_cast<std::size_t>(i + 1);
        switch (lanes) {
        case 1: points[0][col] = c; break;
        case 4:
            points[2][col] = c + 2.5f * spacing * u;
            points[3][col] = c - 2.5f * spacing * u;
            [[fallthrough]];
        case 2:
            points[0][col] = c + spacing * u;
            points[1][col] = c - spacing * u;
            break;
        default: break;
        }
    }
    for (auto& lane : points) {
        lane[0] = lane[1];
        lane[static_cast<std::size_t>(n + 1)] = lane[static_cast<std::size_t>(n)];
    }
}

void TrafficManager::GenerateTraffic() {
    pathPoint.clear();
    for (engine::Transform* child : transform().children()) pathPoint.push_back(&child->gameObject());
}

void TrafficManager::AddWaypoint(engine::GameObject* _newWaypoint) { pathPoint.push_back(_newWaypoint); }

void TrafficManager::CreateWaypoint(const engine::Vec3& _position, const std::string& name) {
    engine::GameObject& point = engine::GameObject::Create(name, &transform());
    point.transform().setPosition(_position);
    AddWaypoint(&point);
    point.AddComponent<TrafficPoint>();
}

void TrafficManager::Clean() {
    std::erase_if(pathPoint, [](engine::GameObject* o) { return !engine::Object::IsAlive(o); });
}

void TrafficManager::OnCreate() {
    TrafficCars = engine::Resources::LoadAllTemplates("Traffic/");
    TrafficSlow = engine::Resources::LoadAllTemplates("TrafficSlow/");
    totalCar = static_cast<int>(TrafficCars.size());
    totalCarSlow = static_cast<int>(TrafficSlow.size());
    fastTags_.clear();
    slowTags_.clear();
    for (int n = 1; n <= totalCar; ++n) fastTags_.push_back("Car" + std::to_string(n));
    for (int n = 1; n <= totalCarSlow; ++n) slowTags_.push_back("CarSlow" + std::to_string(n));
    random_.seed(static_cast<std::minstd_rand::result_type>(randomSeed != 0 ? randomSeed : std::random_device{}()));
    DrawCurved(false);
}

void TrafficManager::Forget(CarAIController* car) { std::erase(cars_, car); }

void TrafficManager::OnDestroy() {
    // The path goes with its tile: its cars have no grid to follow any more, so every one
    // of them goes back to the pool now rather than driving on a grid that is gone.
    const std::vector<CarAIController*> cars = cars_;
    cars_.clear();
    // When the whole drive is torn down the pool may be switched off already: nothing to do.
    const Kavra::ObjectPooler* pool = Kavra::ObjectPooler::_instance;
    if (!engine::Object::IsAlive(pool) || !pool->gameObject().activeInHierarchy()) return;
    for (CarAIController* car : cars) {
        if (engine::Object::IsAlive(car) && car->gameObject().activeInHierarchy()) car->DiscardToPool();
    }
}

ENGINE_REGISTER_TYPE(TrafficManager)
