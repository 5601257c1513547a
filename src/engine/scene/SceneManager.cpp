/*
 * Keeps the list of scenes and changes it in stages, with requests recorded at once and carried
 * out later. A plain load just notes a name; CompletePendingLoad then swaps the listed scenes for
 * the new one. A replacing asynchronous load has its file read on a worker thread first, and
 * Update hands the result to that same swap. Additive loads and unloads are worked off by Update
 * in slices. Workers read and check files, while objects and the shared state are handled by the
 * calling thread.
 */
#include "engine/scene/SceneManager.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/Paths.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/ScheduledCalls.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <chrono>
#include <future>

namespace engine {

namespace {

// `reader` is null while the file is being read and set once building begins; Update tells the two
// stages apart by it. The error text is shared with the worker, so it outlives either side, and it
// is read after the future is ready.
struct AsyncLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    Scene* scene = nullptr;
    std::future<std::unique_ptr<SceneData>> reading;
    std::shared_ptr<std::string> error = std::make_shared<std::string>();
    std::unique_ptr<SceneReader> reader;
};

struct AsyncUnload {
    Scene* scene = nullptr;
    std::shared_ptr<AsyncOperation> op;
};

// A replacing load whose file is being read; once read, it becomes the pending load.
struct AsyncReplace {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    std::future<std::unique_ptr<SceneData>> reading;
    std::shared_ptr<std::string> error = std::make_shared<std::string>();
};

// `scenes` owns its entries by pointer, so a Scene keeps its address when the list grows; `active`
// and the queued loads and unloads rely on that. The kept scene stands outside the list, so a
// scene change does not destroy it.
struct State {
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    std::unique_ptr<Scene> kept;
    std::string pendingLoad;
    std::unique_ptr<SceneData> pendingData;             // the pending load's file, already read
    std::shared_ptr<AsyncOperation> pendingOp;          // finished once the pending load is done
    std::unique_ptr<AsyncReplace> replacing;
    std::vector<std::unique_ptr<AsyncLoad>> loads;
    std::vector<AsyncUnload> unloads;
};

State& state() {
    static State s;
    return s;
}

// Refusing a slash keeps scene files directly in one folder: "Terrain 3" passes, "caves/Terrain 3"
// does not.
bool CheckName(std::string_view name) {
    if (!Paths::IsSafeRelative(name) || name.find('/') != std::string_view::npos) {
        Log::Error("\"{}\" is not a scene name", name);
        return false;
    }
    return true;
}

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Frees the scene but not its objects, so these must be destroyed first. If it was the active one,
// the last scene of the list takes over, or none if the list is empty.
void RemoveScene(Scene* scene) {
    State& s = state();
    std::erase_if(s.scenes, [scene](const std::unique_ptr<Scene>& p) { return p.get() == scene; });
    if (s.active == scene) s.active = s.scenes.empty() ? nullptr : s.scenes.back().get();
}

// Objects in a hierarchy, the root included: what destroying it costs.
int SubtreeSize(const Transform& t) {
    int n = 1;
    for (const Transform* c : t.children()) n += SubtreeSize(*c);
    return n;
}

void DestroyRoots(Scene& scene) { Lifecycle::DestroyObjectsNow(scene.roots()); }

}  // namespace

std::filesystem::path SceneManager::SceneFile(std::string_view name) {
    return Paths::DataDir() / "scenes" / (std::string(name) + ".scene.json");
}

bool SceneManager::SceneExists(std::string_view name) {
    return CheckName(name) && Paths::Exists(SceneFile(name));
}

Scene& SceneManager::CreateScene(std::string name) {
    State& s = state();
    s.scenes.push_back(std::unique_ptr<Scene>(new Scene(std::move(name))));
    Scene* scene = s.scenes.back().get();
    scene->loaded_ = true;
    s.active = scene;
    return *scene;
}

Scene& SceneManager::ActiveScene() {
    State& s = state();
    if (!s.active) return CreateScene("Untitled");
    return *s.active;
}

Scene& SceneManager::KeptScene() {
    State& s = state();
    if (!s.kept) {
        s.kept.reset(new Scene("KeptAcrossScenes"));
        s.kept->loaded_ = true;
        s.kept->keptAcrossLoads_ = true;
    }
    return *s.kept;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!CheckName(name)) return false;
    if (!Paths::Exists(SceneFile(name))) {
        Log::Error("scene \"{}\" not found ({})", name, SceneFile(name).string());
        return false;
    }
    State& s = state();
    // The name is just recorded: of two calls before the swap, the later one wins.
    s.pendingLoad = std::string(name);
    // This load wins over a replacing one already read.
    s.pendingData.reset();
    // The superseded request's operation is finished too, so code waiting on it does not wait
    // forever.
    if (s.pendingOp) s.pendingOp->Finish();
    s.pendingOp.reset();
    return true;
}

