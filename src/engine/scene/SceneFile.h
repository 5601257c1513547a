// Reading and writing scene and template files (the format is in docs/scene-format.md).
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Object;
class Scene;

// A file read and checked, ready to build. Read() may run on a worker thread.
struct SceneData {
    std::filesystem::path file;
    nlohmann::json doc;
    std::size_t objectCount = 0;
};

class SceneReader {
public:
    // Reads the file and its side files and checks every object, component, field and
    // reference id. On failure: null, and `error` holds one line naming the file, the object
    // and the field.
    static std::unique_ptr<SceneData> Read(const std::filesystem::path& file, std::string& error);
    // The same for a file's text already in memory; `file` names it in messages and its
    // folder holds the side files. Needs nothing but the registered types (fuzzing calls it).
    static std::unique_ptr<SceneData> Parse(std::string_view text, const std::filesystem::path& file,
                                            std::string& error);

    // Builds into `scene` (null: a template, outside every scene). Objects are dormant until
    // Wake(); Step builds at most `budget` objects or field sets per call.
    SceneReader(std::unique_ptr<SceneData> data, Scene* scene);
    ~SceneReader();
    bool Step(int budget);                  // true when everything is built
    float progress() const;                 // 0..1 over the building
    void Wake();                            // creation hooks of every root
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Builds everything at once; the roots stay dormant (templates) or are woken.
    static std::vector<GameObject*> BuildNow(std::unique_ptr<SceneData> data, Scene* scene, bool wake);

private:
    static std::unique_ptr<SceneData> Check(std::string_view text, const std::filesystem::path& file,
                                            std::string& error);
    std::unique_ptr<SceneData> data_;
    Scene* scene_;
    std::size_t nextObject_ = 0;
    std::size_t nextFields_ = 0;
    bool parented_ = false;
    std::unordered_map<std::int64_t, Object*> ids_;
    std::vector<GameObject*> built_;
    std::vector<GameObject*> roots_;
};

class SceneWriter {
public:
    // Writes the hierarchies under `roots` as one file (temporary file, then rename). Numeric
    // lists longer than `bulkThreshold` values go to side files beside it. False with an error
    // line on failure.
    static bool Write(const std::filesystem::path& file, const std::vector<const GameObject*>& roots,
                      std::size_t bulkThreshold = 4096);
    static nlohmann::json ToJson(const std::vector<const GameObject*>& roots);
};

}  // namespace engine
