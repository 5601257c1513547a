/*
 * Gathers the objects of one rim design by index, leaving out null entries, so a design may return
 * fewer objects than its list holds.
 */
#include "menu/T_Rings.h"

ENGINE_REGISTER_TYPE(T_Rings)

void T_Rings::Reflect(engine::Reflector<T_Rings>& r) {
    r.base<KitSwitcher>();
    r.field("Ring_0", &T_Rings::Ring_0);
    r.field("Ring_1", &T_Rings::Ring_1);
    r.field("Ring_2", &T_Rings::Ring_2);
    r.field("Ring_3", &T_Rings::Ring_3);
    r.field("Ring_4", &T_Rings::Ring_4);
}

std::vector<engine::GameObject*> T_Rings::ItemObjects(int id) const {
    // The position in this array is the item index, so reordering it changes what stored indices
    // show.
    const std::vector<engine::GameObject*>* sets[kDesigns] = {&Ring_0, &Ring_1, &Ring_2, &Ring_3, &Ring_4};
    if (id < 0 || id >= kDesigns) return {};
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : *sets[id])
        if (o) out.push_back(o);
    return out;
}

void T_Rings::SetRing(int id, bool state) { Set(id, state); }
