/*
 * Runs a parsed script of commands against the live game: it finds objects by path, reads and
 * writes their members as JSON, feeds input, loads scenes and checks values. Begin parses the
 * text, chains an end-of-frame hook and runs the first commands at once; Advance goes on until a
 * command asks for frames, and the hook resumes it when they have passed. One shared Runner holds
 * the progress, so one script runs at a time. RunText drives the frames itself, while StartText
 * leaves them to the caller's loop, after which Finish closes the script.
 */
#include "engine/app/Automation.h"

#include "engine/app/AutomationScript.h"
#include "engine/app/Log.h"
#include "engine/app/Paths.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>

namespace engine {
namespace {

// One line of JSON. Strings from the game are not always valid UTF-8 (names read from old
// files); their bad bytes print as U+FFFD rather than stopping the script.
std::string Text(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// ---- objects, components and their members ------------------------------------------------

std::string PathOf(const GameObject& object) {
    // Built from the object up to its root: a Title under the root Panel in scene Menu gives
    // "Menu:/Panel/Title". An object without a scene gets "?" in the scene's place.
    std::string names = object.name();
    for (const Transform* p = object.transform().parent(); p; p = p->parent()) {
        names = p->gameObject().name() + "/" + names;
    }
    return (object.scene() ? object.scene()->name() : std::string("?")) + ":/" + names;
}

std::string SceneList() {
    Json names = Json::array();
    for (const Scene* s : SceneManager::LoadedScenes()) names.push_back(s->name());
    return Text(names);
}

Scene* FindLoadedScene(std::string_view name) {
    for (Scene* s : SceneManager::LoadedScenes()) {
        if (s->name() == name) return s;
    }
    // Objects kept across scene loads live in a scene of their own, outside the loaded list.
    Scene& kept = SceneManager::KeptScene();
    // Tried last, so a loaded scene of the same name wins.
    return kept.name() == name ? &kept : nullptr;
}

// The first live match wins, so a later sibling with the same name cannot be reached by path. A
// destroyed child still in the list is passed over in favour of a live one with its name.
GameObject* ChildNamed(const std::vector<Transform*>& candidates, std::string_view name) {
    for (Transform* t : candidates) {
        if (Object::IsAlive(t) && t->gameObject().name() == name) return &t->gameObject();
    }
    return nullptr;
}

// Tag and name paths use the global lookups; a scene path is walked from the root down, one name
// at a time, and does not look at active flags, so it also reaches inactive objects. A scene path
// must hold at least one name. On failure `out` is null and the message names the part that was
// reached: without a child B, "S:/A/B/C" reports that S:/A has no child "B".
bool Resolve(const ObjectPath& path, GameObject*& out, std::string& error) {
    out = nullptr;
    switch (path.kind) {
        case ObjectPath::Kind::Tag:
            out = FindWithTag(path.key);
            if (!out) error = fmt::format("no active object has the tag \"{}\"", path.key);
            return out != nullptr;
        case ObjectPath::Kind::Name:
            out = FindByName(path.key);
            if (!out) error = fmt::format("no active object is named \"{}\"", path.key);
            return out != nullptr;
        case ObjectPath::Kind::Scene: break;
    }
    Scene* scene = FindLoadedScene(path.scene);
    if (!scene) {
        error = fmt::format("no loaded scene \"{}\" (loaded: {})", path.scene, SceneList());
        return false;
    }
    for (GameObject* root : scene->roots()) {
        if (Object::IsAlive(root) && root->name() == path.names.front()) {
            out = root;
            break;
        }
    }
    if (!out) {
        error = fmt::format("scene \"{}\" has no root object \"{}\"", path.scene, path.names.front());
        return false;
    }
    std::string walked = path.scene + ":/" + path.names.front();
    for (std::size_t i = 1; i < path.names.size(); ++i) {
        GameObject* child = ChildNamed(out->transform().children(), path.names[i]);
        if (!child) {
            error = fmt::format("{} has no child \"{}\"", walked, path.names[i]);
            out = nullptr;
            return false;
        }
        out = child;
        walked += "/" + path.names[i];
    }
    return true;
}

// References travel as object paths ("Play:/Canvas/Lampu"), or {"asset": "Livery/Livery-12"}.
Json WriteReference(const Object* object) {
    // The asset path is tried first because ReadReference can load it again. A component is
    // written as the path of the object it sits on. The instance id is the last resort and is
    // output only: ReadReference has no form for it.
    if (std::string asset = Resources::PathOf(object); !asset.empty()) return Json{{"asset", asset}};
    const GameObject* go = dynamic_cast<const GameObject*>(object);
    if (const auto* c = dynamic_cast<const Component*>(object)) go = &c->gameObject();
    if (go && go->scene()) return PathOf(*go);
    return Json{{"instance", object->instanceId()}};
}

bool ReadReference(const Json& value, Object*& out, std::string& error) {
    out = nullptr;
    if (value.is_string()) {
        ObjectPath path;
        GameObject* go = nullptr;
        // A path yields the GameObject itself, whatever type the field refers to.
        if (!ObjectPath::Parse(value.get<std::string>(), path, error) || !Resolve(path, go, error)) return false;
        out = go;
        return true;
    }
    if (value.is_object() && value.size() == 1 && value.contains("asset") && value["asset"].is_string()) {
        const std::string asset = value["asset"].get<std::string>();
        if (!Paths::IsSafeRelative(asset)) {
            error = fmt::format("\"{}\" is not a resource path", asset);
            return false;
        }
        out = Resources::LoadObject(asset);
        if (!out) error = fmt::format("no resource \"{}\"", asset);
        return out != nullptr;
    }
    error = "a reference is an object path string, {\"asset\": PATH} or null";
    return false;
}

// One member of one object, read as JSON and (unless read-only) written from JSON.
struct Member {
    // The functions hold raw pointers to the object or component, so a Member is meant for the
    // command that looked it up and is not kept across frames.
    std::function<Json()> get;
    std::function<bool(const Json&, std::string&)> set;  // empty when read-only
};

// Pairs a typed getter and setter with the codec for V. A new value is loaded into a local first
// and reaches the setter only when the whole load succeeded, so a malformed one changes nothing.
template <class V, class Get, class Set> Member ValueMember(Get get, Set set) {
    return {[get] {
                Json out;
                ValueCodec<V>::Save(get(), out, {});
                return out;
            },
            [set](const Json& j, std::string& error) {
                V v{};
                if (!ValueCodec<V>::Load(v, j, {}, error)) return false;
                set(v);
                return true;
            }};
}

// Positions in metres, angles in degrees, rotations as [x, y, z, w] (or {"euler": [x, y, z]}
// when set), all in the world frame unless local.
bool TransformMemberNamed(Transform& transform, std::string_view name, Member& out) {
    Transform* t = &transform;
    if (name == "position") {
        out = ValueMember<Vec3>([t] { return t->position(); }, [t](const Vec3& v) { t->setPosition(v); });
    } else if (name == "rotation") {
        out = ValueMember<Quat>([t] { return t->rotation(); }, [t](const Quat& q) { t->setRotation(q); });
    } else if (name == "eulerAngles") {
        out = ValueMember<Vec3>([t] { return t->eulerAngles(); }, [t](const Vec3& v) { t->setEulerAngles(v); });
    } else if (name == "localPosition") {
        out = ValueMember<Vec3>([t] { return t->localPosition(); }, [t](const Vec3& v) { t->setLocalPosition(v); });
    } else if (name == "localRotation") {
        out = ValueMember<Quat>([t] { return t->localRotation(); }, [t](const Quat& q) { t->setLocalRotation(q); });
    } else if (name == "localEulerAngles") {
        out = ValueMember<Vec3>([t] { return t->localEulerAngles(); }, [t](const Vec3& v) { t->setLocalEulerAngles(v); });
    } else if (name == "localScale") {
        out = ValueMember<Vec3>([t] { return t->localScale(); }, [t](const Vec3& v) { t->setLocalScale(v); });
    } else {
        return false;
    }
    return true;
}

// These two lists only feed the error messages. A name added to TransformMemberNamed or
// ObjectMemberNamed must be added here by hand as well.
constexpr std::string_view kTransformMembers =
    "position, rotation, eulerAngles, localPosition, localRotation, localEulerAngles, localScale";
constexpr std::string_view kObjectMembers = "activeSelf, activeInHierarchy, name, tag, layer";

// The object's own state; only its active flag can be set.
bool ObjectMemberNamed(GameObject& object, std::string_view name, Member& out) {
    GameObject* o = &object;
    if (name == "activeSelf") {
        out = ValueMember<bool>([o] { return o->activeSelf(); }, [o](bool active) { o->SetActive(active); });
    } else if (name == "activeInHierarchy") {
        // Leaving `set` empty is what makes this member and the ones below read-only; the Set
        // command tests for it before calling.
        out.get = [o] { return Json(o->activeInHierarchy()); };
    } else if (name == "name") {
        out.get = [o] { return Json(o->name()); };
    } else if (name == "tag") {
        out.get = [o] { return Json(o->tag()); };
    } else if (name == "layer") {
        out.get = [o] { return Json(o->layer()); };
    } else {
        return false;
    }
    return true;
}

std::string Names(const auto& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item.name;
    return out.empty() ? "none" : out;
}

// The first component of the named type on `o`; the message says which of the two is missing.
bool FindComponent(GameObject& o, const ObjectPath& path, std::string_view typeName, Component*& out,
                   const TypeInfo*& type, std::string& error) {
    type = TypeRegistry::Find(typeName);
    if (!type || !type->isComponent()) {
        error = fmt::format("no component type \"{}\"", typeName);
        return false;
    }
    for (const auto& c : o.components()) {
        const TypeInfo* t = c->type();
        // IsA lets a component of a derived type answer for its base. `type` stays the one the
        // script named, so members are then looked up on that type and not on the derived one.
        if (t && t->IsA(*type) && Object::IsAlive(c.get())) {
            out = c.get();
            return true;
        }
    }
    error = fmt::format("{} has no {} component", path.text, typeName);
    return false;
}

// Turns an object path and a member name into accessors. "Transform" and "GameObject" go to the
// fixed names above and never reach the type registry; anything else must be a registered
// component type with that field. The object is resolved first, so a wrong path is reported before
// a wrong member.
bool FindMember(const ObjectPath& path, const MemberName& name, Member& out, std::string& error) {
    GameObject* o = nullptr;
    if (!Resolve(path, o, error)) return false;
    if (name.component == "Transform") {
        if (TransformMemberNamed(o->transform(), name.member, out)) return true;
        error = fmt::format("Transform has no member \"{}\" (it has {})", name.member, kTransformMembers);
        return false;
    }
    if (name.component == "GameObject") {
        if (ObjectMemberNamed(*o, name.member, out)) return true;
        error = fmt::format("GameObject has no member \"{}\" (it has {})", name.member, kObjectMembers);
        return false;
    }
    Component* c = nullptr;
    const TypeInfo* type = nullptr;
    if (!FindComponent(*o, path, name.component, c, type, error)) return false;
    const FieldInfo* f = type->field(name.member);
    if (!f) {
        error = fmt::format("{} has no field \"{}\" (fields: {})", type->name(), name.member, Names(type->fields()));
        return false;
    }
    // The address in the form the functions of `type` expect; both accessors keep it, so they must
    // not be used once the component is gone.
    void* self = type->Self(c);
    out.get = [f, self] { return f->save(self, WriteReference); };
    out.set = [f, self](const Json& j, std::string& e) {
        // Object paths inside the value are resolved when the setter runs, against the scenes
        // loaded at that moment.
        RefReader refs;
        refs.read = ReadReference;
        // The value is checked on scratch first: a load that fails half-way must not leave
        // half a vector written into the game.
        return f->load(nullptr, j, refs, e) && f->load(self, j, refs, e);
    };
    return true;
}

// ---- values -----------------------------------------------------------------------------

// Float fields come out of the game as floats widened to double (0.1f prints as
// 0.10000000149011612); they read back as the shortest text that gives the same float.
Json Tidy(Json j) {
    if (j.is_number_float()) {
        const double d = j.get<double>();
        const float f = static_cast<float>(d);
        // Only a double that some float equals exactly is shortened. 0.10000000149011612 is such a
        // value: to_chars writes it as "0.1" and strtod reads that back as the double 0.1. The
        // double 0.1 itself equals no float and passes through unchanged, as do infinities and
        // NaN.
        if (std::isfinite(f) && static_cast<double>(f) == d) {
            char buffer[32];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
            if (ec == std::errc()) return std::strtod(std::string(buffer, end).c_str(), nullptr);
        }
        return j;
    }
    if (j.is_array() || j.is_object()) {
        for (auto& item : j) item = Tidy(item);
    }
    return j;
}

// Numbers match within 1e-4 of the larger of the two (1e-4 itself below 1, so a float that
// should be zero matches 3e-8); lists and objects match item by item.
bool Matches(const Json& expected, const Json& got) {
    if (expected.is_number() && got.is_number()) {
        const double a = expected.get<double>();
        const double b = got.get<double>();
        // For 1000 and 1000.05 the allowance is about 0.1, so they match; 0.5 and 0.5002 differ by
        // 2e-4 against an allowance of 1e-4 and do not. NaN matches nothing, itself included.
        return std::abs(a - b) <= 1e-4 * std::max({1.0, std::abs(a), std::abs(b)});
    }
    if (expected.is_array() && got.is_array()) {
        if (expected.size() != got.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (!Matches(expected[i], got[i])) return false;
        }
        return true;
    }
    if (expected.is_object() && got.is_object()) {
        if (expected.size() != got.size()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // With equal sizes, finding each expected key in `got` also rules out extra keys
            // there.
            if (!got.contains(it.key()) || !Matches(it.value(), got[it.key()])) return false;
        }
        return true;
    }
    // Strings, booleans and null must be equal exactly, and values of different kinds, such as 1
    // and "1", do not match.
    return expected == got;
}

// ---- the runner -------------------------------------------------------------------------

struct Runner {
    // Must not change while a script runs: `waiting` and the wait callbacks point into it. Begin
    // replaces it, and refuses to while `running` is set.
    std::vector<ScriptCommand> commands;
    // Already one past the command being executed.
    std::size_t next = 0;
    // Not owned; the stream must live until the script has ended.
    std::ostream* out = nullptr;
    bool running = false;
    // Set for scripts that run beside a loop they do not drive; Stop then asks that loop to quit.
    bool quitAtEnd = false;
    int exitCode = Automation::kOk;
    int waitFrames = 0;                    // frames to run before the script goes on
    std::function<bool()> afterWait;       // runs once they have; false stops the script
    // The command that asked for the current wait, so that a quit in the middle of it can be
    // reported with its line.
    const ScriptCommand* waiting = nullptr;

    bool hooked = false;
    std::function<void()> previousHook;    // the end-of-frame hook we chain in front of
};

Runner& runner() {
    static Runner r;
    return r;
}

void Print(std::string_view text) {
    std::ostream& out = *runner().out;
    out << text << '\n';
    // Flushed line by line, so a program reading through a pipe gets each answer at once and a
    // crash does not lose the lines before it.
    out.flush();
}

// Ends the script and drops any pending wait, so no callback runs later. The end-of-frame hook
// stays in place, because Stop can be running inside it; RunText and Finish take it out.
void Stop(int code) {
    Runner& r = runner();
    r.running = false;
    r.exitCode = code;
    r.waitFrames = 0;
    r.afterWait = nullptr;
    r.waiting = nullptr;
    if (r.quitAtEnd) MainLoop::RequestQuit();
}

// Returns normally after stopping the script, so the caller has to leave its command by itself.
void Fail(const ScriptCommand& c, std::string_view why, int code = Automation::kError) {
    Print(fmt::format("line {}: {}", c.line, why));
    Stop(code);
}

// Only records the wait; Advance notices it once the command has returned, and OnEndOfFrame counts
// it down. `c` must be an element of the runner's commands, since its address is kept. With 0
// frames the script goes on at once.
void WaitFrames(const ScriptCommand& c, int frames, std::function<bool()> after = nullptr) {
    Runner& r = runner();
    r.waitFrames = frames;
    r.afterWait = std::move(after);
    r.waiting = &c;
}

// wait-for: true when the value holds now; otherwise one more frame (and false), until
// `until` on the unscaled clock has passed. The object may come into being meanwhile.
bool WaitStep(const ScriptCommand& c, double until) {
    Member m;
    std::string why;
    // Looked up afresh at each try, because the object may have been destroyed or replaced since
    // the last frame. The lookup's error is kept for the timeout message.
    const bool found = FindMember(c.path, c.member, m, why);
    const Json got = found ? Tidy(m.get()) : Json(nullptr);
    if (found && Matches(c.value, got)) return true;
    // Tested after the value, so a wait of 0 s still gets one try and a value that turns right on
    // the last frame counts.
    if (Time::realTime() >= until) {
        Fail(c,
             fmt::format("waited {} s for {} {} to be {}, {}", c.floatValue, c.path.text, c.member.text, Text(c.value),
                         found ? "got " + Text(got) : why),
             Automation::kExpectationFailed);
        return false;
    }
    // Sets up the next try. The false returned below makes Advance give way to the frame without
    // ending the script.
    WaitFrames(c, 1, [&c, until] { return WaitStep(c, until); });
    return false;
}

// Runs one command; the ones that need frames set a wait and return.
void Execute(const ScriptCommand& c) {
    std::string error;
    // Reads `error` when called, so the helper that failed must have filled it by then.
    const auto failed = [&] { Fail(c, error); };
    switch (c.verb) {
        case Verb::Frames:
            WaitFrames(c, c.number);
            return;
        case Verb::Key: {
            // Down for the next frame; the release lands in the frame after it.
            Input::SetKey(c.word, true);
            WaitFrames(c, 1, [name = c.word] {
                Input::SetKey(name, false);
                return true;
            });
            return;
        }
        // The input verbs from here to TouchUp set no wait: several in a row are all given before
        // the next frame runs, and a key or touch stays down until the script releases it.
        case Verb::KeyDown: Input::SetKey(c.word, true); return;
        case Verb::KeyUp: Input::SetKey(c.word, false); return;
        case Verb::TouchDown: Input::TouchDown(c.number, c.position); return;
        case Verb::TouchMove: Input::TouchMove(c.number, c.position); return;
        case Verb::TouchUp: Input::TouchUp(c.number); return;
        case Verb::Press: {
            GameObject* o = nullptr;
            if (!Resolve(c.path, o, error)) return failed();
            Button* button = o->GetComponent<Button>();
            if (!button) return Fail(c, fmt::format("{} has no Button component", c.path.text));
            // Down for one frame, then up over the button: the click, as a finger makes it.
            button->Press();
            WaitFrames(c, 1, [button, id = button->instanceId()] {
                // The press may have destroyed the button during the frame; the id tells it from a
                // new object at the same address.
                if (Object::IsAlive(button) && button->instanceId() == id) button->Release();
                return true;
            });
            return;
        }
        case Verb::Call: {
            GameObject* o = nullptr;
            Component* comp = nullptr;
            const TypeInfo* type = nullptr;
            if (!Resolve(c.path, o, error) || !FindComponent(*o, c.path, c.member.component, comp, type, error)) {
                return failed();
            }
            const OperationInfo* op = type->operation(c.member.member);
            if (!op) {
                return Fail(c, fmt::format("{} has no operation \"{}\" (operations: {})", type->name(), c.member.member,
                                           Names(type->operations())));
            }
            OpArg arg;
            // Converted before the call, so an argument of the wrong kind is reported without
            // running any game code.
            if (!op->ConvertArg(c.value, arg)) {
                return Fail(c, fmt::format("{} takes {}, got {}", c.member.text, ArgKindName(op->arg), Text(c.value)));
            }
            op->call(type->Self(comp), arg);
            return;
        }
        case Verb::Get:
        case Verb::Set:
        case Verb::Expect: {
            Member m;
            if (!FindMember(c.path, c.member, m, error)) return failed();
            // Get, Set and Expect share the lookup above and act at once, in the present frame;
            // WaitFor is the one that retries.
            if (c.verb == Verb::Get) return Print(Text(Tidy(m.get())));
            if (c.verb == Verb::Set) {
                if (!m.set) return Fail(c, fmt::format("{} is read-only", c.member.text));
                if (!m.set(c.value, error)) return Fail(c, fmt::format("{}: {}", c.member.text, error));
                return;
            }
            const Json got = Tidy(m.get());
            // A mismatch ends with kExpectationFailed, while a path or member that cannot be found
            // ends with kError, so the exit code tells a wrong value from a command that could not
            // run.
            if (!Matches(c.value, got)) {
                Fail(c,
                     fmt::format("expected {} {} to be {}, got {}", c.path.text, c.member.text, Text(c.value), Text(got)),
                     Automation::kExpectationFailed);
            }
            return;
        }
        case Verb::WaitFor:
            // Measured on the unscaled clock: a paused game still counts.
            WaitStep(c, Time::realTime() + c.floatValue);
            return;
        case Verb::LoadScene: {
            // A replacing load destroys every root of the loaded scenes; one that survives the
            // frame means the new scene's file could not be read (the log says why).
            GameObject* oldRoot = nullptr;
            for (Scene* s : SceneManager::LoadedScenes()) {
                // One root is enough as a witness; this ends with the first root of the last scene
                // that has any.
                if (!s->roots().empty()) oldRoot = s->roots().front();
            }
            // Kept beside the pointer because a new object may be given the old root's address.
            const std::uint64_t oldId = oldRoot ? oldRoot->instanceId() : 0;
            if (!SceneManager::LoadScene(c.word)) {
                return Fail(c, fmt::format("no scene \"{}\" ({})", c.word, SceneManager::SceneFile(c.word).string()));
            }
            WaitFrames(c, 1, [&c, oldRoot, oldId] {
                // The name alone would not do: when a scene is loaded over itself and the load
                // fails, the old one is still found under that name. The surviving root gives it
                // away.
                const bool oldStayed = Object::IsAlive(oldRoot) && oldRoot->instanceId() == oldId;
                if (oldStayed || !FindLoadedScene(c.word)) {
                    Fail(c, fmt::format("scene \"{}\" did not load (see the log)", c.word));
                    return false;
                }
                return true;
            });
            return;
        }
        case Verb::StoreGet: {
            const SettingsStore& store = SettingsStore::Instance();
            // The stored kind picks the getter, so the script need not name it; a key that is not
            // stored prints null.
            const auto kind = store.KindOf(c.word);
            if (!kind) return Print("null");
            switch (*kind) {
                case StoreKind::Int: return Print(Text(store.GetInt(c.word)));
                case StoreKind::Float: return Print(Text(Tidy(store.GetFloat(c.word))));
                case StoreKind::String: return Print(Text(store.GetString(c.word)));
            }
            return;
        }
        case Verb::StoreSet: {
            SettingsStore& store = SettingsStore::Instance();
            switch (c.storeKind) {
                case StoreKind::Int: store.SetInt(c.word, c.number); break;
                case StoreKind::Float: store.SetFloat(c.word, c.floatValue); break;
                // Relies on a JSON string here; for another kind get would throw, and Advance
                // would stop the script with that message.
                case StoreKind::String: store.SetString(c.word, c.value.get<std::string>()); break;
            }
            return;
        }
        case Verb::Screenshot:
            if (!Automation::screenshot) return Fail(c, "no renderer: screenshot needs a window or offscreen renderer");
            if (!Automation::screenshot(c.word, error)) return Fail(c, fmt::format("screenshot {}: {}", c.word, error));
            return;
        case Verb::Log:
            for (const LogLine& line : Log::TakeNew()) {
                const char* prefix = line.level == LogLevel::Warning ? "warning: "
                                     : line.level == LogLevel::Error ? "error: "
                                                                     : "";
                Print(prefix + line.text);
            }
            return;
        case Verb::Scenes: Print(SceneList()); return;
    }
}

// Runs commands until one waits for frames or the script ends.
void Advance() {
    Runner& r = runner();
    // Commands that set no wait run back to back within one frame; the loop ends when one waits or
    // the script stops.
    while (r.running) {
        if (r.waitFrames > 0) return;
        if (r.afterWait) {
            // Moved out before the call: WaitStep sets a new afterWait from inside the old one,
            // and assigning over a function while it runs would destroy its captures.
            auto after = std::move(r.afterWait);
            r.afterWait = nullptr;
            // False only leaves this call. Either Fail has already stopped the script, or the
            // callback set another wait, as WaitStep does, and a later frame carries on.
            if (!after()) return;
        }
        r.waiting = nullptr;
        // Reached only after the last command's wait is over, so a script that ends with a wait of
        // 10 frames still runs them.
        if (r.next >= r.commands.size()) return Stop(Automation::kOk);
        const ScriptCommand& c = r.commands[r.next++];
        try {
            Execute(c);
        } catch (const std::exception& ex) {
            // Game code reached through a call or a field setter threw; the script cannot
            // tell what state it left, so it stops here.
            Fail(c, fmt::format("{} failed: {}", c.source, ex.what()));
        }
    }
}

void OnEndOfFrame() {
    Runner& r = runner();
    if (!r.running) return;
    // Counted down before Advance, so the frame that just ended counts: a wait of 3 goes to 2, 1,
    // 0 over three frames, and the script resumes at the end of the third. A wait set during this
    // call starts with the next frame.
    if (r.waitFrames > 0) --r.waitFrames;
    Advance();
}

// Puts the script behind whatever end-of-frame hook is present: that one runs first, so commands
// see the frame after its work is done. A second call does nothing, which keeps OnEndOfFrame from
// running twice a frame.
void Hook() {
    Runner& r = runner();
    if (r.hooked) return;
    auto& hook = MainLoop::hooks().endOfFrame;
    // Copied, not moved, and copied again into the closure: the closure calls its own copy, and
    // Unhook puts this one back.
    r.previousHook = hook;
    hook = [previous = r.previousHook] {
        if (previous) previous();
        OnEndOfFrame();
    };
    r.hooked = true;
}

// Not from inside the hook: it replaces the function that is running.
void Unhook() {
    Runner& r = runner();
    if (!r.hooked) return;
    MainLoop::hooks().endOfFrame = std::move(r.previousHook);
    r.previousHook = nullptr;
    r.hooked = false;
}

bool Begin(std::string_view text, std::ostream& out, bool quitAtEnd) {
    Runner& r = runner();
    // Tested before anything is changed, since the running script's wait points into the command
    // list.
    if (r.running) {
        out << "a script is already running\n";
        return false;
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    // The whole text is parsed into a local list first, so a script with one bad line runs none of
    // its commands. The exit code is set here for callers that ask Finish for it.
    if (!AutomationScript::Parse(text, commands, error)) {
        out << error << '\n';
        out.flush();
        r.exitCode = Automation::kError;
        return false;
    }
    r.commands = std::move(commands);
    r.next = 0;
    r.out = &out;
    r.running = true;
    r.quitAtEnd = quitAtEnd;
    r.exitCode = Automation::kOk;
    r.waitFrames = 0;
    r.afterWait = nullptr;
    r.waiting = nullptr;
    Hook();
    // The first commands run here, before any frame. A script without waits has already ended when
    // this returns, so true means only that it was started; the outcome is in exitCode.
    Advance();
    return true;
}

void FailCutShort() {
    Runner& r = runner();
    if (!r.running) return;
    // Outside a wait it falls back to the next command, or the last one when none is left. An
    // empty script does not get here, because Advance has already ended it inside Begin.
    const ScriptCommand* at = r.waiting ? r.waiting : &r.commands[std::min(r.next, r.commands.size() - 1)];
    Fail(*at, fmt::format("the game quit before the script ended (during: {})", at->source));
}

}  // namespace

bool Automation::LoadFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = fmt::format("script {}: is a folder, not a script file", file.string());
        return false;
    }
    if (!std::filesystem::exists(file, ec)) {
        error = fmt::format("script {}: no such file", file.string());
        return false;
    }
    // Keeps a pipe or device from being opened, where reading could block or never end.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = fmt::format("script {}: not a plain file", file.string());
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    // On an error file_size returns the largest possible value, so the message looks at `ec`
    // first; otherwise a file whose size cannot be read would be called too large. The limit
    // bounds what is read into memory below.
    if (ec || size > kMaxScriptBytes) {
        error = fmt::format("script {}: {}", file.string(), ec ? ec.message() : "larger than 4 MiB; not a script");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = fmt::format("script {}: cannot be read", file.string());
        return false;
    }
    return true;
}

int Automation::Run(const std::filesystem::path& file, float frameSeconds) {
    std::string text, error;
    if (!LoadFile(file, text, error)) {
        std::cout << error << std::endl;
        return kError;
    }
    return RunText(text, std::cout, frameSeconds);
}

int Automation::RunText(std::string_view text, std::ostream& out, float frameSeconds) {
    // False for quitAtEnd: this function runs the frames itself and ends its loop when `running`
    // drops, so the game is not asked to quit.
    if (!Begin(text, out, false)) return kError;
    Runner& r = runner();
    while (r.running) {
        // A quit asked for by the game while the script still has work is a failure, not an early
        // success.
        if (MainLoop::quitRequested()) {
            FailCutShort();
            break;
        }
        // The script moves on inside this call, through the end-of-frame hook.
        MainLoop::RunFrame(frameSeconds);
    }
    // RunFrame has returned by now, so the hook is not running and can be replaced.
    Unhook();
    return r.exitCode;
}

bool Automation::Start(const std::filesystem::path& file) {
    std::string text, error;
    if (!LoadFile(file, text, error)) {
        std::cout << error << std::endl;
        return false;
    }
    return StartText(text, std::cout);
}

// The caller's main loop runs the frames here, and the end of the script, passed or failed, asks
// that loop to quit.
bool Automation::StartText(std::string_view text, std::ostream& out) { return Begin(text, out, true); }

bool Automation::running() { return runner().running; }

// To be called after the main loop has ended. A script still running then fails as cut short; one
// that has finished keeps its own exit code.
int Automation::Finish() {
    FailCutShort();
    Unhook();
    return runner().exitCode;
}

}  // namespace engine
