// Liveries on a menu built in code: what a vehicle wears at every start (built-in bought, none,
// a gallery picture, a picture that cannot be read), buying at the price and one short, an
// owned livery refused, a preview put back when the player moves on, the gallery pick through
// the file dialog, and the drive's vehicle dressed when the drive starts without the menu.
#include "menu/MenuManager.h"

#include "core/GameManager.h"
#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/files/FileDialog.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "menu/CustomCar.h"
#include "menu/OwnedLivery.h"
#include "support/DriveScene.h"
#include "support/World.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Texture;

namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A small PNG of one colour, `w` × `h`.
void WritePng(const fs::path& file, int w, int h) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w * h * 3), 200);
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(AppendBytes, &out, w, h, 3, rgb.data(), w * 3);
    WriteBytes(file, out);
}

// The player's pictures folder: two pictures, one file that only looks like one.
struct Pictures {
    Pictures() : dir(test::MakeTempDir("lintas-livery")) {
        WritePng(dir / "bus.png", 8, 4);
        WritePng(dir / "pantai.png", 6, 6);
        WriteBytes(dir / "rusak.png", {'b', 'u', 'k', 'a', 'n', '\n'});
    }
    ~Pictures() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string operator()(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

// What lasts for the whole run: the built-in liveries, and two vehicles' body materials with
// their factory pictures. A new run starts with every body on its factory picture and no
// gallery picture held.
struct Depot {
    Depot() {
        for (int n = 1; n < OwnedLivery::kCount; ++n)
            engine::Resources::Register(OwnedLivery::BuiltInPath(n), Texture::Solid(engine::Color::White(), "built-in"));
        for (int i = 0; i < 2; ++i) {
            factory.push_back(Texture::Solid(engine::Color::Black(), "factory"));
            bodies.push_back(std::make_unique<engine::Material>());
        }
        NewRun();
    }
    void NewRun() {
        OwnedLivery::ReleaseAll();
        for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->setMainTexture(factory[i].get());
    }
    Texture* body(int i) const { return bodies[static_cast<std::size_t>(i)]->mainTexture(); }
    static Texture* BuiltIn(int n) { return engine::Resources::Load<Texture>(OwnedLivery::BuiltInPath(n)); }
    Texture* Factory(int i) const { return factory[static_cast<std::size_t>(i)].get(); }
    std::vector<std::unique_ptr<Texture>> factory;
    std::vector<std::unique_ptr<engine::Material>> bodies;
};

// The menu in small, every object under one root so a restart can take it all away: the
// controller (inactive until Start), two vehicle templates, the garage and customisation
// panels with the livery section and a body-kit section under the latter, the offer and
// money panels, the livery texts.
struct Menu {
    Menu(test::World& w, Depot& run) : world(&w) {
        root = &w.Object("MenuRoot");
        auto object = [&](const std::string& name, GameObject* parent, bool active) -> GameObject& {
            GameObject& o = w.Object(name, {}, parent ? &parent->transform() : &root->transform());
            o.SetActive(active);
            return o;
        };
        controller = &object("MenuController", nullptr, false);
        mm = &controller->AddComponent<MenuManager>();
        for (int i = 0; i < 2; ++i) {
            GameObject& v = object("Vehicle" + std::to_string(i), nullptr, false);
            v.setTag("Player");
            mm->vehicles.push_back(&v);
            mm->vehicleMaterial.push_back(run.bodies[static_cast<std::size_t>(i)].get());
            mm->vehicleLivery.push_back(run.Factory(i));
        }
        mm->vehicleNames = {"Angkot", "Bus Kota"};
        mm->Values = {0, 12500};
        mm->CanvasGarage = &object("CanvasGarage", nullptr, false);
        mm->CanvasCustom = &object("CanvasCustom", nullptr, true);
        custom = &mm->CanvasCustom->AddComponent<CustomCar>();
        custom->Livery = mm->LiverySection = &object("Livery", mm->CanvasCustom, true);
        custom->FrontBumper = &object("FrontBumper", mm->CanvasCustom, false);
        mm->LiveryShop = &object("LiveryShop", nullptr, false);
        mm->Shop = &object("Shop", nullptr, false);
        mm->warningPanel = &object("Warning", nullptr, false);
        mm->WarningConnection = &object("WarningConnection", nullptr, false);
        mm->LiveryAdKey = &object("AdsLivery", mm->LiveryShop, true);
        for (engine::Text** text : {&mm->LiveryText, &mm->LiveryShopText, &mm->LiveryMessage, &mm->LiveryBuyText})
            *text = &object("Text", nullptr, true).AddComponent<engine::Text>();
    }
    void Start() {
        controller->SetActive(true);
        world->RunFrames(1);
    }
    // The menu left (to the drive and back): everything it made is gone.
    void Close() {
        for (GameObject* shown : engine::FindAllWithTag("Player")) engine::DestroyNow(shown);
        engine::DestroyNow(root);
    }
    std::string message() const { return mm->LiveryMessage->text; }

    test::World* world;
    GameObject* root = nullptr;
    GameObject* controller = nullptr;
    MenuManager* mm = nullptr;
    CustomCar* custom = nullptr;
};

bool Logged(const std::string& line) {
    for (const engine::LogLine& l : engine::Log::History())
        if (l.text == line) return true;
    return false;
}

}  // namespace

// Each stored state, read by a first start, by the menu started again in the same run (back
// from a drive) and by the menu of a new run: the body shows the owned livery every time, the
// gallery picture wins, and a picture that cannot be read leaves the built-in livery on with
// a message and every key as it was.
TEST(Livery, TheOwnedLiveryIsOnTheBodyAtEveryStart) {
    enum Shows { Factory, BuiltIn7, Picture };
    struct Case {
        const char* name;
        int number;              // "Livery0"; 0 is also the absent key
        const char* picture;     // "Gambar0"; null: absent
        Shows shows;
        bool message;
    };
    const Case cases[] = {
        {"nothing bought", 0, nullptr, Factory, false},
        {"built-in 7 bought", 7, nullptr, BuiltIn7, false},
        {"a gallery picture over built-in 7", 7, "bus.png", Picture, false},
        {"a picture that is not one", 7, "rusak.png", BuiltIn7, true},
        {"a picture that has gone", 7, "hilang.png", BuiltIn7, true},
        {"an unreadable picture, nothing bought", 0, "rusak.png", Factory, true},
    };
    Pictures pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        Depot run;
        if (c.number) Store().SetInt(StoreKeys::LiveryKey(0), c.number);
        if (c.picture) Store().SetString(StoreKeys::GambarKey(0), pictures(c.picture));
        for (const char* start : {"first start", "again in the same run", "a new run"}) {
            SCOPED_TRACE(start);
            if (std::string(start) == "a new run") run.NewRun();
            Menu m(world, run);
            m.Start();
            switch (c.shows) {
            case Factory: EXPECT_EQ(run.body(0), run.Factory(0)); break;
            case BuiltIn7: EXPECT_EQ(run.body(0), Depot::BuiltIn(7)); break;
            case Picture:
                ASSERT_NE(OwnedLivery::Held(0), nullptr);
                EXPECT_EQ(run.body(0), OwnedLivery::Held(0));
                EXPECT_EQ(run.body(0)->width(), 8);
                break;
            }
            EXPECT_EQ(m.mm->LiveryText->text, std::to_string(c.number));
            EXPECT_EQ(!m.message().empty(), c.message) << m.message();
            if (c.message) {
                EXPECT_NE(m.message().find(c.picture), std::string::npos) << "names the file";
            }
            EXPECT_EQ(Store().GetInt(StoreKeys::LiveryKey(0)), c.number);
            EXPECT_EQ(Store().HasKey(StoreKeys::GambarKey(0)), c.picture != nullptr);
            EXPECT_EQ(run.body(1), run.Factory(1)) << "the other vehicle is untouched";
            m.Close();
        }
    }
}