void SceneManager::CompletePendingLoad() {
    State& s = state();
    if (s.pendingLoad.empty()) return;
    // The request is moved into locals first, so a hook that calls LoadScene during the swap
    // leaves a new request that is not wiped at the end.
    std::string name = std::move(s.pendingLoad);
    s.pendingLoad.clear();
    std::unique_ptr<SceneData> data = std::move(s.pendingData);
    std::shared_ptr<AsyncOperation> done = std::move(s.pendingOp);
    std::string error;
    if (!data) data = SceneReader::Read(SceneFile(name), error);
    if (!data) {
        Log::Error("{}", error);  // the loaded scenes stay as they are
        if (done) done->Finish();
        return;
    }
    // Abandon additive work in flight: its scenes go with the rest.
    for (auto& load : s.loads) {
        if (load->reading.valid()) load->reading.wait();
        if (load->op) load->op->Finish();
    }
    s.loads.clear();
    for (auto& u : s.unloads) u.op->Finish();
    s.unloads.clear();
    if (s.replacing) {
        if (s.replacing->reading.valid()) s.replacing->reading.wait();
        s.replacing->op->Finish();
        s.replacing.reset();
    }
    std::vector<Scene*> old;
    // The pointers are copied because RemoveScene erases from the list. All objects go before the
    // first Scene is freed, so hooks run on destruction still find the other scenes in place.
    for (auto& scene : s.scenes) old.push_back(scene.get());
    for (Scene* scene : old) {
        scene->loaded_ = false;
        DestroyRoots(*scene);
    }
    for (Scene* scene : old) RemoveScene(scene);
    Scene& fresh = CreateScene(name);
    // CreateScene marks the scene loaded, which is taken back while it is being built. BuildNow is
    // told not to wake the roots, so that the mark can be set again before the creation hooks run.
    fresh.loaded_ = false;
    SceneReader::BuildNow(std::move(data), &fresh, false);
    fresh.loaded_ = true;
    // Walks a copy, since a hook may add or destroy roots.
    for (GameObject* r : std::vector<GameObject*>(fresh.roots())) {
        if (Object::IsAlive(r)) Lifecycle::Wake(*r);
    }
    Log::Info("scene \"{}\" loaded", name);
    if (done) done->Finish();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneReplacingAsync(std::string_view name) {
    if (!CheckName(name)) return nullptr;
    std::filesystem::path file = SceneFile(name);
    if (!Paths::Exists(file)) {
        Log::Error("scene \"{}\" not found ({})", name, file.string());
        return nullptr;
    }
    State& s = state();
    // A plain LoadScene still waiting for its swap is no reason to refuse here; Update settles
    // that case in favour of the plain one.
    if (s.replacing || s.pendingOp) {
        Log::Warning("scene \"{}\": a scene change is already under way; ignored", name);
        return nullptr;
    }
    auto load = std::make_unique<AsyncReplace>();
    load->name = std::string(name);
    load->op = std::make_shared<AsyncOperation>();
    auto error = load->error;
    load->reading = std::async(std::launch::async, [file, error] { return SceneReader::Read(file, *error); });
    auto op = load->op;
    s.replacing = std::move(load);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!CheckName(name)) return nullptr;
    std::filesystem::path file = SceneFile(name);
    if (!Paths::Exists(file)) {
        Log::Error("scene \"{}\" not found ({})", name, file.string());
        return nullptr;
    }
    State& s = state();
    auto load = std::make_unique<AsyncLoad>();
    load->name = std::string(name);
    load->op = std::make_shared<AsyncOperation>();
    // The scene is listed at once but not marked loaded, so GetScene can find it while it is being
    // built. The active scene stays as it is.
    s.scenes.push_back(std::unique_ptr<Scene>(new Scene(load->name)));
    load->scene = s.scenes.back().get();
    auto error = load->error;
    load->reading = std::async(std::launch::async, [file, error] { return SceneReader::Read(file, *error); });
    auto op = load->op;
    s.loads.push_back(std::move(load));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    State& s = state();
    Scene* scene = nullptr;
    for (auto& sc : s.scenes) {
        if (sc->name() == name && sc->loaded_) {
            scene = sc.get();
            break;
        }
    }
    if (!scene) {
        Log::Error("scene \"{}\" is not loaded; nothing to unload", name);
        return nullptr;
    }
    // Cleared at once, so a second request for the same scene is refused; the objects stay until
    // Update gets to them.
    scene->loaded_ = false;
    auto op = std::make_shared<AsyncOperation>();
    s.unloads.push_back({scene, op});
    return op;
}

bool SceneManager::IsLoaded(std::string_view name) {
    Scene* scene = GetScene(name);
    return scene && scene->isLoaded();
}

Scene* SceneManager::GetScene(std::string_view name) {
    for (auto& sc : state().scenes) {
        if (sc->name() == name) return sc.get();
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& sc : state().scenes) {
        if (sc->isLoaded()) out.push_back(sc.get());
    }
    return out;
}

