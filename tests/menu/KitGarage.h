// The garage's customisation panel in small, for the body-kit and camber tests: the menu
// controller with vehicle templates (each with its VehicleView, the five kit switchers over
// named item objects, four wheels with camber pivots and rim sets, a "Body" the ride height
// moves), and the panel with its seven sections, the five selections, the shop, its money,
// the buy window, the offer, the locks and price captions and the camber section.
#pragma once
#include "core/StoreKeys.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/CamberManager.h"
#include "menu/CustomCar.h"
#include "menu/MenuManager.h"
#include "menu/OnShow.h"
#include "menu/T_FrontBumper.h"
#include "menu/T_FrontBumperSelection.h"
#include "menu/T_Money.h"
#include "menu/T_RearBumper.h"
#include "menu/T_RearBumperSelection.h"
#include "menu/T_RingSelection.h"
#include "menu/T_Rings.h"
#include "menu/T_Shop.h"
#include "menu/T_SideSkirt.h"
#include "menu/T_SideSkirtSelection.h"
#include "menu/T_Spoiler.h"
#include "menu/T_SpoilerSelection.h"
#include "menu/VehicleCamber.h"
#include "support/World.h"
#include "vehicle/VehicleView.h"

#include <string>
#include <tuple>
#include <vector>

namespace kits {

using engine::GameObject;

// Looked up on each call and never kept, so a caller always works on the store instance current at
// that moment.
inline engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// The index carries meaning: even is left, odd is right, and 0 and 1 are the front axle.
// Template's pivot list follows the same order, so reordering one without the other would mix up
// the wheels.
inline const char* const kWheels[] = {"FL", "FR", "RL", "RR"};

// Items per category on every vehicle and in the shop (the rims have their five designs).
inline int ItemsOf(ItemType t) { return t == ItemType::Rims ? 5 : 3; }
// No two items share a price: items are 400 apart, while the category adds at most 40. Item 2 of
// the rims (value 3) costs 600 + 800 + 30 = 1430, so a wrong price shows which item or category
// was mixed up.
inline int PriceOf(ItemType t, int item) { return 600 + 400 * item + 10 * static_cast<int>(t); }

// The constructor only builds and wires the objects, with the controller and panel switched off. A
// test writes its stored values, constructs this, calls Start() and then presses keys through
// Open() or the members. The members are plain pointers that are never released here, so the
// Garage must not be used after its world is gone.
struct Garage {
    // `carIDs`: the garage index each template's VehicleView carries, in list order.
    // `wheelTurn`: the wheels' camber pivots as the model was built (turned about x).
    explicit Garage(test::World& w, std::vector<int> carIDs = {0, 1}, float wheelTurn = 0, float bodyHeight = 0)
        : world(&w) {
        controller = &w.Object("MenuController");
        // Switched off before the component is added, so MenuManager does not begin running while
        // its lists and canvases are still empty. Start() switches it on.
        controller->SetActive(false);
        mm = &controller->AddComponent<MenuManager>();
        // A position in the list and a carID are separate things: with {3, 4}, vehicles[0] carries
        // carID 3, which lets a test tell store keys by ID from keys by position.
        for (int id : carIDs) mm->vehicles.push_back(&Template(w, id, wheelTurn, bodyHeight));
        mm->CanvasGarage = &w.Object("CanvasGarage");
        mm->CanvasMap = &w.Object("CanvasMap");
        mm->CanvasSettings = &w.Object("CanvasSettings");

        panel = &w.Object("CanvasCustom");
        // Off while its components are filled in, for the same reason as the controller. Section()
        // parents to this object, so `panel` must be set before the first section is made.
        panel->SetActive(false);
        mm->CanvasCustom = panel;
        custom = &panel->AddComponent<CustomCar>();
        money = &panel->AddComponent<T_Money>();
        money->totalMoneyText = &w.Add<engine::Text>("Uang");
        money->showOfferWindow = &w.Object("Offer");
        money->showOfferWindow->SetActive(false);
        shop = &panel->AddComponent<T_Shop>();
        shop->shopWindow = &w.Object("ShopWindow");
        shop->shopWindow->SetActive(false);
        shop->windowPriceText = &w.Add<engine::Text>("WindowPrice");

        // A reference to the field itself, so the assignment below fills custom->Livery.
        GameObject*& livery = custom->Livery;
        livery = &Section("Livery");
        custom->FrontBumper = &Section("FrontBumper");
        // The slots follow the numeric values of ItemType, because Selection() casts the type
        // straight to an index.
        selections[0] = &custom->FrontBumper->AddComponent<T_FrontBumperSelection>();
        custom->RearBumper = &Section("RearBumper");
        selections[1] = &custom->RearBumper->AddComponent<T_RearBumperSelection>();
        custom->SideSkirt = &Section("SideSkirt");
        selections[2] = &custom->SideSkirt->AddComponent<T_SideSkirtSelection>();
        custom->Rims = &Section("Rims");
        selections[3] = &custom->Rims->AddComponent<T_RingSelection>();
        custom->Spoiler = &Section("Spoiler");
        selections[4] = &custom->Spoiler->AddComponent<T_SpoilerSelection>();
        custom->Camber = &Section("Camber");
        camber = &custom->Camber->AddComponent<CamberManager>();
        camber->menuManager = mm;
        // The tuples hold the addresses of CamberManager's slider fields, so writing through
        // `slider` sets the field. The ranges are ±10 for the two camber sliders and ±0.1 for the
        // ride height.
        for (auto [slider, low, high] : {std::tuple{&camber->frontChamberSlider, -10.0f, 10.0f},
                                         std::tuple{&camber->rearChamberSlider, -10.0f, 10.0f},
                                         std::tuple{&camber->airSusSlider, -0.1f, 0.1f}}) {
            *slider = &w.Add<engine::Slider>("Slider");
            (*slider)->minValue = low;
            (*slider)->maxValue = high;
        }
        camber->frontValueText = &w.Add<engine::Text>("FrontValue");

        for (ItemType t : kItemTypes) {
            const auto k = static_cast<std::size_t>(t);
            // Price, lock and caption are added in the same pass, so index i means the same item
            // in all three lists.
            for (int i = 0; i < ItemsOf(t); ++i) {
                Prices(t).push_back(PriceOf(t, i));
                locks[k].push_back(&w.Object("Lock", {}, &panel->transform()));
                captions[k].push_back(&w.Add<engine::Text>("Caption"));
            }
        }
        // Handed over only after the loop, when the lists are full. Locks() goes on reading this
        // struct's own lists, which point to the same objects.
        shop->FrontBumperLocks = locks[0];
        shop->RearBumperLocks = locks[1];
        shop->SideSkirtLocks = locks[2];
        shop->RimsLocks = locks[3];
        shop->SpoilerLocks = locks[4];
        shop->FrontBumperPriceTexts = captions[0];
        shop->RearBumperPriceTexts = captions[1];
        shop->SideSkirtPriceTexts = captions[2];
        shop->RimsPriceTexts = captions[3];
        shop->SpoilerPriceTexts = captions[4];
    }

