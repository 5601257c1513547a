/*
 * Finds objects by path and keeps them for later calls. LoadObject tries the cache, then the
 * resolvers, then files under Folder(): a .json template first, then the loaders' extensions in
 * the order they were added. The static methods share one Store, where ownership differs by kind:
 * registered and loaded assets belong to it, templates are destroyed through Lifecycle, and
 * permanent objects are only pointed to. Failures are remembered too, which keeps the log short.
 * Clear empties all this except loaders, resolvers and permanent objects.
 */
#include "engine/resources/Resources.h"

#include "engine/app/Log.h"
#include "engine/app/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace engine {

namespace {

struct Store {
    // An entry can outlive its object, so LoadObject checks that it is alive before returning it.
    std::map<std::string, Object*, std::less<>> byPath;           // everything known by path
    std::unordered_map<const Object*, std::string> pathOf;
    std::vector<std::unique_ptr<Object>> owned;                   // registered and loaded assets
    std::vector<GameObject*> templates;                           // deleted through the scene code
    std::vector<std::pair<std::string, Resources::Loader>> loaders;
    std::map<std::string, bool, std::less<>> missing;             // paths already reported missing
    // Paths whose file was refused: read and reported once per run, not once per renderer
    // that names them (a damaged material is named by hundreds).
    std::set<std::string, std::less<>> refused;
    std::map<std::string, Object*, std::less<>> permanent;        // not owned, survive Clear
    std::vector<std::pair<std::string, Resources::Resolver>> resolvers;
};

// Built on first use, so loaders added by static initialisers before main find it ready whatever
// order those run in.
Store& store() {
    static Store s;
    return s;
}

// Writes both directions together. An object remembered under two paths is found by either, but
// PathOf gives the later one.
void Remember(const std::string& path, Object* object) {
    store().byPath[path] = object;
    store().pathOf[object] = path;
}

}  // namespace

std::filesystem::path Resources::Folder() { return Paths::DataDir() / "resources"; }

GameObject* Resources::LoadTemplate(std::string_view path) {
    // Null also when the path names something other than a GameObject, such as a picture.
    return dynamic_cast<GameObject*>(LoadObject(path));
}

Object* Resources::LoadObject(std::string_view path) {
    Store& s = store();
    if (auto it = s.byPath.find(path); it != s.byPath.end()) {
        // An object destroyed elsewhere loses its entry, and the path is looked up afresh.
        if (Object::IsAlive(it->second)) return it->second;
        s.byPath.erase(it);
    }
    if (!Paths::IsSafeRelative(path)) {
        Log::Error("resource path \"{}\" is not a plain relative path", Log::Excerpt(path));
        return nullptr;
    }
    for (auto& [prefix, resolve] : s.resolvers) {
        if (!path.starts_with(prefix)) continue;
        // With the prefix "gen/", the path "gen/box" reaches the resolver as "box". A null answer
        // lets later resolvers and then the files have their turn.
        if (Object* made = resolve(path.substr(prefix.size()))) {
            AddPermanent(std::string(path), made);
            return made;
        }
    }
    if (s.refused.count(path)) return nullptr;
    const std::string key(path);
    std::filesystem::path base = Folder() / key;
    std::filesystem::path templateFile = base;
    // Appends rather than replacing an extension, so "sign.old" becomes "sign.old.json".
    templateFile += ".json";
    if (Paths::Exists(templateFile)) {
        std::string error;
        auto data = SceneReader::Read(templateFile, error);
        if (!data) {
            Log::Error("{}", error);
            s.refused.insert(key);
            return nullptr;
        }
        std::vector<GameObject*> roots = SceneReader::BuildNow(std::move(data), nullptr, false);
        if (roots.size() != 1) {
            Log::Error("{}: a template holds exactly one root object, found {}", templateFile.string(), roots.size());
            // The roots are already built by now, so a refused file's objects must be destroyed
            // here.
            for (GameObject* r : roots) Lifecycle::DestroyObjectNow(*r);
            s.refused.insert(key);
            return nullptr;
        }
        roots[0]->setName(std::filesystem::path(key).filename().string());
        s.templates.push_back(roots[0]);
        Remember(key, roots[0]);
        return roots[0];
    }
    for (auto& [ext, loader] : s.loaders) {
        std::filesystem::path file = base;
        file += "." + ext;
        if (!Paths::Exists(file)) continue;
        std::unique_ptr<Object> object = loader(file);
        // The first file that exists decides; when its loader fails, the remaining extensions are
        // not tried.
        if (!object) {   // the loader said why
            s.refused.insert(key);
            return nullptr;
        }
        Object* raw = object.get();
        s.owned.push_back(std::move(object));
        Remember(key, raw);
        return raw;
    }
    if (!s.missing.count(key)) {
        // Silences only the message. Unlike a refused path, a missing one is searched for again at
        // each call, so a file added later is found.
        s.missing[key] = true;
        Log::Error("resource \"{}\" not found", Log::Excerpt(key));
    }
    return nullptr;
}

