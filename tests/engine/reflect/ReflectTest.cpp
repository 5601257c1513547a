// Field and operation tables: scene files, template copies, HUD buttons bound by operation
// name and waypoint messages all go through them, so every kind of field must survive a
// save and load, and a value of the wrong kind must be refused with a reason.
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using engine::Color;
using engine::FieldKind;
using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using Json = nlohmann::json;

namespace {

// Fills one component with values of many kinds, saves it to json through its type's field table,
// loads the result into a second component and compares the two. The same tables are then given
// malformed values, asked to copy fields with references swapped, and used to call methods by name
// with json arguments. RefTable supplies the functions that turn object pointers into numbers and
// back, so the fixture's objects, the table and the saved json all depend on the same indices. The
// closing tests look at the registry itself: inheritance between tables, and nested structs whose
// table is needed before or without a registration line of their own.
enum class ReflectGear : std::uint8_t { Park = 0, Drive = 3, Reverse = 7 };

// Holds a plain value, a reference and a list, so that loading or copying it must handle all three
// inside a struct. It has no ENGINE_REGISTER_TYPE line; its table is reached through ReflectOuter.
struct ReflectInner {
    int id = 0;
    GameObject* who = nullptr;
    std::vector<float> weights;
    static void Reflect(engine::Reflector<ReflectInner>& r) {
        r.field("id", &ReflectInner::id);
        r.field("who", &ReflectInner::who);
        r.field("weights", &ReflectInner::weights);
    }
};

// Nests ReflectInner both directly and in a list. As ReflectAll holds this struct in the same two
// ways, a reference can sit several levels below the component, as in outers[0].more[0].who.
struct ReflectOuter {
    std::string name;
    ReflectInner inner;
    std::vector<ReflectInner> more;
    static void Reflect(engine::Reflector<ReflectOuter>& r) {
        r.field("name", &ReflectOuter::name);
        r.field("inner", &ReflectOuter::inner);
        r.field("more", &ReflectOuter::more);
    }
};

// To add a kind, declare the member, name it in Reflect and give it a non-default value in
// ReflectFields::SetUp. The round trip walks the table and picks up a new field by itself, but
// with a default value it would pass even if load did nothing.
class ReflectAll : public engine::Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    double distance = 0;
    std::string label;
    ReflectGear gear = ReflectGear::Park;
    Vec2 uv{0};
    Vec3 offset{0};
    Vec4 extra{0};
    Quat turn{1, 0, 0, 0};
    Color colour;
    GameObject* object = nullptr;
    Transform* place = nullptr;
    ReflectAll* other = nullptr;
    // std::vector<bool> packs its items into bits and gives out proxies instead of bool
    // references, so list code that takes the address of an item works for the other vectors but
    // not for this one.
    std::vector<bool> flags;
    std::vector<int> counts;
    std::vector<float> speeds;
    std::vector<double> distances;
    std::vector<std::string> labels;
    std::vector<ReflectGear> gears;
    std::vector<Vec2> uvs;
    std::vector<Vec3> offsets;
    std::vector<Vec4> extras;
    std::vector<Quat> turns;
    std::vector<Color> colours;
    std::vector<GameObject*> objects;
    std::vector<Transform*> places;
    std::vector<ReflectAll*> others;
    // The fixed-size arrays report the same List kind as vectors, but their length is part of the
    // type: loading two numbers into countTriple must be refused, not padded.
    std::array<bool, 2> flagPair{};
    std::array<int, 3> countTriple{};
    std::array<std::string, 2> labelPair;
    std::array<Vec3, 2> offsetPair{};
    std::array<Transform*, 2> placePair{};
    ReflectOuter outer;
    std::vector<ReflectOuter> outers;

    // Neither of these is named in Reflect, so they are not saved or copied. They record what the
    // operations did.
    int resets = 0;
    std::string said;

