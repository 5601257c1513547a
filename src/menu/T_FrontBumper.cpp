/*
 * Turns an item index into the one object that shows it. An index outside the list or a null entry
 * gives an empty list instead.
 */
#include "menu/T_FrontBumper.h"

ENGINE_REGISTER_TYPE(T_FrontBumper)

void T_FrontBumper::Reflect(engine::Reflector<T_FrontBumper>& r) {
    r.base<KitSwitcher>();
    r.field("FrontBumpers", &T_FrontBumper::FrontBumpers);
}

std::vector<engine::GameObject*> T_FrontBumper::ItemObjects(int id) const {
    if (id < 0 || id >= ItemCount() || !FrontBumpers[static_cast<std::size_t>(id)]) return {};
    return {FrontBumpers[static_cast<std::size_t>(id)]};
}

void T_FrontBumper::SetFrontBumper(int id, bool state) { Set(id, state); }

