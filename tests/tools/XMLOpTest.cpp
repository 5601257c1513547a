// The map editor's file helper: its saved grid size must come back from the file, and a file
// of no object, of another type or broken must give nothing (with one error line for faults).
#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "support/World.h"
#include "tools/MapData.h"
#include "tools/PartScript.h"
#include "tools/XMLOp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Writes objects to XML files in the test world's user folder and reads them back, checking the
// object, the reported outcome and the logged error lines together. A null result alone is
// ambiguous, so the outcome tells a file that holds no object (HoldsNone, no error) from one that
// could not be read as the requested type (Failed, one error line). Each test builds its own path
// through the fixture and must write the file before reading it.
class XMLOpFiles : public ::testing::Test {
protected:
    // The echo switch is static and outlives the test, so TearDown has to turn it back on for
    // whatever runs next in the process.
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
    std::string Path(const std::string& name) const { return (world_.userDir() / name).string(); }
    test::World world_;
};

}  // namespace

TEST_F(XMLOpFiles, MapDataComesBackFromItsFile) {
    const std::string file = Path("map.xml");
    const MapData fresh;
    ASSERT_TRUE(XMLOp::Serialize(fresh, file));
    XMLOp::Outcome outcome;
    auto defaults = XMLOp::Deserialize<MapData>(file, &outcome);
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(outcome, XMLOp::Outcome::Read);
    EXPECT_EQ(defaults->columns, 20);
    EXPECT_EQ(defaults->rows, 20);

    // Columns and rows get different values, 36 and 12, so a mix-up of the two would show; the
    // defaults are both 20 and could not reveal it.
    MapData edited;
    edited.columns = 36;
    edited.rows = 12;
    edited.LastLaneUsed = 3;
    ASSERT_TRUE(XMLOp::Serialize(edited, file));   // replaces the file
    auto back = XMLOp::Deserialize<MapData>(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->columns, 36);
    EXPECT_EQ(back->rows, 12);
    EXPECT_EQ(back->LastLaneUsed, 3);

    // A round trip would pass with any element names as long as both directions agree, so the raw
    // text is checked too.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<MapData>"), std::string::npos);
    EXPECT_NE(text.str().find("<columns>36</columns>"), std::string::npos);
    EXPECT_TRUE(test::ErrorLines().empty());
}

TEST_F(XMLOpFiles, AFileOfNoObjectGivesNoneWithoutAnError) {
    const std::string file = Path("none.xml");
    // The cast gives the null pointer a type, since a bare nullptr would not say which object type
    // is meant.
    ASSERT_TRUE(XMLOp::Serialize(static_cast<const MapData*>(nullptr), file));
    XMLOp::Outcome outcome;
    EXPECT_EQ(XMLOp::Deserialize<MapData>(file, &outcome), nullptr);
    EXPECT_EQ(outcome, XMLOp::Outcome::HoldsNone);
    EXPECT_TRUE(test::ErrorLines().empty());
}

TEST_F(XMLOpFiles, WritesAComponentAsItsRunTimeType) {
    engine::GameObject& piece = world_.Object("Jalan");
    auto& part = piece.AddComponent<PartScript>();
    part.Set("ThreeWay412", 4, 9);
    // The static type is the base class, yet the file must read back as PartScript, so the writer
    // has to go by the object's real type.
    const engine::Component* seen = &part;   // as the editor holds it
    const std::string file = Path("piece.xml");
    ASSERT_TRUE(XMLOp::Serialize(seen, file));
    auto back = XMLOp::Deserialize<PartScript>(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), "ThreeWay412");
    EXPECT_EQ(back->GetI(), 4);
    EXPECT_EQ(back->GetJ(), 9);

    // The same file is not map data.
    XMLOp::Outcome outcome;
    EXPECT_EQ(XMLOp::Deserialize<MapData>(file, &outcome), nullptr);
    EXPECT_EQ(outcome, XMLOp::Outcome::Failed);
    const auto errors = test::ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file), std::string::npos);
    EXPECT_NE(errors[0].find("<PartScript>"), std::string::npos);
}

TEST_F(XMLOpFiles, FaultyFilesGiveNoneAndOneErrorLine) {
    const struct {
        const char* name;
        const char* text;   // null: no file
    } cases[] = {
        {"missing.xml", nullptr},
        {"broken.xml", "<MapData><columns>20</columns"},
        {"wrong.xml", "<MapData><columns>20</columns><rows>banyak</rows></MapData>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the error lines of earlier cases would add up and the count of one would
        // fail from the second case on.
        engine::Log::ClearHistory();
        const std::string file = Path(c.name);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Deserialize opens the file.
        if (c.text) std::ofstream(file) << c.text;
        XMLOp::Outcome outcome;
        EXPECT_EQ(XMLOp::Deserialize<MapData>(file, &outcome), nullptr);
        EXPECT_EQ(outcome, XMLOp::Outcome::Failed);
        const auto errors = test::ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file), std::string::npos);
    }
}