    // A vehicle template: inactive, tagged "Player", its parts named as the world builder
    // names them.
    static GameObject& Template(test::World& w, int carID, float wheelTurn, float bodyHeight) {
        GameObject& v = w.Object("Vehicle" + std::to_string(carID));
        v.setTag("Player");
        v.SetActive(false);
        v.AddComponent<VehicleView>().carID = carID;
        // The kit items hang under the body and so move with the ride height. The wheels below are
        // parented to the vehicle and stay where they are.
        GameObject& body = w.Object("Body", {0, bodyHeight, 0}, &v.transform());
        // Makes three items with only item 0 on, the look of a vehicle with nothing fitted. The
        // count has to agree with ItemsOf for the categories other than rims.
        auto items = [&](const std::string& category) {
            std::vector<GameObject*> out;
            for (int i = 0; i < 3; ++i) {
                out.push_back(&w.Object(category + "_" + std::to_string(i), {}, &body.transform()));
                out.back()->SetActive(i == 0);
            }
            return out;
        };
        v.AddComponent<T_FrontBumper>().FrontBumpers = items("FrontBumper");
        v.AddComponent<T_RearBumper>().RearBumpers = items("RearBumper");
        v.AddComponent<T_SideSkirt>().SideSkirts = items("SideSkirt");
        v.AddComponent<T_Spoiler>().Spoilers = items("Spoiler");
        auto& rings = v.AddComponent<T_Rings>();
        auto& camber = v.AddComponent<VehicleCamber>();
        camber.AirSus = &body;
        // Addresses of the component's fields, in kWheels order, so that the loop can fill them by
        // index.
        GameObject** pivots[] = {&camber.WheelFL, &camber.WheelFR, &camber.WheelRL, &camber.WheelRR};
        std::vector<GameObject*>* sets[] = {&rings.Ring_0, &rings.Ring_1, &rings.Ring_2, &rings.Ring_3, &rings.Ring_4};
        for (int k = 0; k < 4; ++k) {
            // For example, k = 1 (FR) gives x = 1, z = 2, and k = 2 (RL) gives x = -1, z = -2.
            const float x = k % 2 == 0 ? -1.0f : 1.0f, z = k < 2 ? 2.0f : -2.0f;
            GameObject& wheel = w.Object(std::string("Wheel") + kWheels[k], {x, 0.5f, z}, &v.transform());
            GameObject& pivot = w.Object(std::string("Camber") + kWheels[k], {}, &wheel.transform());
            // The turn goes on the pivot and not on the wheel, since the pivot is what
            // VehicleCamber leans. It is the built pose that the stored camber is measured from.
            pivot.transform().setLocalEulerAngles({wheelTurn, 0, 0});
            *pivots[k] = &pivot;
            // Each pass of the wheel loop adds one rim to every design, so each set ends with four
            // objects, one per wheel. Showing() counts on that four.
            for (int d = 0; d < 5; ++d) {
                sets[d]->push_back(&w.Object("Ring_" + std::to_string(d), {}, &pivot.transform()));
                sets[d]->back()->SetActive(d == 0);
            }
        }
        return v;
    }

