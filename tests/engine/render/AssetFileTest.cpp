// Mesh and material files: what is written reads back the same, a damaged file is refused
// whole with one line naming it, scenes name the assets by path, and the sample scene that
// the world builder writes loads cleanly.
#include "RenderFixture.h"

#include "engine/app/Log.h"
#include "engine/app/Paths.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/MeshFile.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::Resources;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using nlohmann::json;
using test::Near;
using test::RenderTest;

namespace {

// Two triangles in two submeshes, every list filled.
std::unique_ptr<Mesh> TwoTriangles() {
    // The first submesh takes indices 0 to 2 and the second 3 to 5, and both triangles use
    // vertices 0 and 2. The last vertex stands off the z = 0 plane so that the bounds have a depth
    // to check, and its normal still has length 1 (0.36 + 0.64).
    auto m = std::make_unique<Mesh>("pair");
    m->positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0.5f}};
    m->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0.6f, 0, -0.8f}};
    m->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}, {0.25f, 0.5f, 0.75f, 1}};
    m->indices = {0, 1, 2, 0, 2, 3};
    m->submeshes = {{0, 3}, {3, 3}};
    return m;
}

// The empty braces make the end-of-stream iterator, so the whole file is read. A file that cannot
// be opened gives an empty vector and no error, so callers first assert that the write succeeded.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The parent folder is made first because an ofstream does not create folders. The stream is a
// temporary that closes at the end of its statement, so the bytes can be read back as soon as this
// returns.
void Put(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Overwrites four bytes in place, low byte first whatever the order of the host, so 3 becomes 3,
// 0, 0, 0. There is no bounds check: at + 4 must not pass the end of b.
void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Takes the path with its extension, unlike Resources::Load, which takes "Meshes/Pair" for
// Meshes/Pair.mesh.
std::filesystem::path Resource(const std::string& path) { return Resources::Folder() / path; }

}  // namespace

