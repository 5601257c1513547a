// XML files of reflected types: what is written must read back to the same values for every
// kind of field, and a file that is missing, broken, of another type or holding a value of the
// wrong kind must be refused with one error line and leave the object as it was.
#include "engine/app/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/xml/XmlSerializer.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
namespace fs = std::filesystem;

namespace {

// The signed 16-bit base matters to the tests: -7 must survive the round trip, and 40000 must be
// refused because it exceeds 32767.
enum class XmlGear : std::int16_t { Reverse = -7, Park = 0, Drive = 3 };

// A nested type, used both as a vector element and as a plain field. It has a Reflect table but no
// ENGINE_REGISTER_TYPE line, unlike the two types that serve as document roots.
struct XmlStop {
    std::string name;
    Vec3 at{0};
    GameObject* who = nullptr;
    std::vector<int> lanes;
    static void Reflect(engine::Reflector<XmlStop>& r) {
        r.field("name", &XmlStop::name);
        r.field("at", &XmlStop::at);
        r.field("who", &XmlStop::who);
        r.field("lanes", &XmlStop::lanes);
    }
};

// Carries the field kinds the round trip has to cover. A new field is tested only once it is also
// in Reflect, given a telling value in Sample and compared in EveryFieldKindReadsBackAsWritten.
struct XmlRoute {
    bool flag = false;
    int count = 0;
    std::int64_t big = 0;
    std::uint32_t mask = 0;
    float speed = 0;
    double distance = 0;
    std::string label;
    XmlGear gear = XmlGear::Park;
    Vec2 offset{0};
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Color tint;
    std::vector<float> weights;
    std::vector<std::string> names;
    // std::vector<bool> packs its elements into bits, so an element cannot be bound to a bool&;
    // that makes it a case of its own beside the other vectors.
    std::vector<bool> flags;
    std::vector<Vec3> points;
    std::vector<std::vector<int>> grid;
    std::vector<XmlStop> stops;
    // The length is part of the type, so a file with a different number of items is refused
    // instead of resizing the field.
    std::array<int, 3> fixed{};
    XmlStop first;
    GameObject* target = nullptr;

    // The names become the element names, and the order here is the order in the file. The layout
    // test depends on flag coming before count and weights before first.
    static void Reflect(engine::Reflector<XmlRoute>& r) {
        r.field("flag", &XmlRoute::flag);
        r.field("count", &XmlRoute::count);
        r.field("big", &XmlRoute::big);
        r.field("mask", &XmlRoute::mask);
        r.field("speed", &XmlRoute::speed);
        r.field("distance", &XmlRoute::distance);
        r.field("label", &XmlRoute::label);
        r.field("gear", &XmlRoute::gear);
        r.field("offset", &XmlRoute::offset);
        r.field("position", &XmlRoute::position);
        r.field("rotation", &XmlRoute::rotation);
        r.field("tint", &XmlRoute::tint);
        r.field("weights", &XmlRoute::weights);
        r.field("names", &XmlRoute::names);
        r.field("flags", &XmlRoute::flags);
        r.field("points", &XmlRoute::points);
        r.field("grid", &XmlRoute::grid);
        r.field("stops", &XmlRoute::stops);
        r.field("fixed", &XmlRoute::fixed);
        r.field("first", &XmlRoute::first);
        r.field("target", &XmlRoute::target);
    }
};

// Shares the field name `count` with XmlRoute on purpose of the tests below: a file of this type
// would fit an XmlRoute by its fields, so only the root's type name can tell them apart.
struct XmlOther {
    int count = 0;
    static void Reflect(engine::Reflector<XmlOther>& r) { r.field("count", &XmlOther::count); }
};

}  // namespace

ENGINE_REGISTER_TYPE(XmlRoute)
ENGINE_REGISTER_TYPE(XmlOther)

namespace {

// Dereferences the registry's answer, so it relies on the registration of XmlRoute above.
const engine::TypeInfo& RouteType() { return *engine::TypeRegistry::Of<XmlRoute>(); }

// Binary mode keeps line endings as they are on disk, which the exact comparison of a written file
// needs. A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class XmlFile : public ::testing::Test {
protected:
    // Runs after world_ is constructed, so log lines from building the world are cleared as well
    // and the tests can count error lines from zero.
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
    }
    // The echo setting is shared by the whole program, so it is switched back on for the tests
    // that follow.
    void TearDown() override { engine::Log::SetEcho(true); }

    fs::path Write(const std::string& name, const std::string& text) const {
        fs::path file = world_.userDir() / name;
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the path is returned. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // Reads `file` into `route`; true when it was filled.
    static bool Read(const fs::path& file, XmlRoute& route) {
        engine::xml::Document doc;
        // Loading parses the file; ReadInto then fills the object. The && stops after a failed
        // load, so a broken file is not also read into the route.
        return doc.Load(file) && doc.ReadInto(RouteType(), &route);
    }

    test::World world_;
};

