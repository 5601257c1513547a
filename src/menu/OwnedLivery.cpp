/*
 * Turns the stored choice for a vehicle into a texture on its body material. Callers enter through
 * Apply, or through ApplyToVehicle, which first finds the body material by its resource path and
 * then calls Apply. Apply tries the gallery picture, then the built-in livery, then the factory
 * picture, and only afterwards drops a held picture the body no longer shows. Materials are given
 * raw pointers to textures owned by one static map, so an entry may be erased or replaced only
 * once its texture is off the body.
 */
#include "menu/OwnedLivery.h"

#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/files/PictureFile.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/store/SettingsStore.h"

#include <map>
#include <memory>
#include <string_view>

namespace {

struct HeldPicture {
    std::string path;   // as stored under "Gambar"+id
    std::unique_ptr<engine::Texture> texture;
};

// Never destroyed: the pictures may sit on materials until the very end of the run.
std::map<int, HeldPicture>& Pictures() {
    static auto* pictures = new std::map<int, HeldPicture>();
    return *pictures;
}

constexpr std::string_view kBodyPrefix = "Materials/Vehicles/";
constexpr std::string_view kBodySuffix = "-Body";

}  // namespace

std::string OwnedLivery::BuiltInPath(int number) { return "Livery/Livery-" + std::to_string(number); }

bool OwnedLivery::PutBuiltIn(engine::Material& body, int number, engine::Texture* factory) {
    if (number == 0) {
        // With a null factory the body keeps its texture and the result is still true, so Apply
        // does not go on to its fallback.
        if (factory) body.setMainTexture(factory);
        return true;
    }
    if (!IsBuiltIn(number)) return false;
    auto* picture = engine::Resources::Load<engine::Texture>(BuiltInPath(number));
    if (!picture) return false;
    body.setMainTexture(picture);
    return true;
}

bool OwnedLivery::PutPicture(int id, engine::Material& body, const std::filesystem::path& path, std::string* error) {
    std::string why;
    std::unique_ptr<engine::Texture> picture = engine::PictureFile::LoadTexture(path, &why);
    if (!picture) {
        if (error) *error = why;
        return false;
    }
    // Reached only after a successful read, so a failed one neither creates an entry nor disturbs
    // the held picture.
    HeldPicture& held = Pictures()[id];
    body.setMainTexture(picture.get());
    held.texture = std::move(picture);   // the old one goes only now that the body shows the new
    held.path = path.string();
    return true;
}

engine::Texture* OwnedLivery::Held(int id) {
    auto it = Pictures().find(id);
    return it == Pictures().end() ? nullptr : it->second.texture.get();
}

void OwnedLivery::Forget(int id, const engine::Material& body) {
    auto it = Pictures().find(id);
    if (it == Pictures().end()) return;
    if (it->second.texture && body.mainTexture() == it->second.texture.get()) return;
    Pictures().erase(it);
}

void OwnedLivery::ReleaseAll() { Pictures().clear(); }

OwnedLivery::Result OwnedLivery::Apply(int id, engine::Material& body, engine::Texture* factory, bool reread) {
    auto& store = engine::SettingsStore::Instance();
    Result r;
    r.number = store.GetInt(StoreKeys::LiveryKey(id));
    const std::string key = StoreKeys::GambarKey(id);
    if (store.HasKey(key)) {
        const std::string path = store.GetString(key);
        auto it = Pictures().find(id);
        // A changed stored path misses here and is read anew; a file altered under the same path
        // goes unnoticed unless reread is set.
        if (!reread && it != Pictures().end() && it->second.texture && it->second.path == path) {
            body.setMainTexture(it->second.texture.get());
            r.picture = true;
            return r;
        }
        if (PutPicture(id, body, path, &r.error)) {
            r.picture = true;
            return r;
        }
        // The error stays in the result while the code falls through, so a caller can see both a
        // dressed body and a reason.
        engine::Log::Warning("vehicle {}: its gallery picture {}; it wears built-in livery {} instead", id, r.error,
                             r.number);
    }
    // A stored 94 fails IsBuiltIn and ends at the factory picture, yet r.number still reports 94.
    if (!PutBuiltIn(body, r.number, factory)) {
        engine::Log::Warning("vehicle {}: stored livery {} has no picture; the factory picture instead", id, r.number);
        PutBuiltIn(body, 0, factory);
    }
    // A picture that is no longer on the body (its key gone, or its file unreadable now) is
    // not kept: the next look at the key reads the file again.
    Forget(id, body);
    return r;
}

bool OwnedLivery::ApplyToVehicle(engine::GameObject& vehicle, int id, std::string* error) {
    engine::Material* body = nullptr;
    std::string name;
    for (auto* renderer : vehicle.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        for (engine::Material* m : renderer->sharedMaterials) {
            const std::string path = engine::Resources::PathOf(m);
            // The strict comparison demands a non-empty name: prefix and suffix take 19 + 5
            // characters, so "Materials/Vehicles/Bus-Body" (27) yields the 3 characters "Bus".
            if (path.size() > kBodyPrefix.size() + kBodySuffix.size() && path.starts_with(kBodyPrefix) &&
                path.ends_with(kBodySuffix)) {
                body = m;
                name = path.substr(kBodyPrefix.size(), path.size() - kBodyPrefix.size() - kBodySuffix.size());
                break;
            }
        }
        if (body) break;
    }
    if (!body) return false;   // a vehicle without a painted body: nothing to dress
    const std::string factoryPath = "Textures/Vehicles/" + name + "-Factory";
    auto* factory = engine::Resources::Exists(factoryPath) ? engine::Resources::Load<engine::Texture>(factoryPath) : nullptr;
    Result r = Apply(id, *body, factory, false);
    if (error) *error = r.error;
    // False here can still mean a dressed vehicle, in its built-in or factory livery; a missing
    // built-in picture alone is only logged and returns true.
    return r.error.empty();
}
