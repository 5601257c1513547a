/*
 * Keeps a table of key names, nine actions by two keys and a pad button, consistent between the
 * settings store and the player's changes. Load lays checked stored values over the built-in
 * layout, Bind changes single slots, and Save writes the table out. Load and Bind apply the same
 * name and reserved-key tests, and both keep a non-empty name in at most one slot, which Bind's
 * search relies on.
 */
#include "vehicle/KeyBindings.h"

#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/store/SettingsStore.h"

#include <cctype>
#include <charconv>
#include <set>

namespace {

constexpr std::string_view kPadPrefix = "joystick ";
// The leading space matters: in "joystick button 0" only "button 0" is left after the prefix,
// which does not contain this word, so a name without a pad number is no pad button.
constexpr std::string_view kButtonWord = " button ";
constexpr int kPadButtons = 21;   // 0 .. 20 in the pad layout

// In DriveAction order, since the enum value is the index. The words are also part of the store
// keys: after a change here, values saved under the old word are no longer read.
constexpr std::string_view kWords[KeyBindings::kActions] = {"Gas",       "Rem",   "Kiri",  "Kanan", "RemTangan",
                                                             "GigiP",     "GigiR", "GigiN", "GigiD"};

struct Default {
    std::string_view key1, key2;
    int pad;
};
// Rows follow DriveAction. Load can return this layout without checking it, so each name must be
// known, unreserved and used once; pad numbers 8 and 10 are ruled out by ReservedReason.
constexpr Default kDefaults[KeyBindings::kActions] = {
    {"w", "up", 0}, {"s", "down", 1}, {"a", "left", 4}, {"d", "right", 5}, {"space", "", 2},
    {"1", "", 7},   {"2", "", 6},     {"3", "", 9},     {"4", "", 3},
};

std::string PadName(int button) { return "joystick 1 button " + std::to_string(button); }

// The button number of "joystick N button M" (any N from 1), -1 when it is not one.
int PadButtonOf(std::string_view name) {
    if (!name.starts_with(kPadPrefix)) return -1;
    name.remove_prefix(kPadPrefix.size());
    const auto at = name.find(kButtonWord);
    if (at == std::string_view::npos) return -1;
    int pad = 0, button = 0;
    const std::string_view padText = name.substr(0, at), buttonText = name.substr(at + kButtonWord.size());
    auto parse = [](std::string_view text, int& out) {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // from_chars stops at the first character it cannot use, so the end test is what turns
        // down "1x"; a number too large for int fails through ec.
        return !text.empty() && ec == std::errc() && end == text.data() + text.size();
    };
    // from_chars accepts a minus sign, hence the lower bounds. The upper bound keeps the result a
    // valid index into DisplayName's table.
    if (!parse(padText, pad) || !parse(buttonText, button) || pad < 1 || button < 0 || button >= kPadButtons) return -1;
    return button;
}

// Built on the first call and shared afterwards. std::less<> lets IsKeyName look up a string_view
// without making a std::string.
const std::set<std::string, std::less<>>& KeyNames() {
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> n;
        for (char c = 'a'; c <= 'z'; ++c) n.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) {
            n.insert(std::string(1, c));
            n.insert(std::string("keypad ") + c);
        }
        for (int f = 1; f <= 12; ++f) n.insert("f" + std::to_string(f));
        for (const char* k : {"space",     "up",         "down",       "left",      "right",     "left shift",
                              "right shift", "left ctrl", "right ctrl", "left alt",  "right alt", "tab",
                              "return",    "backspace",  "insert",     "delete",    "home",      "end",
                              "page up",   "page down",  "escape",     "keypad enter", "keypad +", "keypad -",
                              "keypad *",  "keypad /",   "keypad .",   ",",         ".",         "/",
                              ";",         "'",          "[",          "]",         "\\",        "-",
                              "=",         "`"})
            n.insert(k);
        return n;
    }();
    return names;
}

bool FitsSlot(BindSlot slot, std::string_view name) {
    return slot == BindSlot::Pad ? KeyBindings::IsPadButton(name) : KeyBindings::IsKeyName(name);
}

std::size_t Index(DriveAction action) { return static_cast<std::size_t>(action); }
std::size_t Index(BindSlot slot) { return static_cast<std::size_t>(slot); }

}  // namespace