// Values picked where text formats tend to lose something: limits, fractions without an exact
// binary form, blank strings and empty lists.
XmlRoute Sample(GameObject* someone) {
    XmlRoute r;
    r.flag = true;
    // The magnitude of the smallest int does not fit in an int, so a reader that parses the digits
    // first and negates afterwards would overflow.
    r.count = std::numeric_limits<int>::min();
    r.big = std::numeric_limits<std::int64_t>::max();
    // Above the largest signed 32-bit value, so the field has to be handled as unsigned.
    r.mask = 0xFFFFFFFFu;
    r.speed = 0.1f;
    r.distance = 1.0 / 3.0;
    // The markup characters need escaping, the outer spaces must not be trimmed, and the dash is
    // not ASCII. An XML parser turns a raw \r\n into \n, so the carriage return survives only if
    // it is written as a character reference.
    r.label = "  Jalan <Raya> & \"Lintas\" – Selatan\r\nbaris dua  ";
    r.gear = XmlGear::Reverse;
    // 1e-30 would become zero if numbers were written with a fixed count of decimals.
    r.offset = {-0.0f, 1e-30f};
    r.position = {1.5f, -2.25f, 3e7f};
    r.rotation = glm::normalize(Quat(0.9f, 0.1f, -0.3f, 0.2f));
    r.tint = Color(0.25f, 0.5f, 0.75f, 0.125f);
    r.weights = {0.1f, 0.2f, 0.3f};
    // The empty and the blank string must stay separate items; a reader that drops whitespace-only
    // text would change the last one.
    r.names = {"Satu", "", "   "};
    r.flags = {true, false, true};
    r.points = {{0, 0, 0}, {50, 0, -50}};
    // The empty row in the middle must keep its place, or {3} would move up to index 1.
    r.grid = {{1, 2}, {}, {3}};
    r.stops = {{"Halte A", {1, 2, 3}, someone, {1, 2}}, {"Halte B", {4, 5, 6}, nullptr, {}}};
    r.fixed = {7, 8, 9};
    r.first = {"Terminal", {9, 8, 7}, someone, {4}};
    r.target = someone;
    return r;
}

}  // namespace

TEST_F(XmlFile, EveryFieldKindReadsBackAsWritten) {
    GameObject& someone = world_.Object("Someone");
    const XmlRoute written = Sample(&someone);
    const fs::path file = world_.userDir() / "route.xml";
    ASSERT_TRUE(engine::xml::WriteFile(file, RouteType(), &written));

    XmlRoute read;
    ASSERT_TRUE(Read(file, read)) << ReadText(file);
    EXPECT_EQ(read.flag, written.flag);
    EXPECT_EQ(read.count, written.count);
    EXPECT_EQ(read.big, written.big);
    EXPECT_EQ(read.mask, written.mask);
    EXPECT_EQ(read.speed, written.speed);          // bit for bit, not merely close
    EXPECT_EQ(read.distance, written.distance);
    EXPECT_EQ(read.label, written.label);
    EXPECT_EQ(read.gear, written.gear);
    EXPECT_EQ(read.offset, written.offset);
    EXPECT_EQ(read.position, written.position);
    EXPECT_EQ(read.rotation, written.rotation);
    EXPECT_EQ(read.tint, written.tint);
    EXPECT_EQ(read.weights, written.weights);
    EXPECT_EQ(read.names, written.names);
    EXPECT_EQ(read.flags, written.flags);
    EXPECT_EQ(read.points, written.points);
    EXPECT_EQ(read.grid, written.grid);
    ASSERT_EQ(read.stops.size(), 2u);
    // XmlStop has no operator==, so its members are compared one by one.
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(read.stops[k].name, written.stops[k].name);
        EXPECT_EQ(read.stops[k].at, written.stops[k].at);
        EXPECT_EQ(read.stops[k].lanes, written.stops[k].lanes);
        EXPECT_EQ(read.stops[k].who, nullptr);    // references do not travel in files
    }
    EXPECT_EQ(read.fixed, written.fixed);
    EXPECT_EQ(read.first.name, written.first.name);
    EXPECT_EQ(read.first.at, written.first.at);
    EXPECT_EQ(read.first.lanes, written.first.lanes);
    // `read` started with a null target, so this shows that nothing was filled in. That a live
    // reference is kept is tested separately below.
    EXPECT_EQ(read.target, nullptr);
    // Leaving references out is normal and must not be logged as an error.
    EXPECT_TRUE(test::ErrorLines().empty());
}

