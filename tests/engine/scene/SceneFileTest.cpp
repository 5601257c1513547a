// Scene files: what the world builder writes must read back as the same scene, and a file
// that is wrong in any way is refused whole, with one error line that says where.
#include "engine/app/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using engine::GameObject;
using engine::SceneManager;
using engine::Vec3;
using Json = nlohmann::json;

namespace {

// The values have gaps on purpose of the test: Park is 5 but third in the list, so mixing up value
// and position would show as a different mode.
enum class SceneMode { Idle = 0, Drive = 2, Park = 5 };

// A reference inside a nested struct, so writing and loading must follow references below the top
// level of a component's fields.
struct SceneLink {
    GameObject* to = nullptr;
    float weight = 0;
    static void Reflect(engine::Reflector<SceneLink>& r) {
        r.field("to", &SceneLink::to);
        r.field("weight", &SceneLink::weight);
    }
};

// Carries one field of each kind the round trip covers: numbers, text, an enum, vectors, a colour,
// three kinds of reference, lists, a fixed array and a nested struct. The refusal cases name its
// fields too.
class SceneThing : public engine::Behaviour {
public:
    int count = 0;
    float speed = 0;
    double distance = 0;
    bool lit = false;
    std::string label;
    SceneMode mode = SceneMode::Idle;
    engine::Vec2 uv{0};
    Vec3 offset{0};
    engine::Vec4 extra{0};
    engine::Quat turn{1, 0, 0, 0};
    engine::Color colour;
    GameObject* target = nullptr;
    engine::Transform* anchor = nullptr;
    SceneThing* partner = nullptr;
    std::vector<GameObject*> stops;
    std::vector<float> samples;
    std::array<int, 3> gears{};
    SceneLink link;