bool Resources::Exists(std::string_view path) {
    Store& s = store();
    if (s.byPath.count(path)) return true;
    if (!Paths::IsSafeRelative(path)) return false;
    for (auto& [prefix, resolve] : s.resolvers) {
        // Only running the resolver tells whether it knows the name; its result is not kept.
        if (path.starts_with(prefix) && resolve(path.substr(prefix.size()))) return true;
    }
    std::filesystem::path base = Folder() / std::string(path);
    std::filesystem::path t = base;
    t += ".json";
    if (Paths::Exists(t)) return true;
    for (auto& [ext, loader] : s.loaders) {
        std::filesystem::path f = base;
        f += "." + ext;
        if (Paths::Exists(f)) return true;
    }
    return false;
}

std::vector<GameObject*> Resources::LoadAllTemplates(std::string_view folder) {
    std::vector<GameObject*> out;
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!Paths::IsSafeRelative(prefix)) return out;
    std::filesystem::path dir = Folder() / prefix;
    std::error_code ec;
    std::vector<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting makes the result the same on each machine.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        if (GameObject* t = LoadTemplate(prefix + "/" + n)) out.push_back(t);
    }
    return out;
}

// The object must not be null. Registering a path again redirects later lookups, but the earlier
// object stays owned until Clear, so pointers to it hold until then.
Object& Resources::Register(std::string path, std::unique_ptr<Object> object) {
    Store& s = store();
    Object* raw = object.get();
    s.owned.push_back(std::move(object));
    Remember(path, raw);
    return *raw;
}

void Resources::AddLoader(std::string extension, Loader loader) {
    store().loaders.emplace_back(std::move(extension), std::move(loader));
}

// The caller keeps ownership.
void Resources::AddPermanent(std::string path, Object* object) {
    store().permanent[path] = object;
    Remember(path, object);
}

void Resources::AddResolver(std::string prefix, Resolver resolve) {
    store().resolvers.emplace_back(std::move(prefix), std::move(resolve));
}

std::string Resources::PathOf(const Object* object) {
    auto it = store().pathOf.find(object);
    return it == store().pathOf.end() ? std::string() : it->second;
}

void Resources::Clear() {
    Store& s = store();
    // Templates go first, while the assets they may use still exist.
    for (GameObject* t : s.templates) {
        if (Object::IsAlive(t)) Lifecycle::DestroyObjectNow(*t);
    }
    s.templates.clear();
    s.owned.clear();
    s.byPath.clear();
    s.pathOf.clear();
    s.missing.clear();
    s.refused.clear();
    // The maps were emptied above, so permanent objects are entered again to stay reachable by
    // path.
    for (auto& [path, object] : s.permanent) Remember(path, object);
}

}  // namespace engine
