/*
 * Fills the vehicle controller's wheel entries from model parts found by name, then has the
 * controller fit its wheels to the meshes. An entry's index picks its name from a fixed table.
 * Collider and visual are looked up separately, so one missing part costs a warning but not the
 * other half of the entry.
 */
#include "vehicle/VehicleWheelList.h"

#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/WheelCollider.h"
#include "vehicle/RigParts.h"

#include <string>

void VehicleWheelList::Reflect(engine::Reflector<VehicleWheelList>& r) {
    r.operation("Generate", &VehicleWheelList::Generate);
}

void VehicleWheelList::Generate() {
    auto* controller = GetComponent<engine::VehicleController>();
    if (!controller) {
        engine::Log::Warning("vehicle '{}': no vehicle controller to fill the wheel list of", gameObject().name());
        return;
    }
    // The order is the entry order: a list of four stops at WheelRR, while one of six goes on to
    // indices 4 and 5, the second rear pair.
    static constexpr const char* kWheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "WheelRL2", "WheelRR2"};
    std::vector<engine::VehicleWheel>& list = controller->wheels;
    if (list.size() == 4 || list.size() == 6) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string name = kWheels[i];
            // A part the model lacks leaves its half of the entry as it was: a broken model is
            // reported, not half-erased.
            if (engine::GameObject* c = RigParts::Find(name + "_Colliders")) {
                if (auto* collider = c->GetComponent<engine::WheelCollider>()) {
                    list[i].collider = collider;
                } else {
                    engine::Log::Warning("vehicle '{}': '{}' carries no wheel collider", gameObject().name(), c->name());
                }
            } else {
                engine::Log::Warning("vehicle '{}': no part '{}_Colliders'", gameObject().name(), name);
            }
            if (engine::GameObject* visual = RigParts::Find(name)) {
                list[i].visual = &visual->transform();
            } else {
                engine::Log::Warning("vehicle '{}': no part '{}'", gameObject().name(), name);
            }
        }
    }
    // Comes after the loop, so the fit sees the references just assigned.
    controller->FitWheelsToMeshes();
}

ENGINE_REGISTER_TYPE(VehicleWheelList)