    // These names are the keys in the scene file and in the bad files below. Describe reads
    // through the same list, so a member left out here would be missing on both sides of the
    // comparison and its loss would go unnoticed.
    static void Reflect(engine::Reflector<SceneThing>& r) {
        r.field("count", &SceneThing::count);
        r.field("speed", &SceneThing::speed);
        r.field("distance", &SceneThing::distance);
        r.field("lit", &SceneThing::lit);
        r.field("label", &SceneThing::label);
        r.field("mode", &SceneThing::mode);
        r.field("uv", &SceneThing::uv);
        r.field("offset", &SceneThing::offset);
        r.field("extra", &SceneThing::extra);
        r.field("turn", &SceneThing::turn);
        r.field("colour", &SceneThing::colour);
        r.field("target", &SceneThing::target);
        r.field("anchor", &SceneThing::anchor);
        r.field("partner", &SceneThing::partner);
        r.field("stops", &SceneThing::stops);
        r.field("samples", &SceneThing::samples);
        r.field("gears", &SceneThing::gears);
        r.field("link", &SceneThing::link);
    }
};
ENGINE_REGISTER_TYPE(SceneThing)

// Registered, but only code can make one: a file cannot name it.
class SceneMadeInCode : public engine::Component {
public:
    // Being the only constructor, it leaves the type without a default one, so nothing can make it
    // from a type name alone.
    explicit SceneMadeInCode(int lane) : lane_(lane) {}
    int lane_;
};
ENGINE_REGISTER_TYPE(SceneMadeInCode)

// ---- describing a loaded hierarchy, references as paths -----------------------------------

std::string PathOf(const GameObject& o) {
    std::string path = o.name();
    // Walks up and puts each parent in front: "Bulb" becomes "Lamp/Bulb", then "Road/Lamp/Bulb". A
    // root gives just its name.
    for (const engine::Transform* p = o.transform().parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
    return path;
}

// Turns an object and everything below it into plain JSON, so that a hierarchy can be compared
// with another one made of different objects. Children and components are listed in their order,
// so a changed order counts as a difference.
Json Describe(const GameObject& o) {
    // Addresses differ after a load, so a reference is written as its kind and path, such as
    // "object Road/Sign".
    engine::RefWriter refs = [](const engine::Object* target) -> Json {
        if (auto* g = dynamic_cast<const GameObject*>(target)) return "object " + PathOf(*g);
        // Must be asked before the Component cast below: a transform is a component too and would
        // be described as one.
        if (auto* t = dynamic_cast<const engine::Transform*>(target)) return "transform " + PathOf(t->gameObject());
        if (auto* c = dynamic_cast<const engine::Component*>(target)) return "component " + PathOf(c->gameObject());
        return "?";
    };
    const engine::Transform& t = o.transform();
    const Vec3 e = t.localEulerAngles();
    Json j = {{"name", o.name()},
              {"tag", o.tag()},
              {"layer", o.layer()},
              {"active", o.activeSelf()},
              {"position", {t.localPosition().x, t.localPosition().y, t.localPosition().z}},
              {"euler", {e.x, e.y, e.z}},
              {"scale", {t.localScale().x, t.localScale().y, t.localScale().z}}};
    Json comps = Json::array();
    for (const auto& c : o.components()) {
        // The transform is among the components, but its values already stand in the object's own
        // entry.
        if (c.get() == &t) continue;
        const engine::TypeInfo* type = c->type();
        comps.push_back({{"type", type->name()}, {"fields", type->SaveFields(type->Self(c.get()), refs)}});
    }
    j["components"] = comps;
    Json children = Json::array();
    // Recurses depth first, so one call on a root covers its whole tree.
    for (engine::Transform* child : t.children()) children.push_back(Describe(child->gameObject()));
    j["children"] = children;
    return j;
}

// Equal, with numbers allowed to differ in the last float bits (rotations are renormalised).
::testing::AssertionResult SameJson(const Json& a, const Json& b, const std::string& at = "") {
    // Comes before the type check because JSON keeps integers and floats as different types: 1 and
    // 1.0 must pass as equal.
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        // The margin is relative for large numbers and fixed for small ones: 200000 may be off by
        // 20, anything up to 1 by 0.0001.
        if (std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(x))) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << at << ": " << x << " vs " << y;
    }
    if (a.type() != b.type()) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes " << a.size() << " vs " << b.size();
        for (std::size_t i = 0; i < a.size(); ++i) {
            // The path grows with each level, so a failure names its place, as in
            // "[0].children[1].euler[2]". The first difference ends the comparison.
            auto r = SameJson(a[i], b[i], at + "[" + std::to_string(i) + "]");
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_object()) {
        // With equal sizes, finding each key of a in b is enough to show that the key sets are the
        // same; no second pass over b is needed.
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return ::testing::AssertionFailure() << at << ": no " << it.key();
            auto r = SameJson(it.value(), b[it.key()], at + "." + it.key());
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
}

// Gives an empty string when the file cannot be opened, so a missing file shows up in the caller's
// checks on the text.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ---- writing and reading back -------------------------------------------------------------

TEST(SceneFile, AWrittenSceneReadsBackAsTheSameScene) {
    test::World world;
    // In these brace lists a list of name and value pairs becomes a JSON object, and a further
    // pair of braces round it makes an array holding it. A dropped pair changes the structure
    // without a compile error.
    const Json busTemplate = {{"objects", {{{"id", 1}, {"name", "Bus"}, {"components", {{{"type", "SceneThing"}}}}}}}};
    world.WriteTemplate("Traffic/Bus", busTemplate);
    GameObject* bus = engine::Resources::LoadTemplate("Traffic/Bus");
    ASSERT_NE(bus, nullptr);
    SceneManager::CreateScene("Workshop");
    GameObject& road = world.Object("Road", {1, 2, 3});
    road.setTag("Road");
    road.setLayer(4);
    road.transform().setLocalRotation(engine::Euler(0, 90, 0));
    road.transform().setLocalScale({1, 2, 1});
    GameObject& lamp = world.Object("Lamp", {0, 5, 0}, &road.transform());
    lamp.setLayer(7);
    GameObject& bulb = world.Object("Bulb", {0, 0.25f, 0}, &lamp.transform());
    GameObject& sign = world.Object("Sign", {-3, 0, 0}, &road.transform());
    sign.transform().setLocalRotation(engine::Euler(10, 20, 30));
    GameObject& sky = world.Object("Sky");
    sky.setTag("Sky");

    SceneThing& lampThing = lamp.AddComponent<SceneThing>();
    lampThing.count = -12;
    lampThing.speed = 0.1f;
    lampThing.distance = 1234567.891;
    lampThing.lit = true;
    // Quotes and a backslash, which have to be escaped in the file and come back unchanged.
    lampThing.label = "lampu \"jalan\" \\ 1";
    lampThing.mode = SceneMode::Park;
    lampThing.uv = {0.5f, -0.5f};
    lampThing.offset = {1e-3f, 2e5f, -7};
    lampThing.extra = {1, 2, 3, 4};
    lampThing.turn = engine::Euler(0, 45, 0);
    lampThing.colour = engine::Color::Bytes(255, 128, 0, 200);
    lampThing.target = &sign;
    lampThing.anchor = &bulb.transform();
    // Mixes the lamp's parent, a null, another root and a template, so the null must keep its
    // place and references must reach across the two roots.
    lampThing.stops = {&road, nullptr, &sky, bus};   // a template travels as its resource path
    lampThing.gears = {1, -2, 3};
    lampThing.link = {&bulb, 0.75f};
    // Long enough to be moved out of the main file, unlike the three samples given to the bulb
    // below.
    for (int i = 0; i < 5000; ++i) lampThing.samples.push_back(std::sin(static_cast<float>(i) * 0.01f));
    SceneThing& bulbThing = bulb.AddComponent<SceneThing>();
    bulbThing.partner = &lampThing;
    bulbThing.samples = {1, 2, 3};
    bulbThing.setEnabled(false);
    SceneThing& skyThing = sky.AddComponent<SceneThing>();
    skyThing.anchor = &road.transform();
    skyThing.partner = &bulbThing;
    skyThing.target = bus;
    // Switches off only the lamp itself. The bulb's own flag stays on, and Describe records each
    // object's own flag, so a loader that copied the parent's state down would be caught.
    lamp.SetActive(false);

    // Taken before the load, which replaces this scene; road and sky must not be read after it.
    const Json before = {Describe(road), Describe(sky)};
    const auto file = SceneManager::SceneFile("Saved");
    // Only the two roots are passed; their children are written along with them.
    ASSERT_TRUE(engine::SceneWriter::Write(file, {&road, &sky}));

    // The long list went to a side file; the short one stayed in the main file.
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("\"bulk\""), std::string::npos);
    // At four characters a number, comma included, 5000 samples would fill 20000 by themselves, so
    // staying below shows they are not in the text.
    EXPECT_LT(text.size(), 20000u);
    bool sideFile = false;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().extension() == ".bin") {
            sideFile = true;
            // 5000 floats of 4 bytes make 20000. The check applies to each .bin file in the
            // folder, so a side file for the bulb's three samples, 12 bytes long, would fail here.
            EXPECT_EQ(entry.file_size(), 5000u * sizeof(float));
        }
    }
    EXPECT_TRUE(sideFile);

    ASSERT_TRUE(SceneManager::LoadScene("Saved"));
    // LoadScene only accepts the request; the scene is there after a frame has run.
    world.RunFrames(1);
    ASSERT_TRUE(SceneManager::IsLoaded("Saved"));
    engine::Scene* saved = SceneManager::GetScene("Saved");
    ASSERT_NE(saved, nullptr);
    // Both roots must come back as roots, in the order they were passed to the writer, since the
    // next step compares them by index.
    ASSERT_EQ(saved->roots().size(), 2u);
    const Json after = {Describe(*saved->roots()[0]), Describe(*saved->roots()[1])};
    EXPECT_TRUE(SameJson(before, after));
    EXPECT_TRUE(test::ErrorLines().empty());

    // The loaded objects are new ones, wired to each other.
    engine::Transform* lampPlace = saved->roots()[0]->transform().Find("Lamp");
    ASSERT_NE(lampPlace, nullptr);
    GameObject* newLamp = &lampPlace->gameObject();
    SceneThing* loaded = newLamp->GetComponent<SceneThing>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->samples.size(), 5000u);
    // An exact comparison, where SameJson allows a margin: floats kept in a side file must come
    // back bit for bit. The product is formed in float, as in the loop that filled the list.
    EXPECT_EQ(loaded->samples[4999], std::sin(4999.0f * 0.01f));
    // Compares addresses, because the paths in Describe would read the same for an old bulb and a
    // new one.
    EXPECT_EQ(loaded->anchor, &newLamp->transform().Find("Bulb")->gameObject().transform());
    EXPECT_EQ(newLamp->scene(), saved);
    EXPECT_FALSE(newLamp->activeSelf());
    // Template references are the exception to new objects: they lead back to the pointer loaded
    // at the start of the test.
    EXPECT_EQ(loaded->stops.back(), bus);   // the same template object, one per path
    EXPECT_EQ(saved->roots()[1]->GetComponent<SceneThing>()->target, bus);
}

