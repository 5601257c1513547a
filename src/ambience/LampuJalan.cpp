/*
 * Keeps one shared list of lamp heads that OnEnable adds to and OnDisable removes from; all()
 * hands out that live list, not a copy.
 */
#include "ambience/LampuJalan.h"

#include <algorithm>

namespace {
std::vector<LampuJalan*>& heads() {
    static std::vector<LampuJalan*> list;
    return list;
}
}  // namespace

void LampuJalan::Reflect(engine::Reflector<LampuJalan>&) {}

const std::vector<LampuJalan*>& LampuJalan::all() { return heads(); }

void LampuJalan::OnEnable() { heads().push_back(this); }

void LampuJalan::OnDisable() {
    auto& list = heads();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

ENGINE_REGISTER_TYPE(LampuJalan)
