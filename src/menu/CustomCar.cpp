/*
 * Switches the customisation panel between its sections: each key method names its section to
 * ShowOnly, which goes through all seven and activates just the one that matches.
 */
#include "menu/CustomCar.h"

#include "engine/scene/GameObject.h"

ENGINE_REGISTER_TYPE(CustomCar)

void CustomCar::Reflect(engine::Reflector<CustomCar>& r) {
    r.field("Livery", &CustomCar::Livery);
    r.field("FrontBumper", &CustomCar::FrontBumper);
    r.field("RearBumper", &CustomCar::RearBumper);
    r.field("SideSkirt", &CustomCar::SideSkirt);
    r.field("Spoiler", &CustomCar::Spoiler);
    r.field("Rims", &CustomCar::Rims);
    r.field("Camber", &CustomCar::Camber);
    r.operation("TombolLivery", &CustomCar::TombolLivery);
    r.operation("TombolFrontBumper", &CustomCar::TombolFrontBumper);
    r.operation("TombolRearBumper", &CustomCar::TombolRearBumper);
    r.operation("TombolSideSkirt", &CustomCar::TombolSideSkirt);
    r.operation("TombolSpoiler", &CustomCar::TombolSpoiler);
    r.operation("TombolRims", &CustomCar::TombolRims);
    r.operation("TombolCamber", &CustomCar::TombolCamber);
}

// A key whose section is not bound passes null, which matches none of the bound ones, so the panel
// ends up with every section hidden.
void CustomCar::ShowOnly(engine::GameObject* section) {
    // A new section has to join this list too, or it would stay open beside whichever section is
    // chosen next.
    for (engine::GameObject* s : {Livery, FrontBumper, RearBumper, SideSkirt, Spoiler, Rims, Camber})
        if (s) s->SetActive(s == section);
}

void CustomCar::TombolLivery() { ShowOnly(Livery); }
void CustomCar::TombolFrontBumper() { ShowOnly(FrontBumper); }
void CustomCar::TombolRearBumper() { ShowOnly(RearBumper); }
void CustomCar::TombolSideSkirt() { ShowOnly(SideSkirt); }
void CustomCar::TombolSpoiler() { ShowOnly(Spoiler); }
void CustomCar::TombolRims() { ShowOnly(Rims); }
void CustomCar::TombolCamber() { ShowOnly(Camber); }
