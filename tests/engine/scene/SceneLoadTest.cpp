// Changing scenes: the menu replaces itself with the driving scene at the end of a frame,
// terrain tiles stream in additively over several frames and out again.
#include "engine/app/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/AsyncOperation.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::SceneManager;
using Json = nlohmann::json;

namespace {

// Totals of hook calls summed over the live probes. Tests compare these numbers exactly, so a new
// hook or an extra probe in a test shifts the expected values.
struct LoadCounts {
    int creates = 0, enables = 0, starts = 0, frames = 0, destroys = 0;
};
// The counter object lives as long as the process, so its values carry over from one test to the
// next. A test that reads it first assigns `Counts() = {}`.
LoadCounts& Counts() {
    static LoadCounts counts;
    return counts;
}

// Counts its lifecycle hooks in the shared totals and keeps its own frame count besides. The
// reflected `buddy` field is what a scene file fills in through a "ref", which lets a test see
// when references are resolved.
class LoadProbe : public engine::Behaviour {
public:
    GameObject* buddy = nullptr;
    bool buddyWasThereAtCreate = false;
    int frames = 0;
    static void Reflect(engine::Reflector<LoadProbe>& r) { r.field("buddy", &LoadProbe::buddy); }

protected:
    void OnCreate() override {
        ++Counts().creates;
        // Sampled inside OnCreate because a look after the load could not tell a reference set
        // before the hook from one set later. A probe added in code has no buddy yet at this point
        // and records false.
        buddyWasThereAtCreate = buddy != nullptr;
    }
    void OnEnable() override { ++Counts().enables; }
    void OnStart() override { ++Counts().starts; }
    void OnFrame() override {
        ++frames;
        ++Counts().frames;
    }
    void OnDestroy() override { ++Counts().destroys; }
};
ENGINE_REGISTER_TYPE(LoadProbe)

// `roots` root objects named "<prefix> i", each with a child "<prefix> i/Child" that points
// back at its root.
Json Tiles(const std::string& prefix, int roots) {
    Json objects = Json::array();
    for (int i = 0; i < roots; ++i) {
        // Ids run in pairs from 1: root 0 has id 1 and its child 2, root 3 has id 7 and its child
        // 8. The root's reference names id + 1, an object that comes later in the list, so a
        // loader has to create both before it can resolve the field.
        const int id = 1 + 2 * i;
        objects.push_back({{"id", id},
                           {"name", prefix + " " + std::to_string(i)},
                           {"position", {i * 100, 0, 0}},
                           {"components", {{{"type", "LoadProbe"}, {"fields", {{"buddy", {{"ref", id + 1}}}}}}}}});
        objects.push_back({{"id", id + 1},
                           {"name", "Child"},
                           {"parent", id},
                           {"components", {{{"type", "LoadProbe"}, {"fields", {{"buddy", {{"ref", id}}}}}}}}});
    }
    return {{"objects", objects}};
}

int LiveObjectsIn(const engine::Scene* scene) {
    int n = 0;
    // The scene pointer is compared and not followed, so the count also works for a scene that is
    // no longer listed as loaded. Children count as well as roots.
    for (GameObject* o : engine::AllObjects()) n += o->scene() == scene;
    return n;
}

TEST(SceneLoad, ReplacingLoadTakesEffectAtTheEndOfTheFrame) {
    test::World world;
    Counts() = {};
    SceneManager::CreateScene("Menu");
    GameObject& old = world.Object("Old");
    old.AddComponent<LoadProbe>();
    // With "Old" and "Old child" these make six probes in the scene to be replaced. "Old 5",
    // created in the next line as a parent, carries none, which is why six destroys are expected
    // for seven named objects.
    for (const char* name : {"Old 1", "Old 2", "Old 3", "Old 4"}) world.Object(name).AddComponent<LoadProbe>();
    world.Object("Old child", {}, &world.Object("Old 5").transform()).AddComponent<LoadProbe>();
    GameObject& keeper = world.Object("Keeper");
    GameObject& keeperChild = world.Object("KeeperChild", {}, &keeper.transform());
    LoadProbe& keptProbe = keeperChild.AddComponent<LoadProbe>();
    engine::KeepAcrossScenes(keeperChild);   // takes the whole root
    world.WriteScene("Play", Tiles("Road", 2));
    world.RunFrames(1);
    // The frame before this lets the probes made above run OnStart. Clearing afterwards leaves the
    // totals with what the load causes; without it the starts of the old probes would spoil the
    // zero expected further down.
    Counts() = {};

    // True means the request was accepted. The swap waits for the end of the frame, so until
    // RunFrames the old objects are alive and the new ones cannot be found.
    ASSERT_TRUE(SceneManager::LoadScene("Play"));
    EXPECT_FALSE(SceneManager::IsLoaded("Play"));
    EXPECT_TRUE(engine::Object::IsAlive(&old));
    EXPECT_EQ(engine::FindByName("Road 0"), nullptr);
    world.RunFrames(1);

    // The old scene ticked through its last frame, then went with its OnDestroy hooks. (By name:
    // the new scene's objects may reuse the old one's address.)
    for (const char* name : {"Old", "Old 1", "Old 2", "Old 3", "Old 4", "Old 5", "Old child"}) {
        EXPECT_EQ(engine::FindByName(name), nullptr) << name;
    }
    EXPECT_EQ(Counts().destroys, 6);
    // Six old probes plus the one on KeeperChild. The four new probes add nothing, because they
    // are built after the frame's ticks.
    EXPECT_EQ(Counts().frames, 7);   // the old objects and the kept one
    // The kept objects stay, in the kept scene.
    ASSERT_TRUE(engine::Object::IsAlive(&keeperChild));
    EXPECT_EQ(keeper.scene(), &SceneManager::KeptScene());
    EXPECT_EQ(keeperChild.scene(), &SceneManager::KeptScene());
    // Keeping a child moves its root along, so the parent link survives the scene change instead
    // of being cut.
    EXPECT_EQ(keeperChild.transform().parent(), &keeper.transform());
    // The new scene is built, woken and active; it ticks from the next frame.
    EXPECT_TRUE(SceneManager::IsLoaded("Play"));
    EXPECT_FALSE(SceneManager::IsLoaded("Menu"));
    EXPECT_EQ(SceneManager::LoadedScenes(), (std::vector<engine::Scene*>{SceneManager::GetScene("Play")}));
    EXPECT_EQ(&SceneManager::ActiveScene(), SceneManager::GetScene("Play"));
    GameObject* road = engine::FindByName("Road 1");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->scene(), SceneManager::GetScene("Play"));
    // Two roots with a child each. The kept probe is not created or enabled again, otherwise both
    // totals would be 5.
    EXPECT_EQ(Counts().creates, 4);
    EXPECT_EQ(Counts().enables, 4);
    // Road 1 has id 3 and refers to id 4, which follows it in the file. The reference was
    // therefore resolved before the hooks ran.
    EXPECT_TRUE(road->GetComponent<LoadProbe>()->buddyWasThereAtCreate);
    EXPECT_EQ(Counts().starts, 0);
    world.RunFrames(1);
    EXPECT_EQ(Counts().starts, 4);
    // One frame before the request, the frame that ended in the swap, and the one just run: the
    // kept probe ticks through the change without a gap.
    EXPECT_EQ(keptProbe.frames, 3);
    // New objects made in code go to the new active scene.
    EXPECT_EQ(world.Object("Fresh").scene(), SceneManager::GetScene("Play"));
}

