// The livery a vehicle owns, put on its body material. The one way the menu (at every start,
// after browsing, before the drive) and the drive (when it starts straight in "Play") dress a
// vehicle from the settings store, and the one way a gallery picture is read.
//
// What a vehicle owns comes from two keys: its gallery picture ("Gambar"+id, a file path)
// wins over its built-in livery ("Livery"+id; 0 is the factory picture). A gallery picture
// is read only through engine::PictureFile (a regular file, its size checked from the header,
// the longer side at most 1024). One that cannot be read leaves the built-in livery on the
// body, touches no key, and says why.
//
// The gallery pictures are held here, one per vehicle, for the whole run, as the body
// material is one object for the whole run, shared by the menu and the drive. A new picture
// replaces the vehicle's old one, which is freed once the body shows the new one.
#pragma once
#include <filesystem>
#include <string>

namespace engine {
class GameObject;
class Material;
class Texture;
}  // namespace engine

class OwnedLivery {
public:
    static constexpr int kCount = 94;      // built-in liveries 0 … 93
    static constexpr int kPrice = 2000;    // a built-in livery; the exact amount buys

    // The resource path of built-in livery `number`: "Livery/Livery-<number>".
    static std::string BuiltInPath(int number);
    static bool IsBuiltIn(int number) { return number >= 0 && number < kCount; }

    struct Result {
        bool picture = false;   // the gallery picture is on the body
        int number = 0;         // the stored built-in livery (on the body when picture is false)
        std::string error;      // why the stored picture could not be put on; empty otherwise
    };

    // Puts what vehicle `id` owns on `body`. `factory` is the vehicle's factory picture (for
    // number 0; null leaves the body as it is). `reread` reads the picture file even when the
    // one held for the vehicle came from the same path: the menu's start does, browsing and
    // the drive take the held one.
    static Result Apply(int id, engine::Material& body, engine::Texture* factory, bool reread);

    // Built-in livery `number` on `body`; 0 is the factory picture. False, with the body as it
    // was, when the number has no picture.
    static bool PutBuiltIn(engine::Material& body, int number, engine::Texture* factory);

    // Reads the picture at `path` and puts it on `body` as vehicle `id`'s picture, freeing the
    // one held before. False with `error` set, and the body and the held picture as they
    // were, when it cannot be read. Stores nothing.
    static bool PutPicture(int id, engine::Material& body, const std::filesystem::path& path, std::string* error);

    // The gallery picture held for vehicle `id`, or null.
    static engine::Texture* Held(int id);
    // Frees the picture held for vehicle `id` (its key is gone). `body` must show something
    // else by now; if it still shows the picture, the picture is kept.
    static void Forget(int id, const engine::Material& body);

    // The drive's vehicle: the body material of `vehicle` (a copy of a template whose body
    // draws with "Materials/Vehicles/<name>-Body") dressed in what vehicle `id` owns, its
    // factory picture being "Textures/Vehicles/<name>-Factory". False when the vehicle has no
    // such body material, and, with `error` set, when its stored picture cannot be read.
    static bool ApplyToVehicle(engine::GameObject& vehicle, int id, std::string* error);

    // Every held picture freed (a test's new run; the bodies must not show them).
    static void ReleaseAll();
};
