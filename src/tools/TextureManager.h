// The grid map editor's road-icon set, by icon id. The icons are loaded from the built-in
// resources "Icon/Road_<code>" (drawn and registered by RoadIcons when missing) each time
// the object is enabled.
//
//   id 0 and any id not listed: empty        1 Straight13    2 Straight24
//   3 Turn12   4 Turn23   5 Turn34   6 Turn41 ("Road_14")
//   7 ThreeWay123   8 ThreeWay234   9 ThreeWay341 ("Road_134")   10 ThreeWay412 ("Road_124")
//   11 fourway
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"

class TextureManager : public engine::Behaviour {
public:
    engine::Texture* empty = nullptr;
    engine::Texture* Straight13 = nullptr;
    engine::Texture* Straight24 = nullptr;
    engine::Texture* Turn12 = nullptr;
    engine::Texture* Turn23 = nullptr;
    engine::Texture* Turn34 = nullptr;
    engine::Texture* Turn41 = nullptr;
    engine::Texture* ThreeWay123 = nullptr;
    engine::Texture* ThreeWay234 = nullptr;
    engine::Texture* ThreeWay341 = nullptr;
    engine::Texture* ThreeWay412 = nullptr;
    engine::Texture* fourway = nullptr;

    static void Reflect(engine::Reflector<TextureManager>& r);

    void LoadResources();
    // The icon of `id` (the empty icon for an id not in the table); loads the icons first when
    // `empty` is not loaded.
    engine::Texture* GetTextureByID(int id);

protected:
    void OnEnable() override { LoadResources(); }
    bool ticks() const override { return false; }
};