TEST_F(XmlFile, LayoutIsOneElementPerFieldUnderTheTypeName) {
    GameObject& someone = world_.Object("Someone");
    const XmlRoute route = Sample(&someone);
    const std::string text = engine::xml::Write(RouteType(), &route);
    EXPECT_NE(text.find("<XmlRoute>"), std::string::npos);
    EXPECT_NE(text.find("<count>-2147483648</count>"), std::string::npos);
    // Widened to double first, 0.1f would print as 0.10000000149011612.
    EXPECT_NE(text.find("<speed>0.1</speed>"), std::string::npos);   // a float's own shortest form
    EXPECT_NE(text.find("<gear>-7</gear>"), std::string::npos);
    EXPECT_NE(text.find("<target />"), std::string::npos);           // references are left empty
    EXPECT_NE(text.find("<weights>\n    <item>0.1</item>"), std::string::npos);
    // Fields in the order of the type's table, not sorted by name.
    EXPECT_LT(text.find("<flag>"), text.find("<count>"));
    // Sorted by name, both pairs would come out the other way round.
    EXPECT_LT(text.find("<weights>"), text.find("<first>"));
}

TEST_F(XmlFile, ReadingKeepsTheObjectsOwnReferencesAndMissingFields) {
    GameObject& someone = world_.Object("Someone");
    // Covers two ways a field is left alone: `target` is present but empty, `label` is not in the
    // file at all.
    const fs::path file = Write("partial.xml", "<XmlRoute><count>5</count><target /></XmlRoute>");
    XmlRoute route;
    route.target = &someone;
    route.label = "kept";
    ASSERT_TRUE(Read(file, route));
    EXPECT_EQ(route.count, 5);
    EXPECT_EQ(route.target, &someone);
    EXPECT_EQ(route.label, "kept");
}

TEST_F(XmlFile, RefusesAFileOfAnotherType) {
    const XmlOther other{12};
    const fs::path file = world_.userDir() / "other.xml";
    ASSERT_TRUE(engine::xml::WriteFile(file, *engine::TypeRegistry::Of<XmlOther>(), &other));
    XmlRoute route;
    // The file holds count 12, so a reader that ignored the root's type would overwrite this 42.
    route.count = 42;
    EXPECT_FALSE(Read(file, route));
    EXPECT_EQ(route.count, 42);
    const auto errors = test::ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos);
    EXPECT_NE(errors[0].find("<XmlOther>"), std::string::npos);
}

