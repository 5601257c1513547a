/*
 * Returns the indexed spoiler as a list of one, or nothing for a bad index or null entry.
 * SpoilerID is read once at creation and SetSpoiler doesn't write it.
 */
#include "menu/T_Spoiler.h"

ENGINE_REGISTER_TYPE(T_Spoiler)

void T_Spoiler::Reflect(engine::Reflector<T_Spoiler>& r) {
    r.base<KitSwitcher>();
    r.field("Spoilers", &T_Spoiler::Spoilers);
    r.field("SpoilerID", &T_Spoiler::SpoilerID);
}

std::vector<engine::GameObject*> T_Spoiler::ItemObjects(int id) const {
    if (id < 0 || id >= ItemCount() || !Spoilers[static_cast<std::size_t>(id)]) return {};
    return {Spoilers[static_cast<std::size_t>(id)]};
}

void T_Spoiler::SetSpoiler(int id, bool state) { Set(id, state); }

void T_Spoiler::OnCreate() {
    KitSwitcher::OnCreate();
    SpoilerID = StoredItem();
}
