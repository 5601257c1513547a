// The driving keys the player can change: one key does one thing (a key taken from another
// control is swapped, or moved when the slot had none, and refused when it would leave that
// control without a key), keys the game needs elsewhere are refused, pad buttons and
// keyboard keys keep to their own columns, and a bad stored layout falls back to the
// built-in one with a warning.
#include "vehicle/KeyBindings.h"

#include "engine/app/Log.h"
#include "engine/store/SettingsStore.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Change = KeyBindings::Change;

// One change made to a fresh built-in layout: key is bound to slot of action, then two slots are
// read back, the one that was asked for and a second one.
struct BindCase {
    const char* what;
    DriveAction action;
    BindSlot slot;
    const char* key;
    Change change;
    // Afterwards: the slot and, where another control was touched, what it holds.
    const char* slotHolds;
    // Where no other slot is touched, this names one that must have stayed as it was: after the
    // free key "t" goes to the pedal's first slot, its second still reads "up".
    DriveAction other;
    BindSlot otherSlot;
    const char* otherHolds;
};

// The expected names rest on the built-in layout (w and up for the pedal, s for the brake), so a
// change there has to be followed here. A swap hands the old key over: the pedal takes s and the
// brake gets w. A move has nothing to hand back, so the pedal's first slot ends empty, which is
// allowed because up remains.
const BindCase kBindCases[] = {
    {"a free key", DriveAction::Gas, BindSlot::Key1, "t", Change::Bound, "t", DriveAction::Gas, BindSlot::Key2, "up"},
    {"the brake's key onto the pedal: swapped", DriveAction::Gas, BindSlot::Key1, "s", Change::Swapped, "s", DriveAction::Rem,
     BindSlot::Key1, "w"},
    {"the pedal's second key, a slot of the same control: swapped", DriveAction::Gas, BindSlot::Key1, "up", Change::Swapped,
     "up", DriveAction::Gas, BindSlot::Key2, "w"},
    {"an empty slot takes a key its control keeps another of: moved", DriveAction::RemTangan, BindSlot::Key2, "w",
     Change::Moved, "w", DriveAction::Gas, BindSlot::Key1, ""},
    {"an empty slot cannot take a gear's only key", DriveAction::RemTangan, BindSlot::Key2, "1", Change::Refused, "",
     DriveAction::GigiP, BindSlot::Key1, "1"},
    {"pad buttons swap too", DriveAction::Gas, BindSlot::Pad, "joystick 1 button 1", Change::Swapped, "joystick 1 button 1",
     DriveAction::Rem, BindSlot::Pad, "joystick 1 button 0"},
    {"a second pad drives as the first", DriveAction::GigiD, BindSlot::Pad, "joystick 2 button 12", Change::Bound,
     "joystick 1 button 12", DriveAction::GigiD, BindSlot::Key1, "4"},
    {"the key it already has", DriveAction::Kiri, BindSlot::Key1, "a", Change::Same, "a", DriveAction::Kiri, BindSlot::Key2,
     "left"},
    {"escape cancels a change", DriveAction::Gas, BindSlot::Key1, "escape", Change::Refused, "w", DriveAction::Gas,
     BindSlot::Key2, "up"},
    {"f11 is the fullscreen key", DriveAction::Gas, BindSlot::Key1, "f11", Change::Refused, "w", DriveAction::Gas,
     BindSlot::Key2, "up"},
    {"c is the camera key", DriveAction::Gas, BindSlot::Key1, "c", Change::Refused, "w", DriveAction::Gas, BindSlot::Key2,
     "up"},
    {"g is the winch key", DriveAction::Gas, BindSlot::Key1, "g", Change::Refused, "w", DriveAction::Gas, BindSlot::Key2,
     "up"},
    {"the pad's camera button", DriveAction::Gas, BindSlot::Pad, "joystick 1 button 10", Change::Refused,
     "joystick 1 button 0", DriveAction::Gas, BindSlot::Key1, "w"},
    {"a pad button in a keyboard column", DriveAction::Gas, BindSlot::Key1, "joystick 1 button 11", Change::Refused, "w",
     DriveAction::Gas, BindSlot::Key2, "up"},
    {"a keyboard key in the pad column", DriveAction::Gas, BindSlot::Pad, "g", Change::Refused, "joystick 1 button 0",
     DriveAction::Gas, BindSlot::Key1, "w"},
    {"no such key", DriveAction::Gas, BindSlot::Key1, "mouse 1", Change::Refused, "w", DriveAction::Gas, BindSlot::Key2,
     "up"},
};