TEST(Livery, BuyingTakesTheExactPriceAndNeverSellsWhatIsOwned) {
    struct Case {
        const char* name;
        int wallet, counter;
        int owned;          // stored built-in livery
        bool picture;       // a gallery picture stored
        int preview;        // the livery tried on before Beli
        bool bought;
        bool shop, warning; // the money offer, the no-gift warning
        bool refused;       // the offer says the livery is owned
    };
    const Case cases[] = {
        {"exactly the price", 2000, 2, 0, false, 12, true, false, false, false},
        {"exactly the price over a gallery picture", 2000, 2, 3, true, 12, true, false, false, false},
        {"one short, gifts left", 1999, 2, 0, false, 12, false, true, false, false},
        {"one short, no gift left", 1999, 0, 0, false, 12, false, false, true, false},
        {"the livery it owns", 9000, 2, 12, false, 12, false, false, false, true},
        {"the factory picture", 9000, 2, 5, false, 0, false, false, false, true},
    };
    Pictures pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        Depot run;
        Store().SetInt(StoreKeys::Currency, c.wallet);
        Store().SetInt(StoreKeys::LiveryKey(0), c.owned);
        if (c.picture) Store().SetString(StoreKeys::GambarKey(0), pictures("bus.png"));
        Menu m(world, run);
        m.Start();
        m.mm->counter = c.counter;
        m.mm->PasangLivery(c.preview);
        EXPECT_EQ(m.mm->LiveryShop->activeSelf(), c.preview != c.owned && c.preview != 0) << "offered";
        m.mm->BeliLivery();
        EXPECT_EQ(Store().GetInt(StoreKeys::Currency), c.bought ? c.wallet - 2000 : c.wallet);
        EXPECT_EQ(Store().GetInt(StoreKeys::LiveryKey(0)), c.bought ? c.preview : c.owned);
        EXPECT_EQ(Store().HasKey(StoreKeys::GambarKey(0)), c.picture && !c.bought);
        EXPECT_EQ(m.mm->Shop->activeSelf(), c.shop);
        EXPECT_EQ(m.mm->warningPanel->activeSelf(), c.warning);
        // Bought: the offer closes; refused: it stays up and says why.
        EXPECT_EQ(m.mm->LiveryShop->activeSelf(), (!c.bought && c.preview != c.owned && c.preview != 0) || c.refused);
        EXPECT_EQ(m.mm->LiveryShopText->text.find("sudah milikmu") != std::string::npos, c.refused)
            << m.mm->LiveryShopText->text;
        if (c.refused) {
            // Nor is it given for an ad: no ad is asked for (none is loaded here, so asking
            // would show the connection warning).
            m.mm->AdsLivery();
            EXPECT_FALSE(m.mm->RewardedLivery);
            EXPECT_FALSE(m.mm->WarningConnection->activeSelf());
        }
        if (c.bought) {
            EXPECT_EQ(m.mm->LiveryText->text, std::to_string(c.preview));
            // Bought is owned: leaving keeps it on, and the next run puts it back.
            m.mm->TombolGarage();
            world.RunFrames(1);
            EXPECT_EQ(run.body(0), Depot::BuiltIn(c.preview));
            m.Close();
            run.NewRun();
            Menu again(world, run);
            again.Start();
            EXPECT_EQ(run.body(0), Depot::BuiltIn(c.preview));
        }
    }
}