    static void Reflect(engine::Reflector<ReflectAll>& r) {
        r.field("flag", &ReflectAll::flag);
        r.field("count", &ReflectAll::count);
        r.field("speed", &ReflectAll::speed);
        r.field("distance", &ReflectAll::distance);
        r.field("label", &ReflectAll::label);
        r.field("gear", &ReflectAll::gear);
        r.field("uv", &ReflectAll::uv);
        r.field("offset", &ReflectAll::offset);
        r.field("extra", &ReflectAll::extra);
        r.field("turn", &ReflectAll::turn);
        r.field("colour", &ReflectAll::colour);
        r.field("object", &ReflectAll::object);
        r.field("place", &ReflectAll::place);
        r.field("other", &ReflectAll::other);
        r.field("flags", &ReflectAll::flags);
        r.field("counts", &ReflectAll::counts);
        r.field("speeds", &ReflectAll::speeds);
        r.field("distances", &ReflectAll::distances);
        r.field("labels", &ReflectAll::labels);
        r.field("gears", &ReflectAll::gears);
        r.field("uvs", &ReflectAll::uvs);
        r.field("offsets", &ReflectAll::offsets);
        r.field("extras", &ReflectAll::extras);
        r.field("turns", &ReflectAll::turns);
        r.field("colours", &ReflectAll::colours);
        r.field("objects", &ReflectAll::objects);
        r.field("places", &ReflectAll::places);
        r.field("others", &ReflectAll::others);
        r.field("flagPair", &ReflectAll::flagPair);
        r.field("countTriple", &ReflectAll::countTriple);
        r.field("labelPair", &ReflectAll::labelPair);
        r.field("offsetPair", &ReflectAll::offsetPair);
        r.field("placePair", &ReflectAll::placePair);
        r.field("outer", &ReflectAll::outer);
        r.field("outers", &ReflectAll::outers);
        r.operation("Reset", &ReflectAll::Reset);
        r.operation("SetCount", &ReflectAll::SetCount);
        r.operation("SetSpeed", &ReflectAll::SetSpeed);
        r.operation("SetLabel", &ReflectAll::SetLabel);
        r.operation("Say", &ReflectAll::Say);
        r.operation("SetFlag", &ReflectAll::SetFlag);
        // A second name for the same method. SendMessage("Ping") therefore shows up in resets
        // here, while ReflectPinged answers the same name with its own counter.
        r.operation("Ping", &ReflectAll::Reset);
    }

    void Reset() { ++resets; }
    void SetCount(int v) { count = v; }
    void SetSpeed(float v) { speed = v; }
    // Takes its string by value while Say takes a const reference, so both parameter forms have to
    // accept a converted string argument.
    void SetLabel(std::string v) { label = std::move(v); }
    void Say(const std::string& v) { said = v; }
    void SetFlag(bool v) { flag = v; }

protected:
    // Counts the hook, so a test can tell that loading "enabled" really switches the behaviour
    // instead of just writing a flag.
    void OnDisable() override { ++disables; }

public:
    int disables = 0;
};
ENGINE_REGISTER_TYPE(ReflectAll)

class ReflectPinged : public engine::Component {
public:
    // The class derives from Component, not Behaviour, and names no fields, so its table must have
    // no "enabled" entry.
    int pings = 0;
    static void Reflect(engine::Reflector<ReflectPinged>& r) { r.operation("Ping", &ReflectPinged::Ping); }
    void Ping() { ++pings; }
};
ENGINE_REGISTER_TYPE(ReflectPinged)

class ReflectUnregistered : public engine::Component {};

class ReflectBase : public engine::Behaviour {
public:
    int health = 100;
    int heals = 0;
    static void Reflect(engine::Reflector<ReflectBase>& r) {
        r.field("health", &ReflectBase::health);
        r.operation("Heal", &ReflectBase::Heal);
    }
    void Heal() { ++heals; }
};
ENGINE_REGISTER_TYPE(ReflectBase)

class ReflectDerived : public ReflectBase {
public:
    int armor = 0;
    static void Reflect(engine::Reflector<ReflectDerived>& r) {
        // Brings in health and Heal, and with them the "enabled" field that ReflectBase has as a
        // Behaviour. That field must still appear once in the derived table.
        r.base<ReflectBase>();
        r.field("armor", &ReflectDerived::armor);
    }
};
ENGINE_REGISTER_TYPE(ReflectDerived)