TEST(MeshFile, RoundTripKeepsEveryListAndIsLittleEndian) {
    test::World world;
    const auto file = Resource("Meshes/Pair.mesh");
    auto mesh = TwoTriangles();
    ASSERT_TRUE(engine::MeshFile::Write(file, *mesh));
    // Nothing may be left under the ".writing" name once a write has succeeded.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".writing"));

    const auto bytes = Bytes(file);
    // Stops here on a short file, because the lines below index the bytes directly.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::memcmp(bytes.data(), "LMSH", 4), 0);
    EXPECT_EQ(bytes[4], 1);   // version, low byte first
    EXPECT_EQ(bytes[8], 4);   // vertex count
    // 32-byte header, 4 x (3 + 3 + 2 + 4) floats, 6 indices, 2 submesh pairs.
    EXPECT_EQ(bytes.size(), 32u + 4u * (4 * 12 + 6 + 4));

    Mesh* read = Resources::Load<Mesh>("Meshes/Pair");
    ASSERT_NE(read, nullptr);
    // The mesh was built as "pair" but comes back as "Pair": the name follows the path, and the
    // exact size checked above leaves no room for a stored name.
    EXPECT_EQ(read->name(), "Pair");
    EXPECT_EQ(read->positions, mesh->positions);
    EXPECT_EQ(read->normals, mesh->normals);
    EXPECT_EQ(read->uvs, mesh->uvs);
    // The sizes must match before the loop, which indexes both lists by the length of the
    // original.
    ASSERT_EQ(read->colors.size(), mesh->colors.size());
    for (std::size_t i = 0; i < mesh->colors.size(); ++i) EXPECT_EQ(read->colors[i].vec(), mesh->colors[i].vec());
    EXPECT_EQ(read->indices, mesh->indices);
    ASSERT_EQ(read->submeshes.size(), 2u);
    EXPECT_EQ(read->submeshes[1].firstIndex, 3u);
    EXPECT_EQ(read->submeshes[1].indexCount, 3u);
    // The positions span 0 to 1 in x and y and 0 to 0.5 in z, which puts the centre at (0.5, 0.5,
    // 0.25).
    EXPECT_EQ(read->bounds().center, Vec3(0.5f, 0.5f, 0.25f)) << "bounds come from the positions";
    EXPECT_EQ(Resources::PathOf(read), "Meshes/Pair");
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/Pair"), read) << "one object per path";
    EXPECT_TRUE(test::ErrorLines().empty());

    // Optional lists stay empty rather than filled with zeros.
    Mesh bare("bare");
    bare.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    bare.indices = {0, 1, 2};
    // Only positions and indices are filled here. This file is read by MeshFile::Read directly, so
    // the check concerns the reader alone and not the resource cache.
    ASSERT_TRUE(engine::MeshFile::Write(Resource("Meshes/Bare.mesh"), bare));
    auto back = engine::MeshFile::Read(Resource("Meshes/Bare.mesh"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->normals.empty() && back->uvs.empty() && back->colors.empty() && back->submeshes.empty());
}

TEST(MeshFile, MeshWhoseListsDisagreeIsNotWritten) {
    test::World world;
    const struct {
        const char* name;
        // Breaks one rule of a sound mesh: 3 normals for 4 vertices; index 4 where 0 to 3 exist; 5
        // indices, which is no whole number of triangles; or a submesh that runs to 3 + 4 = 7 of 6
        // indices.
        std::function<void(Mesh&)> spoil;
    } cases[] = {
        {"short normals", [](Mesh& m) { m.normals.pop_back(); }},
        {"index past the end", [](Mesh& m) { m.indices[4] = 4; }},
        {"half a triangle", [](Mesh& m) { m.indices.pop_back(); }},
        {"submesh past the end", [](Mesh& m) { m.submeshes[1].indexCount = 4; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The error count below is exact, so lines from the case before must go first.
        engine::Log::ClearHistory();
        // A fresh mesh for each case keeps the damage from adding up, so the refusal belongs to
        // the one rule that was broken.
        auto mesh = TwoTriangles();
        c.spoil(*mesh);
        const auto file = Resource("Meshes/Spoilt.mesh");
        EXPECT_FALSE(engine::MeshFile::Write(file, *mesh));
        // All cases share this file name, so a file left behind by one of them would also fail the
        // cases after it.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".writing"));
        const auto errors = test::ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Spoilt.mesh"), std::string::npos) << errors[0];
    }
}

TEST(MaterialFile, RoundTripKeepsShaderQueueAndEveryPropertyKind) {
    test::World world;
    // Registered before the material is written because the file stores a texture as its path, and
    // an unregistered one has none. The pointer is kept to check later that loading finds this
    // same object.
    auto* picture = static_cast<engine::Texture*>(
        &Resources::Register("Textures/Stripes", engine::Texture::Solid({0.2f, 0.4f, 0.6f, 1}, "Stripes")));
    Material m(engine::Shader::Find("Transparent"), "Glass");
    m.setRenderQueue(3100);
    m.SetFloat("_Exposure", 1.25f);
    m.SetColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f});
    // A vector has four floats just like a colour, but the two are stored in separate groups of
    // the file ("vectors" and "colors"), so the kind has to be remembered along with the numbers.
    m.SetVector("_EmissionMapScaleOffset", {2, 3, 0.5f, -0.25f});
    m.SetTexture("_MainTex", picture);
    // A texture property set to null is not the same as one never set: it must come back as a
    // property that exists, is a texture and holds nothing.
    m.SetTexture("_EmissionMap", nullptr);
    ASSERT_TRUE(engine::MaterialFile::Write(Resource("Materials/Glass.material"), m));
    EXPECT_FALSE(std::filesystem::exists(Resource("Materials/Glass.material.writing")));

    auto* read = Resources::Load<Material>("Materials/Glass");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name(), "Glass");
    EXPECT_EQ(read->shader(), engine::Shader::Find("Transparent"));
    EXPECT_EQ(read->ownRenderQueue(), 3100);
    EXPECT_FLOAT_EQ(read->GetFloat("_Exposure"), 1.25f);
    EXPECT_EQ(read->GetColor("_Color").vec(), Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(read->GetVector("_EmissionMapScaleOffset"), Vec4(2, 3, 0.5f, -0.25f));
    EXPECT_EQ(read->mainTexture(), picture) << "textures come back through Resources by path";
    ASSERT_NE(read->Find("_EmissionMap"), nullptr);
    EXPECT_TRUE(read->Find("_EmissionMap")->isTexture);
    EXPECT_EQ(read->GetTexture("_EmissionMap"), nullptr);
    // Written again, it is the same file: the kinds survived the trip.
    ASSERT_TRUE(engine::MaterialFile::Write(Resource("Materials/Again.material"), *read));
    // Comparing bytes catches what the getters may not: a colour read back as a vector could hold
    // the same four numbers, yet it would be written to another group.
    EXPECT_EQ(Bytes(Resource("Materials/Again.material")), Bytes(Resource("Materials/Glass.material")));

    // Without a queue of its own it keeps following the shader's.
    Material plain(engine::Shader::Find("Unlit"), "Plain");
    ASSERT_TRUE(engine::MaterialFile::Write(Resource("Materials/Plain.material"), plain));
    auto back = engine::MaterialFile::Read(Resource("Materials/Plain.material"));
    ASSERT_NE(back, nullptr);
    // -1 means the material has no queue of its own. If the writer stored the shader's current
    // queue instead, the material would stop following the shader.
    EXPECT_EQ(back->ownRenderQueue(), -1);
    EXPECT_TRUE(test::ErrorLines().empty());

    // A texture that nothing can name cannot be written.
    engine::Log::ClearHistory();
    auto loose = engine::Texture::Solid(Color::White(), "loose");
    // The material gets a raw pointer here, so loose must live until the write below is done.
    plain.setMainTexture(loose.get());
    EXPECT_FALSE(engine::MaterialFile::Write(Resource("Materials/Loose.material"), plain));
    EXPECT_FALSE(std::filesystem::exists(Resource("Materials/Loose.material")));
    EXPECT_EQ(test::ErrorLines().size(), 1u);
}

// Damaged files through the resource loaders: null, one error line naming the file, and
// nothing kept under the path. A refused file is read once: the hundreds of renderers that
// name a damaged material do not each read it and log it again.
TEST(AssetFiles, DamagedFilesAreRefusedWithOneLineNamingThem) {
    test::World world;
    ASSERT_TRUE(engine::MeshFile::Write(Resource("Meshes/Good.mesh"), *TwoTriangles()));
    // The good file is 264 bytes: header 0 to 31, vertex lists 32 to 223, indices 224 to 247,
    // submeshes 248 to 263. The edits below rely on these offsets, so a change to TwoTriangles or
    // to the format moves them.
    const std::vector<std::uint8_t> good = Bytes(Resource("Meshes/Good.mesh"));
    // Works on a copy, so each damaged file differs from the good one by a single edit.
    auto edited = [&](const std::function<void(std::vector<std::uint8_t>&)>& edit) {
        std::vector<std::uint8_t> b = good;
        edit(b);
        return b;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // PutU32 takes an integer, so the bit pattern of the NaN is copied out. A plain conversion
    // from NaN to an integer would be undefined.
    std::uint32_t nanBits;
    std::memcpy(&nanBits, &nan, 4);
    const struct {
        const char* name;
        // Offsets 8, 12 and 24 hold the vertex, normal and index counts. size - 20 = 244 is the
        // last index, set to 9 with only 4 vertices. size - 4 = 260 is the last submesh's index
        // count, set to 4 so that it ends at 3 + 4 = 7 of 6. Offset 32 is the x of the first
        // position. resize(40) leaves the header and 8 bytes of positions.
        std::vector<std::uint8_t> bytes;
    } meshes[] = {
        {"empty", {}},
        {"header cut short", {'L', 'M', 'S', 'H', 1, 0, 0, 0}},
        {"wrong magic", edited([](auto& b) { b[0] = 'X'; })},
        {"other version", edited([](auto& b) { PutU32(b, 4, 2); })},
        {"truncated by one byte", edited([](auto& b) { b.pop_back(); })},
        {"truncated in the positions", edited([](auto& b) { b.resize(40); })},
        {"one byte too many", edited([](auto& b) { b.push_back(0); })},
        {"counts far past the file", edited([](auto& b) { PutU32(b, 8, 0xFFFFFFFFu); })},
        {"normal count differs", edited([](auto& b) { PutU32(b, 12, 3); })},
        {"index count not a multiple of 3", edited([](auto& b) { PutU32(b, 24, 5); })},
        {"index past the last vertex", edited([&](auto& b) { PutU32(b, b.size() - 16 - 4, 9); })},
        {"submesh past the last index", edited([&](auto& b) { PutU32(b, b.size() - 4, 4); })},
        {"position not a number", edited([&](auto& b) { PutU32(b, 32, nanBits); })},
    };
    const struct {
        const char* name;
        // The numeric cases differ in where they fail. 1e400 does not fit a double, and nlohmann
        // reports that as out of range rather than as a parse error. 1e300 and 1e39 parse well as
        // doubles but exceed the largest float, about 3.4e38, so the material reader has to check
        // the range itself.
        const char* text;
    } materials[] = {
        {"empty", ""},
        {"not JSON", "{\"shader\": \"Lit\""},
        {"a list", "[\"Lit\"]"},
        {"no shader", "{\"colors\": {\"_Color\": [1, 0, 0]}}"},
        {"unknown shader", "{\"shader\": \"Shiny\"}"},
        {"unknown key", "{\"shader\": \"Lit\", \"colour\": {}}"},
        {"queue a fraction", "{\"shader\": \"Lit\", \"renderQueue\": 2000.5}"},
        {"float as text", "{\"shader\": \"Lit\", \"floats\": {\"_Exposure\": \"1\"}}"},
        {"colour too short", "{\"shader\": \"Lit\", \"colors\": {\"_Color\": [1, 0]}}"},
        {"vector too long", "{\"shader\": \"Lit\", \"vectors\": {\"_V\": [1, 2, 3, 4, 5]}}"},
        {"group not an object", "{\"shader\": \"Lit\", \"textures\": [\"Livery/Livery-0\"]}"},
        {"texture outside the folder", "{\"shader\": \"Lit\", \"textures\": {\"_MainTex\": \"../secret\"}}"},
        {"a number past double range", "{\"shader\": \"Lit\", \"floats\": {\"_Exposure\": 1e400}}"},
        {"a float no float holds", "{\"shader\": \"Lit\", \"floats\": {\"_Exposure\": 1e300}}"},
        {"a colour no float holds", "{\"shader\": \"Lit\", \"colors\": {\"_Color\": [1, 0, 1e39]}}"},
    };
    const struct {
        const char* name;
        // Templates go through the same loader and the same rule. The second text is valid JSON
        // with distinct ids, but it has two objects at the top where a template may have one.
        const char* text;
    } templates[] = {
        {"a number past double range", R"({"objects": [{"id": 1, "position": [0, 1e400, 0]}]})"},
        {"two roots", R"({"objects": [{"id": 1}, {"id": 2}]})"},
    };
    auto expectRefused = [](const std::string& path, const std::string& fileName) {
        engine::Log::ClearHistory();
        EXPECT_EQ(Resources::LoadObject(path), nullptr);
        // The second load must give null again without adding a line. The count of one below
        // therefore covers both calls, and would be two if the file were read again.
        EXPECT_EQ(Resources::LoadObject(path), nullptr);
        const auto errors = test::ErrorLines();
        // A failed ASSERT leaves only this lambda, so the loops below go on to their next case.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(fileName), std::string::npos) << errors[0];
    };
    // One counter runs through all three loops: meshes get Bad0 to Bad12, materials Bad13 to
    // Bad27, templates Bad28 and Bad29. Since a refusal is remembered by path, a reused path would
    // answer for the earlier file and the new one would not be read.
    int n = 0;
    for (const auto& c : meshes) {
        SCOPED_TRACE(c.name);
        const std::string name = "Bad" + std::to_string(n++);
        // Written as raw bytes because mesh files are binary. The other two loops write text, with
        // paths that start one level higher, at "resources/".
        Put(Resource("Meshes/" + name + ".mesh"), c.bytes);
        expectRefused("Meshes/" + name, name + ".mesh");
    }
    for (const auto& c : materials) {
        SCOPED_TRACE(c.name);
        const std::string name = "Bad" + std::to_string(n++);
        world.WriteText("resources/Materials/" + name + ".material", c.text);
        expectRefused("Materials/" + name, name + ".material");
    }
    for (const auto& c : templates) {
        SCOPED_TRACE(c.name);
        const std::string name = "Bad" + std::to_string(n++);
        world.WriteText("resources/Templates/" + name + ".json", c.text);
        expectRefused("Templates/" + name, name + ".json");
    }
}

// The scene writer names registered assets and built-in meshes by path, and a scene that
// names them gets the same objects back.
TEST(AssetFiles, SceneFilesNameAssetsByPath) {
    test::World world;
    auto* crate = static_cast<Mesh*>(&Resources::Register("Meshes/Crate", Mesh::Cube(2.0f)));
    auto* paint = static_cast<Material*>(
        &Resources::Register("Materials/Paint", std::make_unique<Material>(engine::Shader::Find("Lit"), "Paint")));
    engine::GameObject& a = world.Object("A");
    auto& ra = a.AddComponent<engine::MeshRenderer>();
    ra.mesh = crate;
    ra.setSharedMaterial(paint);
    engine::GameObject& b = world.Object("B");
    // This mesh is not registered by the test, yet the writer must still find a path for it.
    b.AddComponent<engine::MeshRenderer>().mesh = Mesh::Builtin("Sphere");

    const json doc = engine::SceneWriter::ToJson({&a, &b});
    // The renderer is the first entry under "components" because it is the only component the test
    // added.
    const json& fa = doc["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fa["mesh"], json({{"asset", "Meshes/Crate"}}));
    // json::array forces a list. In nlohmann's brace syntax, a list whose elements are all pairs
    // starting with a string turns into an object, which is how the inner {"asset", ...} is made.
    EXPECT_EQ(fa["sharedMaterials"], json::array({json({{"asset", "Materials/Paint"}})}));
    EXPECT_EQ(doc["objects"][1]["components"][0]["fields"]["mesh"], json({{"asset", "Builtin/Sphere"}}));

    // Built-in meshes stay reachable after the resources are cleared (a new world).
    Resources::Clear();
    // Both sides must be the same pointer, not just equal shapes: Clear drops what was registered,
    // but the built-in meshes live outside it.
    EXPECT_EQ(Resources::Load<Mesh>("Builtin/Sphere"), Mesh::Builtin("Sphere"));
    EXPECT_EQ(Resources::Load<Mesh>("Builtin/Cube"), Mesh::Builtin("Cube"));
    EXPECT_EQ(Resources::PathOf(Mesh::Builtin("Quad")), "Builtin/Quad");
    EXPECT_TRUE(Resources::Exists("Builtin/Cylinder"));
    EXPECT_FALSE(Resources::Exists("Builtin/Teapot"));
}

namespace {

// A camera at -5 on z looking at a 2 m quad at the origin, the quad's mesh and material
// given as the scene file names them.
json QuadScene(const json& mesh, const json& material) {
    // The 1 m quad is scaled by 2 to fill the centre of the picture and leave the corners free.
    // The background (0, 0, 0.2) is the colour that the drawing test expects wherever nothing is
    // drawn.
    return json{{"format", 1},
                {"objects",
                 json::array({
                     {{"id", 1}, {"name", "Camera"}, {"position", {0, 0, -5}},
                      {"components", json::array({{{"type", "Camera"}, {"fields", {{"clearMode", 1}, {"backgroundColor", {0, 0, 0.2, 1}}}}}})}},
                     {{"id", 2}, {"name", "Quad"}, {"scale", {2, 2, 2}},
                      {"components",
                       json::array({{{"type", "MeshRenderer"},
                                     {"fields", {{"mesh", mesh}, {"sharedMaterials", json::array({material})}}}}})}},
                 })}};
}

}  // namespace

TEST_F(RenderTest, SceneDrawsMeshesAndMaterialsNamedByPath) {
    auto quad = Mesh::Quad(1.0f);
    const json asset = {{"asset", "Meshes/X"}};
    const struct {
        const char* name;
        json mesh, material;
        // Says whether the renderer ends up with a mesh, not whether its material is sound. A bad
        // material still draws, in magenta, while a bad mesh leaves a null pointer and the
        // background shows.
        bool drawn;
        Color centre;
    } cases[] = {
        {"from files", asset, {{"asset", "Materials/Y"}}, true, {0, 1, 0, 1}},
        {"built-in mesh", {{"asset", "Builtin/Quad"}}, {{"asset", "Materials/Y"}}, true, {0, 1, 0, 1}},
        {"damaged material shows magenta", asset, {{"asset", "Materials/Broken"}}, true, {1, 0, 1, 1}},
        {"missing material shows magenta", asset, {{"asset", "Materials/Nowhere"}}, true, {1, 0, 1, 1}},
        {"damaged mesh draws nothing", {{"asset", "Meshes/Broken"}}, {{"asset", "Materials/Y"}}, false, {0, 0, 0.2f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Every case gets the same files, and only the names in the scene choose between them.
        // Broken.material is JSON cut off in the middle, Broken.mesh has the right first four
        // bytes and nothing after them, and Materials/Nowhere is not written at all.
        ASSERT_TRUE(engine::MeshFile::Write(Resource("Meshes/X.mesh"), *quad));
        world_->WriteText("resources/Materials/Y.material",
                          R"({"shader": "Unlit", "colors": {"_Color": [0, 1, 0, 1]}})");
        world_->WriteText("resources/Materials/Broken.material", R"({"shader": "Unlit", "colors": )");
        world_->WriteText("resources/Meshes/Broken.mesh", "LMSH");
        world_->WriteScene("Quad", QuadScene(c.mesh, c.material));
        ASSERT_TRUE(engine::SceneManager::LoadScene("Quad"));
        world_->RunFrames(1);
        auto* renderer = engine::FindObjectOfType<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->mesh != nullptr, c.drawn);
        // The index of the case, 0 to 4, keeps the frame names apart. The subtraction works only
        // because c is a reference into the array; a copy would have an unrelated address.
        Frame(std::string("asset-scene-") + std::to_string(&c - cases));
        EXPECT_TRUE(Near(Centre(), c.centre));
        // This pixel lies near the corner, outside the quad, and must show the background in every
        // case. It proves that the centre colour comes from the quad and not from the clear.
        EXPECT_TRUE(Near(Pixel(3, 3), {0, 0, 0.2f, 1}));
    }
}

// The world builder's sample scene, from the build's data folder: loads with no error line,
// draws with real assets, and its button and slider reach the lamp and the sun.
TEST(SampleScene, LoadsHeadlessWithoutErrorsAndItsControlsWork) {
    test::World world;
    // Points the loader at the build's output in place of the test world's own folder. It has to
    // come before LoadScene, and the world builder must already have written its data there.
    engine::Paths::SetDataDir(std::filesystem::path(LINTAS_BINARY_DIR) / "data");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Sample"));
    world.RunFrames(120);
    // front() runs only when the expectation fails, since gtest evaluates the streamed message
    // just then. It is therefore not called on an empty list.
    EXPECT_TRUE(test::ErrorLines().empty()) << test::ErrorLines().front();

    const auto renderers = engine::FindObjectsOfType<engine::MeshRenderer>();
    // A lower bound, so the scene may grow. It also keeps the loop below from passing on an empty
    // list.
    EXPECT_GE(renderers.size(), 8u);
    for (const auto* r : renderers) {
        EXPECT_NE(r->mesh, nullptr) << r->gameObject().name();
        ASSERT_FALSE(r->sharedMaterials.empty()) << r->gameObject().name();
        EXPECT_NE(r->sharedMaterial(), nullptr) << r->gameObject().name();
    }
    // A mesh with a path came through Resources. An empty path would mean one that no scene file
    // can name.
    EXPECT_NE(engine::Resources::PathOf(engine::FindByName("Field")->GetComponent<engine::MeshRenderer>()->mesh), "");

    engine::GameObject* post = engine::FindByName("LampPost");
    ASSERT_NE(post, nullptr);
    auto* lampLight = post->GetComponentInChildren<engine::Light>();
    ASSERT_NE(lampLight, nullptr);
    // Looked up while the bulb is still active, and the pointer is kept, because the first click
    // switches the object off.
    engine::GameObject* bulb = engine::FindByName("Bulb");
    ASSERT_NE(bulb, nullptr);
    auto* button = engine::FindByName("LampButton")->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // One click must switch off both the light component and the bulb object, and the second must
    // bring both back. This also requires the scene to start with the lamp lit.
    button->Click();
    EXPECT_FALSE(lampLight->enabled());
    EXPECT_FALSE(bulb->activeSelf());
    button->Click();
    EXPECT_TRUE(lampLight->enabled());
    EXPECT_TRUE(bulb->activeSelf());

    auto* slider = engine::FindByName("SunSlider")->GetComponent<engine::Slider>();
    auto* sun = engine::FindByName("Sun")->GetComponent<engine::Light>();
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(sun, nullptr);
    // The value must reach the sun through the scene's own wiring, unscaled: 0.4 on the slider is
    // an intensity of 0.4.
    slider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(sun->intensity, 0.4f);
    EXPECT_TRUE(test::ErrorLines().empty());
    EXPECT_TRUE(engine::RenderSettings::fog) << "the scene's atmosphere is in force";
    EXPECT_NE(engine::RenderSettings::skyMaterial, nullptr);
}

// A name from a file can make a path the system refuses to look at (a part longer than a
// file name may be): it is a file that is not there, never an exception out of the reader.
TEST(AssetFiles, ANameTooLongForTheSystemIsAFileThatIsNotThere) {
    test::World world;
    // 300 characters is more than the 255 that common file systems allow for one name. Asking
    // std::filesystem about such a path without an error code throws instead of answering "not
    // there".
    const std::string longName(300, 't');
    world.WriteText("resources/Materials/Long.material",
                    "{\"shader\": \"Lit\", \"textures\": {\"_MainTex\": \"" + longName + "\"}}");
    // Here the material's own file has a short name and the long one is inside it, as a texture.
    // Only the absence of an exception is checked, not what the load returns.
    EXPECT_NO_THROW(Resources::LoadObject("Materials/Long"));
    // From here on the long name is the requested path itself, tried through each way in: loading,
    // asking whether it exists, and loading a scene. Each must answer as for a missing file.
    EXPECT_NO_THROW(EXPECT_EQ(Resources::LoadObject("Materials/" + longName), nullptr));
    EXPECT_NO_THROW(EXPECT_FALSE(Resources::Exists("Materials/" + longName)));
    EXPECT_NO_THROW(EXPECT_FALSE(engine::SceneManager::LoadScene(longName)));
}
