/*
 * Fills four door pivots from a table that pairs a part name with the member that receives its
 * transform.
 */
#include "vehicle/VehicleDoors.h"

#include "engine/scene/GameObject.h"
#include "vehicle/RigParts.h"

void VehicleDoors::Reflect(engine::Reflector<VehicleDoors>& r) {
    r.field("PintuKiri", &VehicleDoors::PintuKiri);
    r.field("PintuDouble1", &VehicleDoors::PintuDouble1);
    r.field("PintuDouble2", &VehicleDoors::PintuDouble2);
    r.field("PintuKanan", &VehicleDoors::PintuKanan);
    r.field("PintuAtas", &VehicleDoors::PintuAtas);
    r.field("PintuBawah", &VehicleDoors::PintuBawah);
    r.operation("Generate", &VehicleDoors::Generate);
}

void VehicleDoors::Generate() {
    static constexpr struct {
        const char* name;
        // Pointer to member, so one loop can fill different fields; a new named pivot needs just
        // another row.
        engine::Transform* VehicleDoors::*field;
    } kPivots[] = {
        {"Pintu_Kiri", &VehicleDoors::PintuKiri},
        {"Pintu_Kanan", &VehicleDoors::PintuKanan},
        {"Pintu_Mesin", &VehicleDoors::PintuAtas},
        {"Pintu_Bagasi", &VehicleDoors::PintuBawah},
    };
    for (const auto& p : kPivots) {
        // Several missing parts end up sharing the one "Dummy" transform. When that is missing
        // too, the field keeps its earlier value.
        if (engine::GameObject* part = RigParts::FindOrDummy(p.name, gameObject())) this->*p.field = &part->transform();
    }
}

ENGINE_REGISTER_TYPE(VehicleDoors)