// References travel as {"ref": n}, n an index into a table of objects.
struct RefTable {
    // The position in this vector is the number written to json, so the order must stay the same
    // between saving and loading. The functions made below capture this, so the table must outlive
    // them.
    std::vector<engine::Object*> objects;
    engine::RefWriter writer() {
        return [this](const engine::Object* o) -> Json {
            for (std::size_t i = 0; i < objects.size(); ++i) {
                if (objects[i] == o) return Json{{"ref", i}};
            }
            // A null pointer gets no special treatment and would land here too. Null references in
            // the saved data, such as the middle item of objects, must therefore be written
            // without calling this function.
            ADD_FAILURE() << "a reference outside the table";
            return nullptr;
        };
    }
    // In a dry run the target is checked but, as in scene files, not handed out.
    engine::RefReader dryReader() {
        engine::RefReader r = reader();
        // Copied out first because r.read is replaced on the next line; the wrapper keeps its own
        // copy and does not refer to the local r after it is gone.
        auto read = r.read;
        r.read = [read](const Json& v, engine::Object*& out, std::string& error) {
            const bool ok = read(v, out, error);
            // The index is still checked, so {"ref": 99} fails, but the caller gets no object to
            // examine. That is why a target of the wrong type goes unnoticed in a dry run.
            out = nullptr;
            return ok;
        };
        r.dryRun = true;
        return r;
    }
    engine::RefReader reader() {
        engine::RefReader r;
        r.read = [this](const Json& v, engine::Object*& out, std::string& error) {
            // The order matters: operator[] on a const json object needs the key to be present,
            // and get throws on a value that is not a number. With the fixture's seven objects, 6
            // is the last index accepted.
            const bool known = v.is_object() && v.contains("ref") && v["ref"].is_number_integer() &&
                               v["ref"].get<long long>() >= 0 &&
                               v["ref"].get<std::size_t>() < objects.size();
            if (!known) {
                // The offending value is quoted in the message: an index of 99 gives no such
                // reference {"ref":99}, which the refusal test searches for.
                error = "no such reference " + v.dump();
                return false;
            }
            out = objects[v["ref"].get<std::size_t>()];
            return true;
        };
        return r;
    }
};

// The pointer is dereferenced unchecked, so this relies on the ENGINE_REGISTER_TYPE line for
// ReflectAll having run.
const engine::TypeInfo& AllType() { return *engine::TypeRegistry::Of<ReflectAll>(); }

// Looks the field up by name and loads one json value into it. An unknown name returns false with
// a reason, so a typing mistake in a test shows up as a message and not as a null dereference.
bool LoadField(ReflectAll& target, const std::string& name, const Json& value, const engine::RefReader& refs,
               std::string& error) {
    const engine::FieldInfo* f = AllType().field(name);
    if (!f) {
        error = "no field " + name;
        return false;
    }
    // Self turns the component's address into the one the table's loaders work on; pass its
    // result, not the raw pointer.
    return f->load(AllType().Self(&target), value, refs, error);
}

class ReflectFields : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the world, then its objects, then the
    // components on them, then refs, which takes their addresses. Moving a line up would use a
    // reference before it is bound.
    test::World world;
    GameObject& a = world.Object("A");
    GameObject& b = world.Object("B");
    GameObject& plain = world.Object("Plain");
    ReflectAll& source = a.AddComponent<ReflectAll>();
    ReflectAll& onB = b.AddComponent<ReflectAll>();
    // The tests write these indices by hand: 0 is A, 1 is B, 2 and 3 are their transforms, 4 is
    // source, 5 is onB and 6 is Plain. Add new entries at the end.
    RefTable refs{{&a, &b, &a.transform(), &b.transform(), &source, &onB, &plain}};

    void SetUp() override {
        ReflectAll& s = source;
        s.flag = true;
        s.count = -42;
        // Neither 0.1f nor the 1/3 below is exact in a few decimal digits, and the round trip
        // compares both with EXPECT_EQ, so a codec that rounded them would fail.
        s.speed = 0.1f;
        s.distance = 1.0 / 3.0;
        s.label = "Jl. Sudirman \"5\"";
        // Its value is 7 although it is the third enumerator, so saving a position in place of the
        // value would be noticed.
        s.gear = ReflectGear::Reverse;
        s.uv = {0.25f, -1};
        s.offset = {1, 2, 3};
        s.extra = {4, 5, 6, 7};
        s.turn = engine::Euler(10, 20, 30);
        s.colour = {0.1f, 0.2f, 0.3f, 0.4f};
        s.object = &b;
        s.place = &b.transform();
        s.other = &onB;
        s.flags = {true, false, true};
        s.counts = {3, -1};
        s.speeds = {0.5f};
        s.distances = {1e10, -2.5};
        s.labels = {"a", "", "c"};
        s.gears = {ReflectGear::Drive, ReflectGear::Park};
        s.uvs = {{1, 2}};
        s.offsets = {{1, 0, 0}, {0, 1, 0}};
        s.extras = {{1, 2, 3, 4}};
        s.turns = {engine::Euler(0, 90, 0)};
        s.colours = {Color::White(), Color::Clear()};
        // The null in the middle must keep its place; dropping it would shift Plain from index 2
        // to 1.
        s.objects = {&a, nullptr, &plain};
        s.places = {&a.transform()};
        s.others = {&source, &onB};
        s.flagPair = {false, true};
        s.countTriple = {7, 8, 9};
        s.labelPair = {"x", "y"};
        s.offsetPair = {Vec3(1), Vec3(2)};
        s.placePair = {&b.transform(), nullptr};
        s.outer.name = "outer";
        s.outer.inner = {5, &plain, {0.5f, 1.5f}};
        s.outer.more = {{6, &a, {}}, {7, nullptr, {2}}};
        // Must follow the lines that fill outer, since it stores a copy of it as it is now.
        s.outers = {s.outer};
        // Behaviours start enabled, so the copy in the round trip must be switched off by the
        // loaded value.
        s.setEnabled(false);
    }
};