    GameObject& Section(const std::string& name) {
        GameObject& s = world->Object(name, {}, &panel->transform());
        s.SetActive(name == "Livery");
        return s;
    }

    // Returns the shop's own list, so the constructor's push_back fills the shop directly. The
    // spoiler case leaves the switch to share the final return, which gives every path a value.
    std::vector<int>& Prices(ItemType t) {
        switch (t) {
            case ItemType::FrontBumper: return shop->FrontBumperPrice;
            case ItemType::RearBumper: return shop->RearBumperPrice;
            case ItemType::SideSkirt: return shop->SideSkirtPrice;
            case ItemType::Rims: return shop->RimsPrice;
            case ItemType::Spoiler: break;
        }
        return shop->SpoilerPrice;
    }

    // The menu runs its first frame with the panel shown on the livery section.
    void Start() {
        controller->SetActive(true);
        // This frame lets MenuManager start before the customisation key is pressed. Values a test
        // wants read at the start must be in the store before this.
        world->RunFrames(1);
        mm->TombolCustom();
        world->RunFrames(1);
    }
    // The section of `t` shown (CustomCar's key), one frame run.
    void Open(ItemType t) {
        switch (t) {
            case ItemType::FrontBumper: custom->TombolFrontBumper(); break;
            case ItemType::RearBumper: custom->TombolRearBumper(); break;
            case ItemType::SideSkirt: custom->TombolSideSkirt(); break;
            case ItemType::Rims: custom->TombolRims(); break;
            case ItemType::Spoiler: custom->TombolSpoiler(); break;
        }
        // Gives the components of the section just shown a frame to run before the test looks at
        // them.
        world->RunFrames(1);
    }
    KitSelection& Selection(ItemType t) { return *selections[static_cast<std::size_t>(t)]; }