KeyBindings::KeyBindings() {
    for (std::size_t a = 0; a < kActions; ++a) {
        // Columns 0, 1 and 2 must stay in BindSlot's order, because Get and At index by the enum
        // value.
        slots_[a][0] = kDefaults[a].key1;
        slots_[a][1] = kDefaults[a].key2;
        slots_[a][2] = PadName(kDefaults[a].pad);
    }
}

std::string_view KeyBindings::ActionWord(DriveAction action) { return kWords[Index(action)]; }

std::string KeyBindings::StoreKey(DriveAction action, BindSlot slot) {
    switch (slot) {
    case BindSlot::Key1: return StoreKeys::KeyBindingKey(ActionWord(action), 1);
    case BindSlot::Key2: return StoreKeys::KeyBindingKey(ActionWord(action), 2);
    case BindSlot::Pad: break;
    }
    return StoreKeys::PadBindingKey(ActionWord(action));
}

bool KeyBindings::IsKeyName(std::string_view name) { return KeyNames().count(name) != 0; }
bool KeyBindings::IsPadButton(std::string_view name) { return PadButtonOf(name) >= 0; }

std::string_view KeyBindings::ReservedReason(std::string_view name) {
    if (name == "escape") return "Esc membatalkan";           // Esc cancels
    if (name == "f11") return "F11 untuk layar penuh";        // F11 is fullscreen
    if (name == "c") return "C mengganti kamera";             // C changes the camera
    if (name == "g") return "G untuk winch";                  // G works the winch
    // PadButtonOf drops the pad number, so "joystick 3 button 8" is refused like pad 1's; a
    // keyboard name gives -1 and matches neither test.
    const int button = PadButtonOf(name);
    if (button == 10) return "tombol ini mengganti kamera";   // camera
    if (button == 8) return "tombol Home milik sistem";       // the system's
    return {};
}

// For the screen only: "joystick 2 button 4" becomes "Pad LB" and "page up" becomes "Page Up",
// which IsKeyName and IsPadButton do not accept back.
std::string KeyBindings::DisplayName(std::string_view name) {
    if (name.empty()) return "-";
    const int button = PadButtonOf(name);
    if (button >= 0) {
        static constexpr std::string_view kPad[kPadButtons] = {
            "A",  "B",      "X",        "Y",        "LB",        "RB",   "Back",  "Start",  "Home",   "L3",   "R3",
            "Atas", "Bawah", "Kiri", "Kanan", "Misc", "P1", "P2", "P3", "P4", "Touchpad"};
        return "Pad " + std::string(kPad[button]);
    }
    std::string out(name);
    bool start = true;
    for (char& c : out) {
        // The cast is needed because toupper is undefined for a negative char.
        if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        start = c == ' ';
    }
    return out;
}

// The reference points into the table, so a later Bind shows through it; copy the string to keep
// the old name.
const std::string& KeyBindings::Get(DriveAction action, BindSlot slot) const { return slots_[Index(action)][Index(slot)]; }
std::string& KeyBindings::At(DriveAction action, BindSlot slot) { return slots_[Index(action)][Index(slot)]; }

bool KeyBindings::Uses(DriveAction action, std::string_view name) const {
    // Without this an empty name would match an action whose second key is empty.
    if (name.empty()) return false;
    for (const std::string& s : slots_[Index(action)])
        if (s == name) return true;
    return false;
}

// Checks twice: first each slot alone, where a bad value costs only that slot, then the table as a
// whole, where one duplicate costs the entire stored layout.
KeyBindings KeyBindings::Load(const engine::SettingsStore& store) {
    KeyBindings out;
    const KeyBindings defaults;
    for (std::size_t a = 0; a < kActions; ++a) {
        for (std::size_t s = 0; s < kSlots; ++s) {
            const auto action = static_cast<DriveAction>(a);
            const auto slot = static_cast<BindSlot>(s);
            const std::string key = StoreKey(action, slot);
            if (!store.HasKey(key)) continue;
            const std::string value = store.GetString(key, defaults.Get(action, slot));
            const bool emptyAllowed = slot == BindSlot::Key2;
            // A refused value leaves the default already in `out`. "joystick 1 button 0" in a key
            // slot fails FitsSlot; "c" passes it but is reserved.
            if ((value.empty() && emptyAllowed) || (FitsSlot(slot, value) && ReservedReason(value).empty())) {
                out.At(action, slot) = value;
            } else {
                engine::Log::Warning("controls: stored \"{}\" = \"{}\" is no key for it; the default \"{}\" instead", key,
                                     value, defaults.Get(action, slot));
            }
        }
        if (out.slots_[a][0].empty() && out.slots_[a][1].empty()) {
            // Only an edited store gets here: the action keeps its built-in keys.
            out.slots_[a][0] = defaults.slots_[a][0];
            out.slots_[a][1] = defaults.slots_[a][1];
        }
    }
    std::set<std::string, std::less<>> seen;
    for (const auto& action : out.slots_) {
        for (const std::string& name : action) {
            if (name.empty()) continue;
            // Defaults that filled gaps count too: with only "KeyGas1" = "s" stored, Rem still has
            // its default "s", so the built-in layout is returned.
            if (!seen.insert(name).second) {
                engine::Log::Warning("controls: the stored keys give \"{}\" to two controls; the default keys instead", name);
                return defaults;
            }
        }
    }
    return out;
}

