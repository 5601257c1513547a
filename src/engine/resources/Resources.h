// Built-in resources by path: templates ("Traffic/Bus", a file data/resources/Traffic/Bus.json),
// textures, sounds and materials ("Livery/Livery-12"), made in code or read by loaders that
// the device modules add. One object per path for the whole run: a material changed in the
// menu is the material the driving scene sees.
#pragma once
#include "engine/scene/Object.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Resources {
public:
    // A template (never active; copy it with Instantiate), or null with an error line.
    static GameObject* LoadTemplate(std::string_view path);
    // Every template in a folder ("Traffic/"), sorted by name.
    static std::vector<GameObject*> LoadAllTemplates(std::string_view folder);
    // Any resource: registered ones, then templates, then files read by a loader. A file that
    // is refused is read and reported once; its path answers null from then on, until Clear.
    static Object* LoadObject(std::string_view path);
    template <class T> static T* Load(std::string_view path) { return dynamic_cast<T*>(LoadObject(path)); }
    static bool Exists(std::string_view path);

    // A resource made in code (procedural textures, icons). Replaces one of the same path.
    static Object& Register(std::string path, std::unique_ptr<Object> object);
    // Reads files "data/resources/<path>.<extension>" into objects.
    using Loader = std::function<std::unique_ptr<Object>(const std::filesystem::path& file)>;
    static void AddLoader(std::string extension, Loader loader);
    // Objects that live for the whole run outside this store (the built-in meshes,
    // "Builtin/Cube"): found by path and named by PathOf, never owned, kept through Clear.
    static void AddPermanent(std::string path, Object* object);
    // Makes permanent objects on first use: a path starting with `prefix` that nothing holds
    // yet goes to `resolve` with the rest of the path (null: not one of its objects).
    using Resolver = std::function<Object*(std::string_view name)>;
    static void AddResolver(std::string prefix, Resolver resolve);

    // The path an object was loaded or registered under; empty for anything else.
    static std::string PathOf(const Object* object);
    static std::filesystem::path Folder();  // data/resources
    static void Clear();
};

}  // namespace engine