TEST_F(ReflectFields, EveryKindRoundTripsThroughSaveAndLoad) {
    const Json saved = AllType().SaveFields(&source, refs.writer());
    // Starts with default values. Plain has no ReflectAll until a test adds one, and the refusal
    // test relies on that for its "another type" case.
    ReflectAll& copy = plain.AddComponent<ReflectAll>();
    for (const engine::FieldInfo& f : AllType().fields()) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(saved.contains(f.name));
        std::string error;
        EXPECT_TRUE(f.load(AllType().Self(&copy), saved[f.name], refs.reader(), error)) << error;
    }
    // Saving the copy again compares every field in the table at once. A fault that save and load
    // share would cancel out here, so the checks below read the members directly.
    EXPECT_EQ(AllType().SaveFields(&copy, refs.writer()), saved);

    EXPECT_FALSE(copy.enabled());
    EXPECT_EQ(copy.count, -42);
    EXPECT_EQ(copy.speed, 0.1f);
    EXPECT_EQ(copy.distance, 1.0 / 3.0);
    EXPECT_EQ(copy.label, source.label);
    EXPECT_EQ(copy.gear, ReflectGear::Reverse);
    EXPECT_EQ(copy.colour, source.colour);
    EXPECT_LT(engine::Angle(copy.turn, source.turn), 0.01f);
    EXPECT_EQ(copy.object, &b);
    EXPECT_EQ(copy.place, &b.transform());
    EXPECT_EQ(copy.other, &onB);
    EXPECT_EQ(copy.flags, source.flags);
    EXPECT_EQ(copy.objects, source.objects);
    EXPECT_EQ(copy.others, source.others);
    EXPECT_EQ(copy.placePair, source.placePair);
    EXPECT_EQ(copy.outer.inner.who, &plain);
    EXPECT_EQ(copy.outer.more[0].who, &a);
    EXPECT_EQ(copy.outers.size(), 1u);
    EXPECT_EQ(copy.outers[0].inner.weights, (std::vector<float>{0.5f, 1.5f}));
}