// Empty slots are written as well. If an emptied "KeyGas2" were skipped, a Load from a cleared
// store would find no entry and bring "up" back.
void KeyBindings::Save(engine::SettingsStore& store) const {
    for (std::size_t a = 0; a < kActions; ++a)
        for (std::size_t s = 0; s < kSlots; ++s)
            store.SetString(StoreKey(static_cast<DriveAction>(a), static_cast<BindSlot>(s)), slots_[a][s]);
}

// Touches the store only; a KeyBindings object already loaded keeps its layout.
void KeyBindings::ClearStored(engine::SettingsStore& store) {
    for (std::size_t a = 0; a < kActions; ++a)
        for (std::size_t s = 0; s < kSlots; ++s) store.DeleteKey(StoreKey(static_cast<DriveAction>(a), static_cast<BindSlot>(s)));
}

KeyBindings::Result KeyBindings::Bind(DriveAction action, BindSlot slot, std::string_view name) {
    // Starts as Refused, so a refusal below only has to fill in the reason.
    Result r;
    std::string wanted(name);
    if (slot == BindSlot::Pad) {
        if (!IsPadButton(wanted)) {
            r.reason = IsKeyName(wanted) ? "kolom ini untuk tombol gamepad" : "tombol tidak dikenal";
            return r;
        }
        // Has to precede the comparisons below, which match whole strings: pad 2's button 4 would
        // otherwise not be found in the slot holding pad 1's.
        wanted = PadName(PadButtonOf(wanted));   // every pad drives as pad 1
    } else if (!IsKeyName(wanted)) {
        r.reason = IsPadButton(wanted) ? "kolom ini untuk tombol keyboard" : "tombol tidak dikenal";
        return r;
    }
    if (const std::string_view why = ReservedReason(wanted); !why.empty()) {
        r.reason = std::string(why);
        return r;
    }
    std::string& mine = At(action, slot);
    // Past this test the search cannot hit the slot being changed, so a match is a different slot,
    // possibly of the same action.
    if (mine == wanted) {
        r.change = Change::Same;
        return r;
    }
    for (std::size_t a = 0; a < kActions; ++a) {
        for (std::size_t s = 0; s < kSlots; ++s) {
            if (slots_[a][s] != wanted) continue;
            const auto otherAction = static_cast<DriveAction>(a);
            const auto otherSlot = static_cast<BindSlot>(s);
            r.other = otherAction;
            r.otherSlot = otherSlot;
            if (!mine.empty()) {
                // The old key must be handed over before `mine` is overwritten. Gas Key1 "w" bound
                // to "s" leaves "w" in Rem Key1. Both slots are of one kind, as `wanted` passed
                // the kind check.
                slots_[a][s] = mine;
                mine = wanted;
                r.change = Change::Swapped;
                return r;
            }
            // The slot had no key to give back: the key moves only if the other action
            // keeps one.
            const std::size_t sibling = s == 0 ? 1 : 0;
            // Binding "space" to the empty GigiP Key2 is refused, since RemTangan has no second
            // key; "up" may move there because Gas keeps "w".
            if (otherSlot != BindSlot::Pad && slots_[a][sibling].empty() && otherAction != action) {
                r.reason = DisplayName(wanted) + " satu-satunya tombol " + std::string(ActionWord(otherAction));
                return r;
            }
            slots_[a][s].clear();
            mine = wanted;
            r.change = Change::Moved;
            return r;
        }
    }
    // Nobody held the name, so the slot's old key simply becomes free; `other` and `otherSlot`
    // keep their initial values and mean nothing here.
    mine = wanted;
    r.change = Change::Bound;
    return r;
}