TEST(SceneLoad, LoadingAMissingSceneChangesNothing) {
    test::World world;
    // The four refused calls below log errors on purpose. Echo is switched back on after the last
    // of them, while the history still records the lines for the count at the end.
    engine::Log::SetEcho(false);
    SceneManager::CreateScene("Menu");
    GameObject& old = world.Object("Old");
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // A name that is a path is refused like an unknown one.
    EXPECT_FALSE(SceneManager::LoadScene("../scenes/Menu"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
    // A replacing load acts at the end of a frame, so one has to pass before the survival of the
    // old scene proves that nothing was queued.
    world.RunFrames(1);
    engine::Log::SetEcho(true);
    EXPECT_TRUE(engine::Object::IsAlive(&old));
    EXPECT_TRUE(SceneManager::IsLoaded("Menu"));
    // One error line for each refused call: two plain loads, one asynchronous load and one unload.
    EXPECT_EQ(test::ErrorLines().size(), 4u);
}

TEST(SceneLoad, AdditiveLoadBuildsOverSeveralFramesAndWakesAtTheEnd) {
    test::World world;
    Counts() = {};
    SceneManager::CreateScene("Play");
    GameObject& resident = world.Object("Resident");
    world.WriteScene("Terrain 1", Tiles("Tile", 6));
    // Small enough to spread the work: six tiles are 12 objects, so building takes six frames at
    // this rate.
    SceneManager::objectsPerFrame = 2;

    auto op = SceneManager::LoadSceneAsync("Terrain 1");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(SceneManager::IsLoaded("Terrain 1"));
    std::vector<float> progress;
    bool hooksBeforeDone = false;
    // The limit of 600 frames turns a load that never finishes into a failed assertion below
    // instead of an endless loop.
    for (int frame = 0; frame < 600 && !op->isDone(); ++frame) {
        world.RunFrames(1);
        progress.push_back(op->progress());
        // While the load is unfinished the half-built scene must stay invisible: no hooks, not
        // listed as loaded, and its objects not found by name.
        if (!op->isDone()) {
            hooksBeforeDone = hooksBeforeDone || Counts().creates > 0 || Counts().enables > 0;
            EXPECT_FALSE(SceneManager::IsLoaded("Terrain 1"));
            EXPECT_EQ(engine::FindByName("Tile 0"), nullptr);
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(hooksBeforeDone);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);

    int between = 0;
    for (std::size_t i = 0; i < progress.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(progress[i], progress[i - 1]);
        }
        // Counts the frames that ended with the load partly done. A load done in one go would
        // report 0 and then 1 and leave this at zero.
        between += progress[i] > 0.0f && progress[i] < 1.0f;
    }
    // 12 objects at two per frame: the building alone spans several frames.
    EXPECT_GE(between, 5) << "progress went up in " << progress.size() << " frames";

    EXPECT_TRUE(SceneManager::IsLoaded("Terrain 1"));
    EXPECT_EQ(Counts().creates, 12);
    EXPECT_EQ(Counts().enables, 12);
    engine::Scene* terrain = SceneManager::GetScene("Terrain 1");
    EXPECT_EQ(LiveObjectsIn(terrain), 12);
    GameObject* tile = engine::FindByName("Tile 3");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->scene(), terrain);
    EXPECT_TRUE(tile->GetComponent<LoadProbe>()->buddyWasThereAtCreate);
    // Tile 3 has id 7 and its file entry refers to id 8. The pointer must be the child built in
    // this load, not merely some object.
    EXPECT_EQ(tile->GetComponent<LoadProbe>()->buddy, &tile->transform().Find("Child")->gameObject());
    // Beside the scene that was there, which stays the active one.
    EXPECT_TRUE(engine::Object::IsAlive(&resident));
    EXPECT_TRUE(SceneManager::IsLoaded("Play"));
    // An additive load leaves the active scene alone, so objects made in code still go to "Play".
    EXPECT_EQ(&SceneManager::ActiveScene(), SceneManager::GetScene("Play"));
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 2u);
}