// A livery bought before a gallery picture was chosen is still owned: the offer puts it back
// on in place of the picture ("Pakai"), for nothing and with no ad, and it stays on.
TEST(Livery, ALiveryOwnedUnderAPictureGoesBackOnForNothing) {
    Pictures pictures;
    test::World world;
    Depot run;
    Store().SetInt(StoreKeys::Currency, 9000);
    Store().SetInt(StoreKeys::LiveryKey(0), 12);
    Store().SetString(StoreKeys::GambarKey(0), pictures("bus.png"));
    Menu m(world, run);
    m.Start();
    ASSERT_EQ(run.body(0), OwnedLivery::Held(0));
    m.mm->PasangLivery(12);
    EXPECT_TRUE(m.mm->LiveryShop->activeSelf());
    EXPECT_EQ(m.mm->LiveryBuyText->text, "Pakai");
    EXPECT_FALSE(m.mm->LiveryAdKey->activeSelf());
    m.mm->AdsLivery();
    EXPECT_FALSE(m.mm->WarningConnection->activeSelf()) << "no ad is asked for";
    m.mm->BeliLivery();
    EXPECT_EQ(Store().GetInt(StoreKeys::Currency), 9000);
    EXPECT_EQ(Store().GetInt(StoreKeys::LiveryKey(0)), 12);
    EXPECT_FALSE(Store().HasKey(StoreKeys::GambarKey(0)));
    EXPECT_FALSE(m.mm->LiveryShop->activeSelf());
    EXPECT_EQ(OwnedLivery::Held(0), nullptr);
    m.mm->TombolGarage();
    world.RunFrames(1);
    EXPECT_EQ(run.body(0), Depot::BuiltIn(12));
    // Another livery tried on afterwards is for sale again, with its ad.
    m.mm->TombolCustom();
    m.mm->PasangLivery(13);
    EXPECT_EQ(m.mm->LiveryBuyText->text, "Beli 2000");
    EXPECT_TRUE(m.mm->LiveryAdKey->activeSelf());
}

