/*
 * Wraps the indexed rear part in a list of one, or returns an empty list when the index is out of
 * range or the entry null.
 */
#include "menu/T_RearBumper.h"

ENGINE_REGISTER_TYPE(T_RearBumper)

void T_RearBumper::Reflect(engine::Reflector<T_RearBumper>& r) {
    r.base<KitSwitcher>();
    r.field("RearBumpers", &T_RearBumper::RearBumpers);
}

std::vector<engine::GameObject*> T_RearBumper::ItemObjects(int id) const {
    if (id < 0 || id >= ItemCount() || !RearBumpers[static_cast<std::size_t>(id)]) return {};
    return {RearBumpers[static_cast<std::size_t>(id)]};
}

void T_RearBumper::SetRearBumper(int id, bool state) { Set(id, state); }