TEST(SceneLoad, ARoutineWaitingForALoadResumesWhenItIsDone) {
    test::World world;
    world.WriteScene("Terrain 2", Tiles("Tile", 3));
    SceneManager::objectsPerFrame = 2;
    LoadProbe& waiter = world.Add<LoadProbe>("Waiter");
    auto op = SceneManager::LoadSceneAsync("Terrain 2");
    bool loadedWhenResumed = false, resumed = false;
    // The lambda captures nothing and takes its data as parameters, since those are copied into
    // the coroutine frame. Captures would live in the temporary lambda, which is gone once this
    // statement ends, while the routine is still suspended. The two pointers refer to locals of
    // the test, which outlive the wait.
    waiter.StartRoutine([](std::shared_ptr<engine::AsyncOperation> load, bool* loaded, bool* done) -> engine::Routine {
        co_await engine::Wait::For(load);
        *loaded = SceneManager::IsLoaded("Terrain 2") && engine::FindByName("Tile 2") != nullptr;
        *done = true;
    }(op, &loadedWhenResumed, &resumed));
    ASSERT_TRUE(world.RunUntil([&] { return op->isDone(); }, 10.0));
    // No frame is run between the wait and this check, so a routine resumed one frame late would
    // fail here.
    EXPECT_TRUE(resumed);   // in the frame the load finished
    EXPECT_TRUE(loadedWhenResumed);
}