// A preview the player did not pay for stays on while the livery section is in view and goes
// back to the owned livery (a built-in one, or the gallery picture) once the player moves on.
TEST(Livery, AnUnpaidPreviewIsPutBackWhenThePlayerMovesOn) {
    enum Leave { Browse, OtherSection, OtherPanel, Drive };
    const struct {
        const char* name;
        Leave leave;
    } ways[] = {{"browsing to the next vehicle", Browse},
                {"another customisation section", OtherSection},
                {"the garage panel", OtherPanel},
                {"starting the drive", Drive}};
    Pictures pictures;
    for (bool picture : {false, true}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.name) + (picture ? ", a gallery picture owned" : ", built-in 7 owned"));
            test::World world;
            Depot run;
            Store().SetInt(StoreKeys::LiveryKey(0), 7);
            if (picture) Store().SetString(StoreKeys::GambarKey(0), pictures("bus.png"));
            Menu m(world, run);
            m.Start();
            Texture* owned = run.body(0);
            m.mm->PasangLivery(12);
            world.RunFrames(3);
            ASSERT_EQ(run.body(0), Depot::BuiltIn(12)) << "tried on while the section is in view";
            switch (way.leave) {
            case Browse: m.mm->NextCar(); break;
            case OtherSection: m.custom->TombolFrontBumper(); break;
            case OtherPanel: m.mm->TombolGarage(); break;
            case Drive: m.mm->TombolPlay(); break;
            }
            world.RunFrames(1);
            EXPECT_EQ(run.body(0), owned);
            EXPECT_FALSE(m.mm->LiveryShop->activeSelf());
            EXPECT_EQ(Store().GetInt(StoreKeys::LiveryKey(0)), 7);
            EXPECT_EQ(Store().HasKey(StoreKeys::GambarKey(0)), picture);
        }
    }
}

// The gallery key opens the file dialog on the pictures folder; a picture chosen there is put
// on and stored, one that cannot be read changes nothing but the message, a new one replaces
// (and frees) the old, a cancel changes nothing, and Reset puts the factory picture back.
TEST(Livery, GalleryPicturesComeThroughTheFileDialog) {
    Pictures pictures;
    const char* saved = std::getenv("XDG_PICTURES_DIR");
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_PICTURES_DIR", pictures.dir.c_str(), 1);
    {
        test::World world;
        Depot run;
        Store().SetInt(StoreKeys::LiveryKey(0), 7);
        Menu m(world, run);
        m.Start();
        // Rows by name: bus.png, pantai.png, rusak.png.
        const auto pick = [&](std::optional<int> row) {
            m.mm->CariGambarBody();
            auto* dialog = engine::FindObjectOfType<engine::FileDialog>();
            ASSERT_NE(dialog, nullptr);
            if (row) {
                dialog->TapRow(*row);
                dialog->Activate();
                dialog->Answer(true);
            } else {
                dialog->Cancel();
            }
            world.RunFrames(1);
        };

        pick(0);
        Texture* bus = OwnedLivery::Held(0);
        ASSERT_NE(bus, nullptr);
        EXPECT_EQ(run.body(0), bus);
        EXPECT_EQ(bus->width(), 8);
        EXPECT_TRUE(Logged("Image path: " + pictures("bus.png")));
        EXPECT_EQ(Store().GetString(StoreKeys::GambarKey(0)), pictures("bus.png"));
        EXPECT_EQ(Store().GetInt(StoreKeys::LiveryKey(0)), 7) << "a picture keeps the bought number";

        pick(2);
        EXPECT_NE(m.message().find("rusak.png"), std::string::npos) << m.message();
        EXPECT_EQ(run.body(0), bus);
        EXPECT_EQ(OwnedLivery::Held(0), bus);
        EXPECT_EQ(Store().GetString(StoreKeys::GambarKey(0)), pictures("bus.png"));

        pick(std::nullopt);
        EXPECT_TRUE(Logged("Image path: "));
        EXPECT_EQ(run.body(0), bus);

        pick(1);
        EXPECT_EQ(run.body(0)->width(), 6);
        EXPECT_EQ(OwnedLivery::Held(0), run.body(0));
        EXPECT_FALSE(engine::Object::IsAlive(bus)) << "one picture per vehicle: the old one is freed";
        EXPECT_EQ(Store().GetString(StoreKeys::GambarKey(0)), pictures("pantai.png"));

        m.mm->ResetLivery();
        EXPECT_EQ(run.body(0), run.Factory(0));
        EXPECT_EQ(OwnedLivery::Held(0), nullptr);
        EXPECT_EQ(Store().GetInt(StoreKeys::LiveryKey(0)), 0);
        EXPECT_FALSE(Store().HasKey(StoreKeys::GambarKey(0)));
    }
    if (before) setenv("XDG_PICTURES_DIR", before->c_str(), 1); else unsetenv("XDG_PICTURES_DIR");
}