    // Takes the vehicle as an argument so that it also serves a copy such as the drive's. The
    // result is null for a null vehicle or one without a switcher of that type.
    static KitSwitcher* Switcher(GameObject* vehicle, ItemType t) {
        if (!vehicle) return nullptr;
        for (KitSwitcher* s : vehicle->GetComponents<KitSwitcher>())
            if (s->itemType() == t) return s;
        return nullptr;
    }
    // The item of `t` the vehicle on show shows, read off its objects: -1 none, -2 a mix.
    static int Showing(ItemType t) {
        GameObject* v = VehicleOnShow();
        int showing = -1;
        if (t == ItemType::Rims) {
            auto* rings = v ? v->GetComponent<T_Rings>() : nullptr;
            if (!rings) return -1;
            const std::vector<GameObject*>* sets[] = {&rings->Ring_0, &rings->Ring_1, &rings->Ring_2, &rings->Ring_3, &rings->Ring_4};
            for (int d = 0; d < 5; ++d) {
                int on = 0;
                for (GameObject* o : *sets[d]) on += o->activeSelf() ? 1 : 0;
                // A design counts only when all four wheels wear it, and one to three rims on is a
                // mix at once. If designs 1 and 3 are both complete, `showing` goes from -1 to 1
                // to -2, and a further complete design leaves it at -2.
                if (on == 4) showing = showing == -1 ? d : -2;
                else if (on != 0) return -2;
            }
            return showing;
        }
        // Stays null when there is no vehicle or it lacks the component for `t`, which then reads
        // as -1, the same as no item on.
        const std::vector<GameObject*>* items = nullptr;
        if (auto* s = v ? v->GetComponent<T_FrontBumper>() : nullptr; s && t == ItemType::FrontBumper) items = &s->FrontBumpers;
        if (auto* s = v ? v->GetComponent<T_RearBumper>() : nullptr; s && t == ItemType::RearBumper) items = &s->RearBumpers;
        if (auto* s = v ? v->GetComponent<T_SideSkirt>() : nullptr; s && t == ItemType::SideSkirt) items = &s->SideSkirts;
        if (auto* s = v ? v->GetComponent<T_Spoiler>() : nullptr; s && t == ItemType::Spoiler) items = &s->Spoilers;
        if (!items) return -1;
        for (std::size_t i = 0; i < items->size(); ++i)
            if ((*items)[i]->activeSelf()) showing = showing == -1 ? static_cast<int>(i) : -2;
        return showing;
    }
    // Which locks of `t` show, as a string of 0 and 1 ("100": item 0 locked).
    std::string Locks(ItemType t) const {
        // Reads each lock's own switch and not its parents', so the answer does not depend on
        // whether the panel is in view.
        std::string out;
        for (GameObject* l : locks[static_cast<std::size_t>(t)]) out += l->activeSelf() ? '1' : '0';
        return out;
    }
    bool WindowOpen() const { return shop->shopWindow->activeSelf(); }
    bool OfferOpen() const { return money->showOfferWindow->activeSelf(); }

    test::World* world;
    GameObject* controller = nullptr;
    MenuManager* mm = nullptr;
    GameObject* panel = nullptr;
    CustomCar* custom = nullptr;
    T_Money* money = nullptr;
    T_Shop* shop = nullptr;
    CamberManager* camber = nullptr;
    // This array and the two below are indexed by the numeric value of ItemType.
    KitSelection* selections[5] = {};
    std::vector<GameObject*> locks[5];
    std::vector<engine::Text*> captions[5];
};

}  // namespace kits
