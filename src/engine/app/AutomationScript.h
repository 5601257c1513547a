// The parsed form of an automation script (engine/app/Automation.h): every line checked and
// turned into a command before the first one runs, so a typo on line 200 stops the script
// before the game has moved. What can only be known while the game runs (does the object
// exist, has the component that field) is checked by the runner.
#pragma once
#include "engine/math/Math.h"
#include "engine/store/SettingsStore.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a command finds its object:
//   Scene:/Root/Child/…   a root of that loaded scene by name, then children by name
//                         (inactive objects too)
//   tag:TAG               the first active object with that tag
//   name:NAME             the first active object with that name
struct ObjectPath {
    enum class Kind { Scene, Tag, Name };
    Kind kind = Kind::Name;
    std::string scene;               // Kind::Scene
    std::vector<std::string> names;  // Kind::Scene: the root, then each child
    std::string key;                 // the tag or the name
    std::string text;                // as written, for messages

    // False with `error` when `text` has none of the three forms.
    static bool Parse(std::string_view text, ObjectPath& out, std::string& error);
};

// "Component.member": a reflected field or operation of a component type, or one of the
// answers of the Transform and GameObject pseudo-components.
struct MemberName {
    std::string component;
    std::string member;
    std::string text;

    static bool Parse(std::string_view text, MemberName& out, std::string& error);
};

enum class Verb {
    Frames, Key, KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, Press, Call, Get, Set,
    LoadScene, StoreGet, StoreSet, Expect, WaitFor, Screenshot, Log, Scenes,
};

struct ScriptCommand {
    int line = 0;            // 1-based line in the file
    Verb verb = Verb::Frames;
    std::string source;      // the line as written, trimmed
    ObjectPath path;         // press, call, get, set, expect, wait-for
    MemberName member;       // call, get, set, expect, wait-for
    nlohmann::json value;    // set, expect, wait-for; call's argument (null when absent)
    std::string word;        // key name, scene name, store key, screenshot file
    int number = 0;          // frames, touch id, store-set int
    Vec2 position{0};        // touch-down, touch-move: screen pixels
    StoreKind storeKind = StoreKind::Int;
    float floatValue = 0;    // store-set float; wait-for: the longest wait, seconds
};

// One argument of a line: double quotes hold spaces (with \" and \\ inside them); `start` is
// where the argument begins in the line.
struct ScriptToken {
    std::string text;
    std::size_t start = 0;
};

class AutomationScript {
public:
    // Splits one line into arguments; false with `error` for a quote that is not closed.
    static bool Tokenize(std::string_view line, std::vector<ScriptToken>& out, std::string& error);
    // Parses the whole script. False with `error` = "line N: …" for the first bad line.
    static bool Parse(std::string_view text, std::vector<ScriptCommand>& out, std::string& error);
};

}  // namespace engine