TEST(KeyBindings, AKeyDoesOneThingAndNoControlIsLeftWithoutOne) {
    for (const BindCase& c : kBindCases) {
        SCOPED_TRACE(c.what);
        // A new layout for each row, so no row builds on the change of another and their order
        // does not matter.
        KeyBindings keys;
        const KeyBindings::Result r = keys.Bind(c.action, c.slot, c.key);
        EXPECT_EQ(r.change, c.change);
        EXPECT_EQ(keys.Get(c.action, c.slot), c.slotHolds);
        EXPECT_EQ(keys.Get(c.other, c.otherSlot), c.otherHolds);
        if (c.change == Change::Refused) {
            EXPECT_FALSE(r.reason.empty());
            // Compares the whole layout, as the two slots read above would not show a change made
            // somewhere else.
            EXPECT_EQ(keys, KeyBindings()) << "a refused key changes nothing";
        }
        // Whatever happened, no name is in two slots and every control keeps a key.
        for (int a = 0; a < KeyBindings::kActions; ++a) {
            // The cast needs the actions to be numbered from 0 without gaps, up to kActions - 1.
            const auto action = static_cast<DriveAction>(a);
            // One of the two keyboard slots may be empty, but not both. The pad slot does not
            // count as a key here.
            EXPECT_FALSE(keys.Get(action, BindSlot::Key1).empty() && keys.Get(action, BindSlot::Key2).empty());
            for (int b = 0; b < KeyBindings::kActions; ++b) {
                for (BindSlot s : {BindSlot::Key1, BindSlot::Key2, BindSlot::Pad}) {
                    // An action does use its own keys, so only the slots of the other actions are
                    // held against it.
                    if (b != a) {
                        // An empty slot must not count as a key in use: after the move the pedal's
                        // first slot is empty, and Uses has to say no to that name for the other
                        // actions.
                        EXPECT_FALSE(keys.Uses(action, keys.Get(static_cast<DriveAction>(b), s)));
                    }
                }
            }
        }
    }
}

TEST(KeyBindings, AChangedLayoutIsStoredWholeAndResetGoesBackToTheBuiltInOne) {
    test::World world;
    auto& store = engine::SettingsStore::Instance();
    KeyBindings keys;
    // One keyboard slot and one pad slot are changed, because they are stored under differently
    // built names: KeyKanan2 carries the slot's number, PadGigiN has none.
    keys.Bind(DriveAction::Kanan, BindSlot::Key2, "l");
    keys.Bind(DriveAction::GigiN, BindSlot::Pad, "joystick 1 button 13");
    keys.Save(store);
    EXPECT_EQ(store.GetString("KeyKanan2"), "l");
    EXPECT_EQ(store.GetString("PadGigiN"), "joystick 1 button 13");
    // The loaded layout must equal the saved one in every slot, including those that were never
    // changed.
    EXPECT_EQ(KeyBindings::Load(store), keys);

    KeyBindings::ClearStored(store);
    EXPECT_FALSE(store.HasKey("KeyKanan2"));
    // With the stored names gone, loading gives the built-in layout again.
    EXPECT_EQ(KeyBindings::Load(store), KeyBindings());
}

// Each row stores a single entry and loads. A bad entry costs the player that key and brings a
// warning, while a good one is taken silently.
TEST(KeyBindings, BadStoredKeysFallBackToTheBuiltInOnesWithAWarning) {
    const struct {
        const char* what;
        const char* key;
        const char* value;   // null: stored as an int
        const char* gasKey;  // what the pedal's first key reads afterwards
        const char* remKey;  // ... the brake's
    } cases[] = {
        {"an unknown key name", "KeyGas1", "hyperspace", "w", "s"},
        {"a pad button in a keyboard slot", "KeyGas1", "joystick 1 button 3", "w", "s"},
        {"a keyboard key in the pad slot", "PadGas", "g", "w", "s"},
        {"a reserved key", "KeyGas1", "escape", "w", "s"},
        {"a number, not a name", "KeyGas1", nullptr, "w", "s"},
        {"one key for two controls: the whole layout", "KeyRem1", "w", "w", "s"},
        {"the other slots still count", "KeyRem1", "k", "w", "k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        auto& store = engine::SettingsStore::Instance();
        if (c.value) {
            store.SetString(c.key, c.value);
        } else {
            // The name exists in the store but holds no text. The load has to get past that, warn
            // and keep w.
            store.SetInt(c.key, 7);
        }
        // The log's history outlives a single row, so it is emptied right before the load;
        // otherwise an earlier warning could be counted for this row.
        engine::Log::ClearHistory();
        const KeyBindings keys = KeyBindings::Load(store);
        EXPECT_EQ(keys.Get(DriveAction::Gas, BindSlot::Key1), c.gasKey);
        // In the row with one key for two controls, w is a good name in itself but clashes with
        // the pedal's built-in w, so the brake reads s again.
        EXPECT_EQ(keys.Get(DriveAction::Rem, BindSlot::Key1), c.remKey);
        bool warned = false;
        for (const auto& line : engine::Log::History()) warned |= line.level == engine::LogLevel::Warning;
        // Just one row holds a layout without a fault, and it is recognised by its text: rewording
        // it in the table means rewording it here.
        EXPECT_EQ(warned, std::string(c.what) != "the other slots still count");
    }
}

}  // namespace