TEST_F(ReflectFields, ValuesTravelInTheirDocumentedShapes) {
    const Json saved = AllType().SaveFields(&source, refs.writer());
    EXPECT_EQ(saved["enabled"], false);
    // Enums are stored as their number, so renaming an enumerator keeps old data readable but
    // renumbering one does not.
    EXPECT_EQ(saved["gear"], 7);
    EXPECT_EQ(saved["offset"], Json({1.0, 2.0, 3.0}));
    EXPECT_EQ(saved["colour"].size(), 4u);
    // In nlohmann json a braced list becomes an object when every item is a pair that starts with
    // a string, otherwise an array. This is {"ref": 1}, B's index, while the offset above is a
    // plain array.
    EXPECT_EQ(saved["object"], Json({{"ref", 1}}));
    EXPECT_EQ(saved["objects"][1], nullptr);
    const Quat q = source.turn;
    // Json order is x, y, z, w, but the Quat constructor takes w first: the identity is written
    // Quat(1, 0, 0, 0) in code and [0, 0, 0, 1] in a file.
    EXPECT_EQ(saved["turn"], Json({q.x, q.y, q.z, q.w}));

    // Rotations may also be written as Euler angles, colours without alpha; a reference to a
    // transform may name its object, one to a component the object that holds it.
    ReflectAll& target = plain.AddComponent<ReflectAll>();
    std::string error;
    ASSERT_TRUE(LoadField(target, "turn", {{"euler", {0, 90, 0}}}, refs.reader(), error)) << error;
    EXPECT_LT(engine::Angle(target.turn, engine::Euler(0, 90, 0)), 0.01f);
    ASSERT_TRUE(LoadField(target, "colour", {0.5, 0.5, 0.5}, refs.reader(), error)) << error;
    EXPECT_EQ(target.colour, Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Index 0 is the object A, not its transform at index 2; the loader finds the transform on the
    // object.
    ASSERT_TRUE(LoadField(target, "place", {{"ref", 0}}, refs.reader(), error)) << error;
    EXPECT_EQ(target.place, &a.transform());
    // Index 1 is the object B, and the loader picks the ReflectAll on it, which is onB.
    ASSERT_TRUE(LoadField(target, "other", {{"ref", 1}}, refs.reader(), error)) << error;
    EXPECT_EQ(target.other, &onB);
    // The reverse direction: index 4 is the component source, and an object field takes the object
    // that owns it.
    ASSERT_TRUE(LoadField(target, "object", {{"ref", 4}}, refs.reader(), error)) << error;
    EXPECT_EQ(target.object, &a);
    ASSERT_TRUE(LoadField(target, "object", nullptr, refs.reader(), error)) << error;
    EXPECT_EQ(target.object, nullptr);
}

TEST_F(ReflectFields, FieldsReportTheirKinds) {
    // Each entry is the field's kind, then its element kind. The second is compared for lists
    // alone, so the Int given for the others is a filler and says nothing about them.
    const std::map<std::string, std::pair<FieldKind, FieldKind>> expected = {
        {"enabled", {FieldKind::Bool, FieldKind::Int}},     {"flag", {FieldKind::Bool, FieldKind::Int}},
        {"count", {FieldKind::Int, FieldKind::Int}},        {"speed", {FieldKind::Float, FieldKind::Int}},
        {"distance", {FieldKind::Double, FieldKind::Int}},  {"label", {FieldKind::String, FieldKind::Int}},
        {"gear", {FieldKind::Enum, FieldKind::Int}},        {"uv", {FieldKind::Vec2, FieldKind::Int}},
        {"turn", {FieldKind::Quat, FieldKind::Int}},        {"colour", {FieldKind::Color, FieldKind::Int}},
        {"place", {FieldKind::Reference, FieldKind::Int}},  {"outer", {FieldKind::Struct, FieldKind::Int}},
        {"flags", {FieldKind::List, FieldKind::Bool}},      {"speeds", {FieldKind::List, FieldKind::Float}},
        {"objects", {FieldKind::List, FieldKind::Reference}}, {"outers", {FieldKind::List, FieldKind::Struct}},
        {"placePair", {FieldKind::List, FieldKind::Reference}}, {"offsetPair", {FieldKind::List, FieldKind::Vec3}},
    };
    for (const auto& [name, kinds] : expected) {
        SCOPED_TRACE(name);
        const engine::FieldInfo* f = AllType().field(name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind, kinds.first);
        if (f->kind == FieldKind::List) {
            EXPECT_EQ(f->elementKind, kinds.second);
        }
    }
}

TEST_F(ReflectFields, ValuesOfTheWrongKindAreRefusedAndLeaveTheFieldAsItWas) {
    struct Case {
        const char* field;
        Json value;
        const char* reason;       // a word the error must contain
        bool shapeError = true;   // false: only the target's type is wrong, which a dry run cannot see
    };
    // The values cover wrong json types, wrong lengths, and numbers the member cannot hold:
    // 3000000000 is above the int limit of 2147483647, 300 does not fit the enum's 8 bits, and
    // 1e300 overflows a float. Errors inside a list must name the item, counted from 0.
    const Case cases[] = {
        {"flag", 1, "true or false"},
        {"enabled", "yes", "true or false"},
        {"count", 1.5, "whole number"},
        {"count", "3", "whole number"},
        {"count", true, "whole number"},
        {"count", 3000000000LL, "range"},
        {"count", -3000000000LL, "range"},
        {"speed", "fast", "number"},
        {"speed", 1e300, "finite"},
        {"distance", nullptr, "number"},
        {"label", 5, "string"},
        {"gear", "Drive", "enum"},
        {"gear", 300, "range"},
        {"uv", {1}, "2 numbers"},
        {"offset", {1, "a", 3}, "3 numbers"},
        {"offset", {{"x", 1}}, "3 numbers"},
        {"extra", {1, 2, 3}, "4 numbers"},
        {"turn", {0, 0, 0, 0}, "zero"},
        {"turn", {{"euler", {1, 2}}}, "3 numbers"},
        {"colour", {1}, "[r, g, b"},
        {"object", 5, "ref"},
        {"object", {{"ref", 99}}, "no such reference"},
        {"other", {{"ref", 6}}, "another type", false},   // Plain has no ReflectAll
        {"flags", {true, 1}, "item 1"},
        {"counts", 3, "list"},
        {"counts", {1, "x"}, "item 1"},
        {"offsets", {{1, 2, 3}, {1, 2}}, "item 1"},
        {"objects", {{{"ref", 0}}, 7}, "item 1"},
        {"countTriple", {1, 2}, "3 values"},
        {"labelPair", {"a", 2}, "item 1"},
        {"outer", 3, "object"},
        {"outer", {{"nope", 1}}, "nope"},
        {"outer", {{"name", "fine"}, {"inner", {{"id", "x"}}}}, "id"},
        {"outers", {{{"name", "ok"}}, {{"name", 4}}}, "item 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.value.dump());
        const engine::FieldInfo* f = AllType().field(c.field);
        ASSERT_NE(f, nullptr);
        // Taken from source, whose fields hold non-default values, so a failed load that cleared
        // the field would be noticed as well as one that wrote to it.
        const Json before = f->save(&source, refs.writer());
        std::string error;
        EXPECT_FALSE(f->load(AllType().Self(&source), c.value, refs.reader(), error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refusal must be all or nothing. For {"name": "fine", "inner": {"id": "x"}} the name is
        // valid and comes before the bad id, yet outer.name must still be "outer" afterwards. The
        // same goes for a list whose first item is good.
        EXPECT_EQ(f->save(&source, refs.writer()), before);
        // A dry run (no object, as scene files are checked before building) refuses it too.
        std::string dryError;
        if (c.shapeError) {
            // The null object means that load must run its checks without writing to or reading
            // from the target.
            EXPECT_FALSE(f->load(nullptr, c.value, refs.dryReader(), dryError));
        }
    }
}

TEST_F(ReflectFields, EnabledIsAFieldOfEveryBehaviourOnly) {
    struct Case {
        const engine::TypeInfo* type;
        bool behaviour;
    };
    const Case cases[] = {{engine::TypeRegistry::Of<ReflectAll>(), true},
                          {engine::TypeRegistry::Of<ReflectBase>(), true},
                          {engine::TypeRegistry::Of<ReflectDerived>(), true},
                          {engine::TypeRegistry::Of<ReflectPinged>(), false}};
    for (const Case& c : cases) {
        ASSERT_NE(c.type, nullptr);
        SCOPED_TRACE(c.type->name());
        EXPECT_EQ(c.type->field("enabled") != nullptr, c.behaviour);
        if (c.behaviour) {
            // It comes first even in ReflectDerived, which takes it through its base and adds its
            // own field afterwards.
            EXPECT_EQ(c.type->fields().front().name, "enabled");
        }
    }
    // Loading it switches the behaviour, with its hooks.
    ReflectAll& target = plain.AddComponent<ReflectAll>();
    std::string error;
    ASSERT_TRUE(LoadField(target, "enabled", false, refs.reader(), error)) << error;
    EXPECT_FALSE(target.enabled());
    EXPECT_FALSE(target.isActiveAndEnabled());
    // Exactly one call: loading false into an enabled behaviour must run OnDisable, and run it
    // once.
    EXPECT_EQ(target.disables, 1);
    ASSERT_TRUE(LoadField(target, "enabled", true, refs.reader(), error)) << error;
    EXPECT_TRUE(target.isActiveAndEnabled());
}

TEST_F(ReflectFields, CopyFieldsMapsReferences) {
    ReflectAll& copy = plain.AddComponent<ReflectAll>();
    // Point everything that named B at Plain instead, as a template copy does for its own objects.
    engine::RefMap map = [this](engine::Object* o) -> engine::Object* {
        if (o == &b) return &plain;
        if (o == &b.transform()) return &plain.transform();
        if (o == &onB) return &source;
        // Anything not listed stays as it is, so a reference to an object outside the copied group
        // still points at that object. A null also comes back as null.
        return o;
    };
    AllType().CopyFields(AllType().Self(&copy), AllType().Self(&source), map);
    EXPECT_EQ(copy.object, &plain);
    EXPECT_EQ(copy.place, &plain.transform());
    EXPECT_EQ(copy.other, &source);
    // The source list is {source, onB}. The first is unmapped and stays, the second maps to
    // source, so the copy names source twice; equal entries are not merged.
    EXPECT_EQ(copy.others, (std::vector<ReflectAll*>{&source, &source}));
    EXPECT_EQ(copy.placePair[0], &plain.transform());
    EXPECT_EQ(copy.outer.inner.who, &plain);
    EXPECT_EQ(copy.count, -42);
    EXPECT_EQ(copy.labels, source.labels);
    EXPECT_FALSE(copy.enabled());
    EXPECT_EQ(source.object, &b);   // the original is untouched
}

// Used by this holder alone and never loaded or saved before the check below.
struct ReflectOnlyNested {
    int lane = 0;
    static void Reflect(engine::Reflector<ReflectOnlyNested>& r) { r.field("lane", &ReflectOnlyNested::lane); }
};
struct ReflectOnlyNestedInList {
    float gap = 0;
    static void Reflect(engine::Reflector<ReflectOnlyNestedInList>& r) { r.field("gap", &ReflectOnlyNestedInList::gap); }
};
class ReflectNestHolder : public engine::Component {
public:
    ReflectOnlyNested nested;
    // The struct sits below two containers, so registration has to look through the vector and
    // then the array to find it.
    std::vector<std::array<ReflectOnlyNestedInList, 2>> lists;
    static void Reflect(engine::Reflector<ReflectNestHolder>& r) {
        r.field("nested", &ReflectNestHolder::nested);
        r.field("lists", &ReflectNestHolder::lists);
    }
};
ENGINE_REGISTER_TYPE(ReflectNestHolder)

// Scene files are checked on the loading thread; the tables they need must all exist from
// start-up, so that check never adds to the registry while the main thread reads it.
TEST(ReflectTypes, NestedStructTablesExistAsSoonAsTheirHolderIsRegistered) {
    // Neither struct has a registration line of its own; registering ReflectNestHolder must be
    // enough to create both tables.
    EXPECT_NE(engine::TypeRegistry::Of<ReflectOnlyNested>(), nullptr);
    EXPECT_NE(engine::TypeRegistry::Of<ReflectOnlyNestedInList>(), nullptr);
}

// ---- operations ---------------------------------------------------------------------------

TEST(ReflectOperations, CalledByNameWithAConvertedArgument) {
    test::World world;
    ReflectAll& target = world.Add<ReflectAll>("Target");
    struct Case {
        const char* operation;
        Json argument;
        bool accepted;
        // Left null for refused arguments. Calling an empty std::function throws, so the loop must
        // skip those cases before it gets to the check.
        std::function<bool(const ReflectAll&)> check;
    };
    // Operations are looser than fields: the text "12" is accepted for an int here, while loading
    // "3" into count is refused. Text must be a number from end to end, so "12abc" fails, and
    // "1e39" fails because a float ends near 3.4e38.
    const Case cases[] = {
        {"Reset", nullptr, true, [](const ReflectAll& t) { return t.resets == 1; }},
        {"Reset", 5, false, nullptr},
        {"SetCount", 7, true, [](const ReflectAll& t) { return t.count == 7; }},
        {"SetCount", "12", true, [](const ReflectAll& t) { return t.count == 12; }},
        {"SetCount", 1.5, false, nullptr},
        {"SetCount", "12abc", false, nullptr},
        {"SetCount", nullptr, false, nullptr},
        // Out of an int's range: refused, not wrapped (2^32 + 5 would call SetCount(5)).
        {"SetCount", 4294967301LL, false, nullptr},
        {"SetCount", -2147483649LL, false, nullptr},
        {"SetCount", 18446744073709551615ULL, false, nullptr},
        {"SetCount", -2147483648LL, true, [](const ReflectAll& t) { return t.count == -2147483647 - 1; }},
        {"SetSpeed", 2.5, true, [](const ReflectAll& t) { return t.speed == 2.5f; }},
        {"SetSpeed", 3, true, [](const ReflectAll& t) { return t.speed == 3.0f; }},
        {"SetSpeed", "0.5", true, [](const ReflectAll& t) { return t.speed == 0.5f; }},
        {"SetSpeed", "slow", false, nullptr},
        {"SetSpeed", 1e300, false, nullptr},
        {"SetSpeed", "1e39", false, nullptr},
        {"SetSpeed", "inf", false, nullptr},
        {"SetLabel", "Bandung", true, [](const ReflectAll& t) { return t.label == "Bandung"; }},
        {"SetLabel", 5, true, [](const ReflectAll& t) { return t.label == "5"; }},
        {"Say", "halo", true, [](const ReflectAll& t) { return t.said == "halo"; }},
        {"SetFlag", true, true, [](const ReflectAll& t) { return t.flag; }},
        {"SetFlag", "false", true, [](const ReflectAll& t) { return !t.flag; }},
        {"SetFlag", 1, false, nullptr},
    };
    const engine::TypeInfo& type = AllType();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + "(" + c.argument.dump() + ")");
        target.resets = 0;
        // Starting from true makes the "false" case show a real change. The other members carry
        // over between cases, so neighbouring accepted cases of an operation expect different
        // values.
        target.flag = true;
        const engine::OperationInfo* op = type.operation(c.operation);
        ASSERT_NE(op, nullptr);
        engine::OpArg arg;
        // Conversion is a separate step before the call, so a refused argument never reaches the
        // target's method.
        const bool accepted = op->ConvertArg(c.argument, arg);
        EXPECT_EQ(accepted, c.accepted);
        if (!accepted) continue;
        op->call(type.Self(&target), arg);
        EXPECT_TRUE(c.check(target));
    }
    EXPECT_EQ(type.operation("NoSuchOperation"), nullptr);
}

TEST(ReflectOperations, SendMessageCallsEveryComponentThatAnswers) {
    test::World world;
    GameObject& o = world.Object("Bus");
    ReflectAll& all = o.AddComponent<ReflectAll>();
    ReflectPinged& pinged = o.AddComponent<ReflectPinged>();
    // This component has no type table, and SendMessage must step over it to reach the ones added
    // after it.
    o.AddComponent<ReflectUnregistered>();
    ReflectBase& base = o.AddComponent<ReflectBase>();
    GameObject& other = world.Object("Other");
    ReflectPinged& elsewhere = other.AddComponent<ReflectPinged>();

    o.SendMessage("Ping");
    EXPECT_EQ(all.resets, 1);
    EXPECT_EQ(pinged.pings, 1);
    EXPECT_EQ(elsewhere.pings, 0);   // only this object
    o.SendMessage("Heal");
    EXPECT_EQ(base.heals, 1);
    // Unknown names, and operations that need an argument, are passed over quietly.
    o.SendMessage("Hilang");
    // SetCount exists but is sent without an argument. Count staying at 0 does not by itself rule
    // out a call with 0; the empty error log below shows that nothing was reported.
    o.SendMessage("SetCount");
    EXPECT_EQ(all.count, 0);
    EXPECT_TRUE(test::ErrorLines().empty());
}

TEST(ReflectTypes, ADerivedTypeTakesItsBasesFieldsAndOperations) {
    test::World world;
    const engine::TypeInfo* derived = engine::TypeRegistry::Find("ReflectDerived");
    const engine::TypeInfo* base = engine::TypeRegistry::Find("ReflectBase");
    ASSERT_NE(derived, nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(derived, engine::TypeRegistry::Of<ReflectDerived>());
    EXPECT_TRUE(derived->IsA(*base));
    EXPECT_FALSE(base->IsA(*derived));
    EXPECT_NE(derived->field("health"), nullptr);
    EXPECT_NE(derived->field("armor"), nullptr);
    EXPECT_EQ(base->field("armor"), nullptr);
    int enabledFields = 0;
    // Adds 1 for each match, so a table that took "enabled" from both Behaviour and ReflectBase
    // would give 2.
    for (const engine::FieldInfo& f : derived->fields()) enabledFields += f.name == "enabled";
    EXPECT_EQ(enabledFields, 1);

    ReflectDerived& d = world.Add<ReflectDerived>("Tank");
    EXPECT_EQ(d.type(), derived);
    std::string error;
    // The empty reader is enough because an int field has no reference to look up.
    ASSERT_TRUE(derived->field("health")->load(derived->Self(&d), 55, {}, error)) << error;
    EXPECT_EQ(d.health, 55);
    d.gameObject().SendMessage("Heal");
    EXPECT_EQ(d.heals, 1);
    // A component whose class was never registered has no type information, so code that uses
    // type() must allow for null.
    EXPECT_EQ(world.Add<ReflectUnregistered>("Nobody").type(), nullptr);
}

}  // namespace

// A nested struct reached through its holder's table before its own registration line runs
// is registered once, under its own name, with one copy of its fields.
namespace {
struct ReflLateNested {
    int depth = 0;
    static void Reflect(engine::Reflector<ReflLateNested>& r) { r.field("depth", &ReflLateNested::depth); }
};
struct ReflEarlyHolder {
    ReflLateNested inner;
    static void Reflect(engine::Reflector<ReflEarlyHolder>& r) { r.field("inner", &ReflEarlyHolder::inner); }
};
}  // namespace
// These two lines must stay in this order. Initialisers in one source file run from top to bottom,
// so the holder needs the nested table before the nested struct's own line has run; swapped, the
// test would no longer cover that case.
ENGINE_REGISTER_TYPE(ReflEarlyHolder)
ENGINE_REGISTER_TYPE(ReflLateNested)

TEST(TypeRegistry, ANestedStructRegisteredLateKeepsItsOwnNameAndOneTable) {
    const engine::TypeInfo* nested = engine::TypeRegistry::Find("ReflLateNested");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested, engine::TypeRegistry::Of<ReflLateNested>());
    // The struct is not a Behaviour and so has no "enabled" entry. A second registration that
    // added its fields again would give 2 here.
    EXPECT_EQ(nested->fields().size(), 1u);
    // Nothing may remain under the compiler's own name for the type, which would be a second entry
    // beside the proper one.
    EXPECT_EQ(engine::TypeRegistry::Find(typeid(ReflLateNested).name()), nullptr);
}