// ---- refusing bad files -------------------------------------------------------------------

enum class LoadKind { Replacing, Additive };

struct BadFile {
    // Used as part of the gtest test name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    std::string text;                   // the scene file
    std::vector<std::string> mentions;  // besides the file name, the error line names these
};

// gtest prints the case by name rather than as bytes.
void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }
// Without it gtest would print the enum as a bare number.
void PrintTo(LoadKind kind, std::ostream* out) { *out << (kind == LoadKind::Replacing ? "replacing" : "additive"); }

// The object at fault is called "Lamp" throughout the table, so the test can look for one name in
// the error line and make sure that no such object exists afterwards. The id matters only when a
// file holds several objects.
Json Lamp(Json fields, int id = 1) {
    return {{"id", id}, {"name", "Lamp"}, {"components", {{{"type", "SceneThing"}, {"fields", std::move(fields)}}}}};
}

// Wraps the objects in the top level of a scene file, with line breaks and an indent of one space.
std::string Doc(Json objects) { return Json{{"objects", std::move(objects)}}.dump(1); }

// A value of the field "count" inside `depth` lists: the text of a file no parser walk of
// ours may recurse through.
std::string NestedCount(int depth) {
    // A depth of 2 gives "count": [[]]. The text is put together by hand because building the same
    // value as Json would need the nesting that the loader is meant to refuse.
    return R"({"objects": [{"id": 1, "name": "Lamp", "components": [{"type": "SceneThing", "fields": {"count": )" +
           std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']') + "}}]}]}";
}