void SceneManager::Update() {
    State& s = state();
    // Headless frames take no wall time on the virtual clock: there the worker's read is
    // waited for and only the object budget counts, so a load takes the same number of
    // frames on every run.
    const bool virtualClock = Application::isHeadless();
    const double deadline = Now() + frameBudgetSeconds;
    // A replacing load whose file is read becomes the load done at the end of this frame.
    if (s.replacing) {
        AsyncReplace& r = *s.replacing;
        if (virtualClock) r.reading.wait();
        if (r.reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            r.op->SetProgress(0.1f);
        } else if (!s.pendingLoad.empty()) {
            r.op->Finish();   // a plain LoadScene came first and wins
            s.replacing.reset();
        } else if (std::unique_ptr<SceneData> data = r.reading.get()) {
            r.op->SetProgress(0.9f);
            s.pendingLoad = r.name;
            s.pendingData = std::move(data);
            s.pendingOp = r.op;
            s.replacing.reset();
        } else {
            Log::Error("{}", *r.error);   // the loaded scenes stay as they are
            r.op->Finish();
            s.replacing.reset();
        }
    }
    // Additive loads: the oldest one builds first, within this frame's budget.
    for (std::size_t i = 0; i < s.loads.size();) {
        AsyncLoad& load = *s.loads[i];
        if (!load.reader) {
            if (virtualClock) load.reading.wait();
            if (load.reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                load.op->SetProgress(0.05f);
                ++i;
                continue;
            }
            std::unique_ptr<SceneData> data = load.reading.get();
            if (!data) {
                Log::Error("{}", *load.error);
                RemoveScene(load.scene);
                load.op->Finish();
                s.loads.erase(s.loads.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            load.reader = std::make_unique<SceneReader>(std::move(data), load.scene);
        }
        int budget = objectsPerFrame;
        bool done = false;
        // Time is checked after each chunk, so a load advances by one chunk even when the deadline
        // has passed. A budget of 100 is spent as 32, 32, 32 and 4.
        while (budget > 0) {
            const int chunk = std::min(32, budget);   // a budget below 32 is honoured too
            done = load.reader->Step(chunk);
            budget -= chunk;
            if (done || (!virtualClock && Now() > deadline)) break;
        }
        // Maps the reader's 0..1 to 0.1..0.95, above the value shown while reading: half built
        // gives 0.525.
        load.op->SetProgress(0.1f + 0.85f * load.reader->progress());
        if (!done) break;  // the budget is spent
        // Marked before waking, so hooks see a loaded scene. `load` refers to a heap object, so it
        // stays valid when a hook starts another load and the list grows.
        load.scene->loaded_ = true;
        load.reader->Wake();
        Log::Info("scene \"{}\" loaded", load.name);
        auto op = load.op;
        s.loads.erase(s.loads.begin() + static_cast<std::ptrdiff_t>(i));
        op->Finish();
    }
    // Unloads: whole root hierarchies, until the budget is spent.
    int budget = objectsPerFrame;
    while (!s.unloads.empty() && budget > 0) {
        AsyncUnload& u = s.unloads.front();
        if (!u.scene->roots_.empty()) {
            // Whole hierarchies from the end, until about `budget` objects are gone.
            std::vector<GameObject*> batch;
            // The pointers are collected first, as destroying changes the root list. With a budget
            // of 50 and three roots of 30 objects each, the budget goes 50, 20, -10: two roots are
            // destroyed in this frame and the third is left for the next.
            for (auto it = u.scene->roots_.rbegin(); it != u.scene->roots_.rend() && budget > 0; ++it) {
                batch.push_back(*it);
                budget -= SubtreeSize((*it)->transform());
            }
            Lifecycle::DestroyObjectsNow(batch);
            continue;
        }
        RemoveScene(u.scene);
        auto op = u.op;
        s.unloads.erase(s.unloads.begin());
        op->Finish();
    }
}

void SceneManager::Reset() {
    State& s = state();
    for (auto& load : s.loads) {
        if (load->reading.valid()) load->reading.wait();
    }
    s.loads.clear();
    s.unloads.clear();
    if (s.replacing && s.replacing->reading.valid()) s.replacing->reading.wait();
    s.replacing.reset();
    s.pendingLoad.clear();
    s.pendingData.reset();
    s.pendingOp.reset();
    // Routines and scheduled calls are stopped before the objects go, so that none of them runs on
    // a destroyed one. Resources follow the objects that may refer to them, and the scenes are
    // freed last, as the objects belong to them until destroyed.
    Routines::StopEverything();
    ScheduledCalls::Clear();
    Lifecycle::DestroyEverything();
    Resources::Clear();
    s.scenes.clear();
    s.kept.reset();
    s.active = nullptr;
}

}  // namespace engine
