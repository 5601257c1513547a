/*
 * Fills twelve texture pointers from the road icon resources and hands them out by number.
 * LoadResources first has RoadIcons register its pictures if a path is absent, then loads every
 * slot again; GetTextureByID calls it when the empty icon is not alive. The slot array, the switch
 * and RoadIcons::kCodes share one order, so reordering one means reordering the others.
 */
#include "tools/TextureManager.h"

#include "engine/resources/Resources.h"
#include "tools/RoadIcons.h"

void TextureManager::Reflect(engine::Reflector<TextureManager>& r) {
    r.field("empty", &TextureManager::empty);
    r.field("Straight13", &TextureManager::Straight13);
    r.field("Straight24", &TextureManager::Straight24);
    r.field("Turn12", &TextureManager::Turn12);
    r.field("Turn23", &TextureManager::Turn23);
    r.field("Turn34", &TextureManager::Turn34);
    r.field("Turn41", &TextureManager::Turn41);
    r.field("ThreeWay123", &TextureManager::ThreeWay123);
    r.field("ThreeWay234", &TextureManager::ThreeWay234);
    r.field("ThreeWay341", &TextureManager::ThreeWay341);
    r.field("ThreeWay412", &TextureManager::ThreeWay412);
    r.field("fourway", &TextureManager::fourway);
    r.operation("LoadResources", &TextureManager::LoadResources);
}
ENGINE_REGISTER_TYPE(TextureManager)

void TextureManager::LoadResources() {
    bool missing = false;
    for (std::string_view code : RoadIcons::kCodes) missing = missing || !engine::Resources::Exists(RoadIcons::PathOf(code));
    // One absent path is enough to call this; pictures already registered are kept.
    if (missing) RoadIcons::RegisterAll();

    // The loop below runs to kCodes.size(), so a code added there needs a slot here, or the write
    // goes past the end.
    engine::Texture** slots[] = {&empty,  &Straight13,  &Straight24,  &Turn12,      &Turn23,      &Turn34,
                                 &Turn41, &ThreeWay123, &ThreeWay234, &ThreeWay341, &ThreeWay412, &fourway};
    for (std::size_t id = 0; id < RoadIcons::kCodes.size(); ++id) {
        *slots[id] = engine::Resources::Load<engine::Texture>(RoadIcons::PathOf(RoadIcons::kCodes[id]));
    }
}

engine::Texture* TextureManager::GetTextureByID(int id) {
    // Testing one slot is enough because LoadResources assigns all twelve together.
    if (!engine::Object::IsAlive(empty)) LoadResources();
    switch (id) {
        case 1: return Straight13;
        case 2: return Straight24;
        case 3: return Turn12;
        case 4: return Turn23;
        case 5: return Turn34;
        case 6: return Turn41;
        case 7: return ThreeWay123;
        case 8: return ThreeWay234;
        case 9: return ThreeWay341;
        case 10: return ThreeWay412;
        case 11: return fourway;
        default: return empty;
    }
}