// Each entry holds one mistake. Some numbers are picked for what a careless conversion would make
// of them: layer 4294967301 is 2^32 + 5 and would pass as 5 in 32 bits, and id
// 18446744073709551615 would turn into -1 as a signed number. The last entry has two good objects
// before the bad one, so a loader that builds while it reads would leave them behind.
const BadFile kBadFiles[] = {
    {"BadJson", R"({"objects": [ {"id": 1, "name": "Lamp", )", {"JSON"}},
    {"NotAListOfObjects", R"({"objects": 3})", {"objects"}},
    {"ComponentTypeThatCannotBeMadeFromAFile",
     Doc({{{"id", 1},
           {"name", "Lamp"},
           {"components", {{{"type", "SceneMadeInCode"}}, {{"type", "SceneThing"}, {"fields", {{"count", 2}}}}}}}}),
     {"\"Lamp\"", "SceneMadeInCode"}},
    {"UnknownComponentType",
     Doc({{{"id", 1}, {"name", "Lamp"}, {"components", {{{"type", "NoSuchComponent"}}}}}}),
     {"\"Lamp\"", "NoSuchComponent"}},
    {"UnknownField", Doc({Lamp({{"brightness", 3}})}), {"\"Lamp\"", "brightness"}},
    {"WrongKind", Doc({Lamp({{"count", "three"}})}), {"\"Lamp\"", "count"}},
    {"WrongKindInAList", Doc({Lamp({{"stops", {nullptr, 5}}})}), {"\"Lamp\"", "stops"}},
    {"WrongKindInANestedStruct", Doc({Lamp({{"link", {{"weight", "heavy"}}}})}), {"\"Lamp\"", "link", "weight"}},
    {"WrongKindOnTheObject",
     Doc({{{"id", 1}, {"name", "Lamp"}, {"position", {1, 2}}}}),
     {"\"Lamp\"", "position"}},
    {"ReferenceToAMissingId", Doc({Lamp({{"target", {{"ref", 99}}}})}), {"\"Lamp\"", "target", "99"}},
    {"ParentOfAMissingId", Doc({{{"id", 1}, {"name", "Lamp"}, {"parent", 42}}}), {"\"Lamp\"", "parent", "42"}},
    {"ParentIsItself",
     Doc({{{"id", 1}, {"name", "Road"}}, {{"id", 2}, {"name", "Lamp"}, {"parent", 2}}}),
     {"\"Lamp\"", "parent"}},
    {"ParentsFormALoop",
     Doc({{{"id", 1}, {"name", "Road"}},
          {{"id", 2}, {"name", "Lamp"}, {"parent", 3}},
          {{"id", 3}, {"name", "Lamp"}, {"parent", 2}}}),
     {"\"Lamp\"", "parent"}},
    {"SideFileOutsideTheFolder", Doc({Lamp({{"samples", {{"bulk", "../secret.bin"}}}})}), {"\"Lamp\"", "samples"}},
    {"SideFileWithAnAbsolutePath", Doc({Lamp({{"samples", {{"bulk", "/etc/hostname"}}}})}), {"\"Lamp\"", "samples"}},
    {"SideFileMissing", Doc({Lamp({{"samples", {{"bulk", "nowhere.bin"}}}})}), {"\"Lamp\"", "samples"}},
    // Objects and components share the ids; only an object can be a parent.
    {"ParentIsAComponent",
     R"({"objects": [{"id": 1, "name": "Road", "components": [{"type": "SceneThing", "id": 2}]},
                     {"id": 3, "name": "Lamp", "parent": 2}]})",
     {"\"Lamp\"", "parent", "2", "component"}},
    {"NumberOutOfDoubleRange",
     R"({"objects": [{"id": 1, "name": "Lamp", "components": [{"type": "SceneThing", "fields": {"speed": 1e400}}]}]})",
     {"1e400"}},
    {"NestedDeeperThanTheLimit", NestedCount(100000), {"nest"}},
    {"LayerPastThirtyTwoBits", Doc({{{"id", 1}, {"name", "Lamp"}, {"layer", 4294967301LL}}}), {"\"Lamp\"", "layer"}},
    {"IdPastSixtyFourSignedBits", R"({"objects": [{"id": 18446744073709551615, "name": "Lamp"}]})", {"id"}},
    {"UnknownFieldWithAHugeName", Doc({Lamp({{std::string(1 << 20, 'x'), 3}})}), {"\"Lamp\"", "unknown field"}},
    {"OnlyTheLastObjectIsBad",
     Doc({{{"id", 1}, {"name", "Road"}, {"components", {{{"type", "SceneThing"}, {"fields", {{"count", 1}}}}}}},
          {{"id", 2}, {"name", "Sign"}, {"parent", 1}},
          Lamp({{"count", 1.5}}, 3)}),
     {"\"Lamp\"", "count"}},
};

