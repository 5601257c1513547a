/*
 * Yields the object at the given index as a list of one; an index out of range or a null entry
 * yields no objects.
 */
#include "menu/T_SideSkirt.h"

ENGINE_REGISTER_TYPE(T_SideSkirt)

void T_SideSkirt::Reflect(engine::Reflector<T_SideSkirt>& r) {
    r.base<KitSwitcher>();
    r.field("SideSkirts", &T_SideSkirt::SideSkirts);
}

std::vector<engine::GameObject*> T_SideSkirt::ItemObjects(int id) const {
    if (id < 0 || id >= ItemCount() || !SideSkirts[static_cast<std::size_t>(id)]) return {};
    return {SideSkirts[static_cast<std::size_t>(id)]};
}

void T_SideSkirt::SetSideSkirt(int id, bool state) { Set(id, state); }