TEST_F(XmlFile, MissingAndBrokenFilesGiveOneErrorLineNamingTheFile) {
    struct Case {
        const char* name;
        const char* text;   // null: the file is not there
        const char* says;
    };
    // empty.xml exists with no bytes, so it opens and must fail as XML, unlike missing.xml.
    // cut.xml stops inside its third line, and the message must give that line. entity.xml is
    // refused for its DOCTYPE, so the entity is not expanded into the label.
    const Case cases[] = {
        {"missing.xml", nullptr, "cannot open"},
        {"empty.xml", "", "not well-formed"},
        {"cut.xml", "<XmlRoute>\n  <count>5</count>\n  <label>Jal", "line 3"},
        {"mismatch.xml", "<XmlRoute><count>5</label></XmlRoute>", "not well-formed"},
        {"two-roots.xml", "<XmlRoute/><XmlRoute/>", "not well-formed"},
        {"entity.xml",
         "<!DOCTYPE XmlRoute [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>"
         "<XmlRoute><label>&secret;</label></XmlRoute>",
         "DOCTYPE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole loop, so each case has to clear the history itself for the
        // count of one error to hold.
        engine::Log::ClearHistory();
        const fs::path file = c.text ? Write(c.name, c.text) : world_.userDir() / c.name;
        XmlRoute route;
        route.label = "before";
        EXPECT_FALSE(Read(file, route));
        EXPECT_EQ(route.label, "before");
        const auto errors = test::ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    }
}

TEST_F(XmlFile, ValuesOfTheWrongKindAreRefusedWholeNamingTheElement) {
    struct Case {
        const char* body;      // after a valid <count>5</count>
        const char* element;   // the element the error line names
    };
    // The expected texts come in two forms. A path such as <XmlRoute/big> goes with content that
    // cannot be read as the field's kind, like 1.5 for an integer. <XmlRoute>: mask goes with a
    // value that reads but that the type's table refuses: -1 for an unsigned field, two items for
    // a Vec3, a quaternion of zeros. List indices in paths start at 0, so the second row of the
    // grid is item[1].
    const Case cases[] = {
        {"<flag>yes</flag>", "<XmlRoute/flag>"},
        {"<big>abc</big>", "<XmlRoute/big>"},
        {"<big>1.5</big>", "<XmlRoute/big>"},
        {"<mask>-1</mask>", "<XmlRoute>: mask"},                    // out of range for the field
        {"<gear>40000</gear>", "<XmlRoute>: gear"},
        {"<speed>fast</speed>", "<XmlRoute/speed>"},
        {"<distance>1e999</distance>", "<XmlRoute/distance>"},     // beyond a double
        {"<distance>inf</distance>", "<XmlRoute>: distance"},      // the table wants finite numbers
        {"<position><item>1</item><item>2</item></position>", "<XmlRoute>: position"},
        {"<rotation><item>0</item><item>0</item><item>0</item><item>0</item></rotation>", "<XmlRoute>: rotation"},
        {"<weights><value>1</value></weights>", "<XmlRoute/weights/item[0]>"},
        {"<weights>1 2 3</weights>", "<XmlRoute/weights>"},
        {"<fixed><item>1</item></fixed>", "<XmlRoute>: fixed"},
        {"<first>Terminal</first>", "<XmlRoute/first>"},
        {"<label><b>tebal</b></label>", "<XmlRoute/label>"},
        {"<target>Someone</target>", "<XmlRoute/target>"},
        {"<stops><item><lanes><item>x</item></lanes></item></stops>", "<XmlRoute/stops/item[0]/lanes/item[0]>"},
        {"<grid><item><item>1</item></item><item><item>z</item></item></grid>", "<XmlRoute/grid/item[1]/item[0]>"},
        {"<colour>1</colour>", "<XmlRoute/colour>"},
        {"<label>a</label><label>b</label>", "<XmlRoute/label>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        engine::Log::ClearHistory();
        // The valid count comes before the bad element, so a reader that stored fields as it went
        // would leave 5 in the route instead of 42.
        const fs::path file = Write("wrong.xml", std::string("<XmlRoute><count>5</count>") + c.body + "</XmlRoute>");
        XmlRoute route;
        route.count = 42;
        // Starts non-empty so that a list cleared or partly filled before the refusal would show.
        route.weights = {9};
        EXPECT_FALSE(Read(file, route));
        EXPECT_EQ(route.count, 42);   // nothing of the file was taken
        EXPECT_EQ(route.weights, std::vector<float>{9});
        const auto errors = test::ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.element), std::string::npos) << errors[0];
    }
}

TEST_F(XmlFile, ADocumentOfNoObjectSaysSo) {
    const fs::path file = world_.userDir() / "none.xml";
    // A null object still gives a valid document: it loads and names its type, but holdsNone is
    // true and ReadInto returns false because there is nothing to fill from.
    ASSERT_TRUE(engine::xml::WriteFile(file, RouteType(), nullptr));
    engine::xml::Document doc;
    ASSERT_TRUE(doc.Load(file));
    EXPECT_EQ(doc.typeName(), "XmlRoute");
    EXPECT_TRUE(doc.holdsNone());
    XmlRoute route;
    EXPECT_FALSE(doc.ReadInto(RouteType(), &route));
}

TEST_F(XmlFile, WritingReplacesTheFileWholeAndLeavesNoTemporary) {
    const fs::path file = world_.userDir() / "route.xml";
    // Longer than the new document, so overwriting without truncating would leave a tail behind.
    std::ofstream(file) << "old contents that are much longer than anything a route writes, old old old old old";
    XmlOther other{3};
    ASSERT_TRUE(engine::xml::WriteFile(file, *engine::TypeRegistry::Of<XmlOther>(), &other));
    // Compares the whole file: declaration, two-space indent, plain \n line ends and a final
    // newline.
    EXPECT_EQ(ReadText(file), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlOther>\n  <count>3</count>\n</XmlOther>\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(world_.userDir())) ++entries;
    // The user folder holds nothing but this file; a leftover temporary would make it two.
    EXPECT_EQ(entries, 1);

    // WriteFile does not create the missing parent folder: it returns false and logs one line with
    // the path. The count of one below also shows that the earlier successful write logged no
    // error.
    const fs::path nowhere = world_.userDir() / "no-such-folder" / "route.xml";
    EXPECT_FALSE(engine::xml::WriteFile(nowhere, *engine::TypeRegistry::Of<XmlOther>(), &other));
    const auto errors = test::ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(nowhere.string()), std::string::npos);
}