// Pairs every bad file with both ways of loading, since each has its own path to the refusal.
class SceneFileRefusal : public ::testing::TestWithParam<std::tuple<BadFile, LoadKind>> {};

TEST_P(SceneFileRefusal, LogsOneLineAndLoadsNothing) {
    const BadFile& bad = std::get<0>(GetParam());
    const LoadKind kind = std::get<1>(GetParam());
    test::World world;
    engine::Log::SetEcho(false);
    SceneManager::CreateScene("Current");
    GameObject& resident = world.Object("Resident");
    resident.AddComponent<SceneThing>();
    // Lies one folder above the scene, so "../secret.bin" names a file that exists and holds four
    // whole floats. The refusal must therefore come from the path and not from a missing file or
    // an odd size.
    world.WriteText("secret.bin", std::string(16, 'x'));
    world.WriteText("scenes/Bad.scene.json", bad.text);
    // Counted with the resident in place and before the load, so a single object left over from
    // the bad file changes the number.
    const std::size_t objectsBefore = engine::AllObjects().size();

    if (kind == LoadKind::Replacing) {
        // True even for a bad file: the call accepts the request, and the refusal comes while the
        // frames run.
        ASSERT_TRUE(SceneManager::LoadScene("Bad"));
        world.RunFrames(2);
    } else {
        auto op = SceneManager::LoadSceneAsync("Bad");
        ASSERT_NE(op, nullptr);
        // A refused load must still report that it is done, or a caller waiting on the operation
        // would wait for good.
        EXPECT_TRUE(world.RunUntil([&] { return op->isDone(); }, 5.0));
        world.RunFrames(1);
    }
    engine::Log::SetEcho(true);

    const auto errors = test::ErrorLines();
    // Exactly one line, so a mistake may not set off follow-up errors. The message checks for an
    // empty list first, as errors[0] would not exist then.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0] + " ... " + errors.back());
    EXPECT_NE(errors[0].find("Bad.scene.json"), std::string::npos) << errors[0];
    for (const std::string& word : bad.mentions) {
        EXPECT_NE(errors[0].find(word), std::string::npos) << word << " in: " << errors[0];
    }
    // One case has a field name of 1 << 20 characters, which would fill the log if it were quoted
    // in full.
    EXPECT_LT(errors[0].size(), 1000u) << "outside text is quoted cut short";

    EXPECT_FALSE(SceneManager::IsLoaded("Bad"));
    EXPECT_EQ(SceneManager::GetScene("Bad"), nullptr);
    // Together with the checks around it this shows that the refusal came before anything changed:
    // no new objects, the resident alive, and the current scene still loaded and active, even for
    // a load that was to replace it.
    EXPECT_EQ(engine::AllObjects().size(), objectsBefore);
    EXPECT_TRUE(engine::Object::IsAlive(&resident));
    EXPECT_TRUE(SceneManager::IsLoaded("Current"));
    EXPECT_EQ(&SceneManager::ActiveScene(), SceneManager::GetScene("Current"));
    EXPECT_EQ(engine::FindByName("Lamp"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scene, SceneFileRefusal,
                         ::testing::Combine(::testing::ValuesIn(kBadFiles),
                                            ::testing::Values(LoadKind::Replacing, LoadKind::Additive)),
                         [](const ::testing::TestParamInfo<std::tuple<BadFile, LoadKind>>& p) {
                             // Gives names such as "BadJson_Replacing"; the suffix keeps the two
                             // runs of one file apart, as gtest needs unique names.
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) == LoadKind::Replacing ? "_Replacing" : "_Additive");
                         });

}  // namespace