TEST(SceneLoad, UnloadRemovesTheScenesObjectsOverSeveralFrames) {
    test::World world;
    Counts() = {};
    SceneManager::CreateScene("Play");
    GameObject& resident = world.Object("Resident");
    world.WriteScene("Terrain 3", Tiles("Tile", 6));
    auto load = SceneManager::LoadSceneAsync("Terrain 3");
    ASSERT_TRUE(world.RunUntil([&] { return load->isDone(); }, 10.0));
    engine::Scene* terrain = SceneManager::GetScene("Terrain 3");
    ASSERT_EQ(LiveObjectsIn(terrain), 12);

    // Set after the load has finished, so the lower rate applies to the unload alone.
    SceneManager::objectsPerFrame = 2;   // one tile (a root and its child) a frame
    auto op = SceneManager::UnloadSceneAsync("Terrain 3");
    ASSERT_NE(op, nullptr);
    // The scene stops counting as loaded at once, though its objects are still there and go over
    // the next frames.
    EXPECT_FALSE(SceneManager::IsLoaded("Terrain 3"));
    std::vector<int> left;
    for (int frame = 0; frame < 100 && !op->isDone(); ++frame) {
        world.RunFrames(1);
        if (!op->isDone()) left.push_back(LiveObjectsIn(terrain));
    }
    ASSERT_TRUE(op->isDone());
    // From 12 objects, two go per frame. The closing 0 is a frame in which the last objects were
    // gone but the operation was not yet done; it completes in a later frame.
    EXPECT_EQ(left, (std::vector<int>{10, 8, 6, 4, 2, 0}));
    for (std::size_t i = 1; i < left.size(); ++i) EXPECT_LE(left[i], left[i - 1]);
    EXPECT_EQ(Counts().destroys, 12);
    EXPECT_EQ(SceneManager::GetScene("Terrain 3"), nullptr);
    EXPECT_EQ(engine::FindByName("Tile 0"), nullptr);
    EXPECT_TRUE(engine::Object::IsAlive(&resident));
    EXPECT_TRUE(SceneManager::IsLoaded("Play"));
}

TEST(SceneLoad, EachObjectBelongsToOneScene) {
    test::World world;
    engine::Scene& menu = SceneManager::CreateScene("Menu");
    GameObject& a = world.Object("A");
    GameObject& child = world.Object("Child", {}, &a.transform());
    // A newly created scene becomes the active one, so "B" lands in the garage while "A" and its
    // child stay in the menu.
    engine::Scene& garage = SceneManager::CreateScene("Garage");
    GameObject& b = world.Object("B");
    EXPECT_EQ(a.scene(), &menu);
    EXPECT_EQ(child.scene(), &menu);
    EXPECT_EQ(b.scene(), &garage);
    // Moving under a parent in another scene moves the whole subtree there.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.scene(), &garage);
    EXPECT_EQ(child.scene(), &garage);
    // Let go of that parent, it stays in the parent's scene until moved back, with its subtree.
    a.transform().SetParent(nullptr);
    EXPECT_EQ(a.scene(), &garage);
    // Called on the child, yet its root moves too: an object cannot be in another scene than its
    // parent. The link between them stays, so the menu lists "A" as its one root.
    engine::MoveToScene(child, menu);
    EXPECT_EQ(a.scene(), &menu);
    EXPECT_EQ(child.scene(), &menu);
    EXPECT_EQ(menu.roots(), std::vector<GameObject*>{&a});
    EXPECT_EQ(garage.roots(), std::vector<GameObject*>{&b});
    a.transform().SetParent(&b.transform());
    // The chain is now child, A, B. Keeping the lowest object takes the topmost one with it and
    // empties both scenes.
    engine::KeepAcrossScenes(child);
    EXPECT_EQ(b.scene(), &SceneManager::KeptScene());
    EXPECT_EQ(child.scene(), &SceneManager::KeptScene());
    EXPECT_TRUE(menu.roots().empty());
    EXPECT_TRUE(garage.roots().empty());
}

}  // namespace

