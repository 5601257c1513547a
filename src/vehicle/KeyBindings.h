// Which keys and pad buttons drive: nine actions, each with two keyboard keys (the second
// may be empty) and one pad button, kept in the settings store as strings in the names
// engine::Input uses ("w", "left shift", "joystick 1 button 0").
//
//   action     keys          pad            store keys (string)
//   Gas        w, up         0 A            "KeyGas1", "KeyGas2", "PadGas"
//   Rem        s, down       1 B            "KeyRem1" …  (rem: brake)
//   Kiri       a, left       4 LB           (kiri: steer left)
//   Kanan      d, right      5 RB           (kanan: steer right)
//   RemTangan  space         2 X            (rem tangan: handbrake)
//   GigiP      1             7 Start        (gigi: gear)
//   GigiR      2             6 Back
//   GigiN      3             9 left-stick click
//   GigiD      4             3 Y
//
// One key does one thing: a new key already held by another action is swapped (the other
// action takes the slot's old key); when the slot had none and the key is the other action's
// only key, the change is refused, so no action is ever left without a key. Keys the game
// uses elsewhere are refused: escape (cancels a change), f11 (fullscreen), c and pad button
// 10 (camera), g (the winch), pad button 8 (the pad's home button belongs to the system).
//
// A stored value that is no key name, a pad button in a key slot (or a key in the pad
// slot), a reserved key, or a key stored for two actions falls back to the defaults with a
// warning line; the store itself is not rewritten until the player changes a key.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

enum class DriveAction { Gas, Rem, Kiri, Kanan, RemTangan, GigiP, GigiR, GigiN, GigiD };
enum class BindSlot { Key1, Key2, Pad };

class KeyBindings {
public:
    static constexpr int kActions = 9;
    static constexpr int kSlots = 3;

    // The built-in layout (the table above).
    KeyBindings();

    // The stored layout, each slot checked as the header says.
    static KeyBindings Load(const engine::SettingsStore& store);
    // Writes every slot (a changed layout is stored whole).
    void Save(engine::SettingsStore& store) const;
    // Deletes every stored slot: the next Load gives the built-in layout.
    static void ClearStored(engine::SettingsStore& store);

    const std::string& Get(DriveAction action, BindSlot slot) const;
    // The action's slot holding `name`; false when no slot of it does.
    bool Uses(DriveAction action, std::string_view name) const;

    enum class Change {
        Bound,     // the slot holds the new key
        Swapped,   // ... and `other`'s slot took the slot's old key
        Moved,     // ... taken from `other`, which keeps its other key
        Same,      // the slot already held it
        Refused,   // nothing changed; `reason` says why
    };
    struct Result {
        Change change = Change::Refused;
        DriveAction other = DriveAction::Gas;
        BindSlot otherSlot = BindSlot::Key1;
        std::string reason;
    };
    // Puts `name` into the slot. A pad button from any pad is kept as pad 1's.
    Result Bind(DriveAction action, BindSlot slot, std::string_view name);

    bool operator==(const KeyBindings&) const = default;

    // "Gas", "Rem" …: the word inside the store keys.
    static std::string_view ActionWord(DriveAction action);
    // The store key of one slot: "Key" + word + "1" / "2", "Pad" + word.
    static std::string StoreKey(DriveAction action, BindSlot slot);
    // A keyboard key name engine::Input reports ("a", "space", "left shift", "f5" …).
    static bool IsKeyName(std::string_view name);
    // "joystick N button M" with M a button of the pad layout (engine/input/Gamepads.h).
    static bool IsPadButton(std::string_view name);
    // Why `name` cannot drive; empty when it can.
    static std::string_view ReservedReason(std::string_view name);
    // What a key is called on screen: "W", "Space", "Left Shift", "Pad A", "Pad LB" …; "-"
    // for none.
    static std::string DisplayName(std::string_view name);

private:
    std::array<std::array<std::string, kSlots>, kActions> slots_;
    std::string& At(DriveAction action, BindSlot slot);
};