namespace {

// A drive vehicle whose body draws with its builder-named body material.
nlohmann::json PaintedBus() {
    return {{"format", 1},
            {"objects",
             {{{"id", 1}, {"name", "TestBus"}, {"tag", "Player"}},
              {{"id", 2},
               {"name", "Body"},
               {"parent", 1},
               {"components",
                {{{"type", "MeshRenderer"},
                  {"fields", {{"sharedMaterials", {{{"asset", "Materials/Vehicles/TestBus-Body"}}}}}}}}}}}}};
}

}  // namespace

// Started straight in "Play" (no menu in this run), the vehicle wears what it owns.
TEST(Livery, TheDriveStartedWithoutTheMenuShowsTheOwnedLivery) {
    enum Shows { Factory, BuiltIn7, Picture };
    const struct {
        const char* name;
        int number;
        const char* picture;
        Shows shows;
    } cases[] = {{"nothing bought", 0, nullptr, Factory},
                 {"built-in 7", 7, nullptr, BuiltIn7},
                 {"a gallery picture", 7, "bus.png", Picture},
                 {"an unreadable picture", 7, "rusak.png", BuiltIn7}};
    Pictures pictures;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        Depot run;   // the built-in liveries
        auto* factory = &engine::Resources::Register("Textures/Vehicles/TestBus-Factory", Texture::Solid(engine::Color::Black()));
        auto& body = static_cast<engine::Material&>(
            engine::Resources::Register("Materials/Vehicles/TestBus-Body", std::make_unique<engine::Material>()));
        body.setMainTexture(Depot::BuiltIn(50));   // whatever it showed: the drive must set it
        Store().SetInt(StoreKeys::LiveryKey(0), c.number);
        if (c.picture) Store().SetString(StoreKeys::GambarKey(0), pictures(c.picture));
        test::DriveScene d(world);
        d.Tiles(8, [](int tile) { return test::EmptyTileScene("Terrain " + std::to_string(tile)); })
            .Spawns(8, [](int city) { return engine::Vec3(3000.0f * static_cast<float>(city) - 1500.0f, 0.5f, 0); })
            .Vehicles({{"TestBus", PaintedBus()}});
        d.Start();
        ASSERT_NE(d.gm->player, nullptr);
        switch (c.shows) {
        case Factory: EXPECT_EQ(body.mainTexture(), factory); break;
        case BuiltIn7: EXPECT_EQ(body.mainTexture(), Depot::BuiltIn(7)); break;
        case Picture:
            EXPECT_EQ(body.mainTexture(), OwnedLivery::Held(0));
            ASSERT_NE(body.mainTexture(), nullptr);
            EXPECT_EQ(body.mainTexture()->width(), 8);
            break;
        }
        EXPECT_EQ(Store().HasKey(StoreKeys::GambarKey(0)), c.picture != nullptr);
    }
}