namespace {

// The menu's way into the drive: the file is read while the menu runs on (its loading bar
// showing the progress), then every loaded scene is replaced in one go; a second press while
// that runs starts nothing, and a file that cannot be read leaves the menu where it is.
TEST(SceneLoad, AReplacingLoadReadsWhileTheSceneRunsOnThenReplacesEveryScene) {
    test::World world;
    SceneManager::CreateScene("Menu");
    GameObject& menuObject = world.Object("MenuRoot");
    GameObject& kept = world.Object("Kept");
    engine::KeepAcrossScenes(kept);
    world.WriteScene("Play", Tiles("Tile", 3));
    auto op = SceneManager::LoadSceneReplacingAsync("Play");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(SceneManager::LoadSceneReplacingAsync("Play"), nullptr) << "a second press started a second load";
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine::FindByName("MenuRoot"), &menuObject) << "the menu went before the frame ended";
    ASSERT_TRUE(world.RunUntil([&] { return op->isDone(); }, 10.0));
    EXPECT_EQ(engine::FindByName("MenuRoot"), nullptr);
    EXPECT_EQ(engine::FindByName("Kept"), &kept);
    EXPECT_TRUE(SceneManager::IsLoaded("Play"));
    // The kept scene is not among the loaded scenes, so the count is 1 although "Kept" is still
    // alive.
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 1u);
    EXPECT_NE(engine::FindByName("Tile 2"), nullptr);
    // Done: a new one may start.
    EXPECT_NE(SceneManager::LoadSceneReplacingAsync("Play"), nullptr);
}

TEST(SceneLoad, AReplacingLoadOfAMissingOrBrokenFileLeavesTheScenesAsTheyAre) {
    test::World world;
    SceneManager::CreateScene("Menu");
    GameObject& menuObject = world.Object("MenuRoot");
    // An absent file is noticed at the call, which returns no operation. The broken file below
    // exists, so it yields an operation and fails later, while being read.
    EXPECT_EQ(SceneManager::LoadSceneReplacingAsync("Hilang"), nullptr);
    world.WriteText("scenes/Rusak.scene.json", "{ not json");
    auto op = SceneManager::LoadSceneReplacingAsync("Rusak");
    ASSERT_NE(op, nullptr);
    // A failed load is done as well: isDone tells that the work has ended, not that the scene was
    // loaded.
    ASSERT_TRUE(world.RunUntil([&] { return op->isDone(); }, 10.0));
    world.RunFrames(2);
    EXPECT_EQ(engine::FindByName("MenuRoot"), &menuObject);
    EXPECT_TRUE(SceneManager::IsLoaded("Menu"));
    world.WriteScene("Play", Tiles("Tile", 1));
    EXPECT_NE(SceneManager::LoadSceneReplacingAsync("Play"), nullptr) << "the failed load still blocks a new one";
}

TEST(SceneLoad, APlainLoadSceneWinsOverAReplacingLoadStillUnderWay) {
    test::World world;
    SceneManager::CreateScene("Menu");
    world.WriteScene("Play", Tiles("Tile", 3));
    world.WriteScene("Sample", Tiles("Crate", 2));
    auto op = SceneManager::LoadSceneReplacingAsync("Play");
    ASSERT_NE(op, nullptr);
    // Asked for while "Play" is still being loaded. The plain load takes precedence, and the
    // overtaken operation must still become done so that whoever waits on it is released.
    ASSERT_TRUE(SceneManager::LoadScene("Sample"));
    ASSERT_TRUE(world.RunUntil([&] { return op->isDone(); }, 10.0));
    // Extra frames give the overtaken load the chance to replace "Sample" after all, which would
    // show in the two checks below.
    world.RunFrames(3);
    EXPECT_TRUE(SceneManager::IsLoaded("Sample"));
    EXPECT_FALSE(SceneManager::IsLoaded("Play"));
}

}  // namespace
