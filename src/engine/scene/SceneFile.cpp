/*
 * Turns scene JSON into live hierarchies of game objects, and such hierarchies back into JSON.
 * Reading has two stages: the whole document is checked first, without making an object, and then
 * built in slices limited by a budget. The building relies on the checks, so a rule loosened there
 * has to be handled here too. It makes the objects first, links parents next and fills fields
 * last, because references may point forward. Writing likewise numbers the whole hierarchy before
 * it emits anything, and moves raw bytes out to side files.
 */
#include "engine/scene/SceneFile.h"

#include "engine/app/FileWrite.h"
#include "engine/app/JsonInput.h"
#include "engine/app/Log.h"
#include "engine/app/Paths.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <fstream>
#include <sstream>
#include <unordered_set>

namespace engine {
namespace {

using Json = nlohmann::json;

// A value of the file quoted in a message, cut to a readable length.
std::string Quote(const Json& value) { return Log::Excerpt(value.dump()); }

// Runs before the id has been checked, so a missing name or id becomes "?" and an id of the wrong
// type is quoted as it stands. The entry itself must already be known to be a JSON object.
std::string Describe(const Json& object) {
    std::string name = object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>() : "?";
    std::string id = object.contains("id") ? Quote(object["id"]) : "?";
    return "object \"" + Log::Excerpt(name) + "\" (id " + id + ")";
}

// Binary mode keeps the bytes as they are, which side files need. An empty file counts as read and
// gives an empty string: inserting nothing sets the fail bit of `ss`, not that of `in`.
bool ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return static_cast<bool>(in) || in.eof();
}

// Replaces {"bulk": "side file"} values with the file's bytes.
bool InlineBulk(Json& value, const std::filesystem::path& folder, std::string& error) {
    if (value.is_object()) {
        if (value.size() == 1 && value.contains("bulk")) {
            const Json& name = value["bulk"];
            if (!name.is_string() || !Paths::IsSafeRelative(name.get<std::string>())) {
                error = "a side file must be a plain relative name";
                return false;
            }
            std::string bytes;
            if (!ReadFile(folder / name.get<std::string>(), bytes)) {
                error = "side file " + Log::Excerpt(name.get<std::string>()) + " cannot be read";
                return false;
            }
            // `name` points into `value`, so it is gone after this assignment and must not be used
            // below it.
            value = Json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            return true;
        }
        for (auto& [key, v] : value.items()) {
            if (!InlineBulk(v, folder, error)) return false;
        }
    } else if (value.is_array()) {
        for (auto& v : value) {
            if (!InlineBulk(v, folder, error)) return false;
        }
    }
    return true;
}

// A whole number that is one id: 2^64 - 1 must not read back as id -1.
bool IsId(const Json& j) { return j.is_number_integer() && detail::FitsInteger<std::int64_t>(j); }

// Checks a reference value's form; with `ids`, that it names something in the file.
bool CheckReference(const Json& value, const std::unordered_set<std::int64_t>& ids, std::string& error) {
    if (value.is_object() && value.size() == 1 && value.contains("ref")) {
        // IsId comes first, as `get` would otherwise convert a number that does not fit. `ids`
        // holds objects and components alike, so a reference may name either.
        if (!IsId(value["ref"]) || !ids.count(value["ref"].get<std::int64_t>())) {
            error = "reference to a missing id " + Quote(value["ref"]);
            return false;
        }
        return true;
    }
    if (value.is_object() && value.size() == 1 && value.contains("asset")) {
        // Just the form of the path is checked. Whether the asset exists shows when the building
        // loads it, and a missing one does not refuse the file.
        if (!value["asset"].is_string() || !Paths::IsSafeRelative(value["asset"].get<std::string>())) {
            error = "an asset reference must be a plain resource path";
            return false;
        }
        return true;
    }
    error = "expected {\"ref\": id}, {\"asset\": \"path\"} or null, got " + Quote(value);
    return false;
}


}  // namespace

std::unique_ptr<SceneData> SceneReader::Read(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!ReadFile(file, text)) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    return Parse(text, file, error);
}

std::unique_ptr<SceneData> SceneReader::Parse(std::string_view text, const std::filesystem::path& file,
                                              std::string& error) {
    try {
        return Check(text, file, error);
    } catch (const Json::exception& ex) {
        // The checks ask before they take a value, so this is a check that is missing; the
        // file is refused like any other, with the library's reason.
        error = file.string() + ": " + Log::Excerpt(ex.what(), 200);
        return nullptr;
    }
}

// Works in three passes: collect the ids, check the values of each entry, follow the parent
// chains. The document is changed on the way, since side files are inlined into it, so the
// building later takes their bytes from memory. No game object or component is made here.
std::unique_ptr<SceneData> SceneReader::Check(std::string_view text, const std::filesystem::path& file,
                                              std::string& error) {
    auto fail = [&](const std::string& what) {
        error = file.string() + ": " + what;
        return nullptr;
    };
    auto data = std::make_unique<SceneData>();
    data->file = file;
    std::string why;
    if (!JsonInput::Parse(text, data->doc, why)) return fail("bad JSON: " + why);
    Json& doc = data->doc;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        return fail("expected an object with a list \"objects\"");
    }
    // Ids first: references may point forward. Objects and components share the numbers;
    // a parent must be an object.
    std::unordered_set<std::int64_t> ids;
    std::unordered_set<std::int64_t> objectIds;
    std::unordered_map<std::int64_t, std::int64_t> parentOf;
    for (const Json& o : doc["objects"]) {
        if (!o.is_object()) return fail("every entry of \"objects\" must be an object");
        if (!o.contains("id") || !IsId(o["id"])) return fail(Describe(o) + ": needs a whole-number \"id\"");
        if (!ids.insert(o["id"].get<std::int64_t>()).second) return fail(Describe(o) + ": the id is used twice");
        objectIds.insert(o["id"].get<std::int64_t>());
        if (o.contains("components")) {
            if (!o["components"].is_array()) return fail(Describe(o) + ": \"components\" must be a list");
            for (const Json& c : o["components"]) {
                // A component may go without an id; then no reference can name it. An entry that
                // is not an object is passed over here and refused by the second pass.
                if (c.is_object() && c.contains("id")) {
                    if (!IsId(c["id"]) || !ids.insert(c["id"].get<std::int64_t>()).second) {
                        return fail(Describe(o) + ": a component id is missing a number or used twice");
                    }
                }
            }
        }
    }
    // Lets the field codecs run for their checks alone: a reference is tested against `ids` and
    // yields null, so no live object is touched.
    RefReader dry;
    dry.dryRun = true;
    dry.read = [&ids](const Json& value, Object*& out, std::string& err) {
        out = nullptr;
        return CheckReference(value, ids, err);
    };
    std::unordered_map<std::int64_t, std::string> described;
    for (Json& o : doc["objects"]) {
        const std::string where = Describe(o);
        described[o["id"].get<std::int64_t>()] = where;
        // A local static is initialised once even when several threads arrive together, which
        // matters as files are read on worker threads.
        static const std::unordered_set<std::string> kKeys = {"id", "name", "tag", "layer", "active", "parent",
                                                               "position", "rotation", "scale", "components"};
        for (auto& [key, v] : o.items()) {
            if (!kKeys.count(key)) return fail(where + ": unknown key \"" + Log::Excerpt(key) + "\"");
        }
        if (o.contains("name") && !o["name"].is_string()) return fail(where + ", field name: expected a string");
        if (o.contains("tag") && !o["tag"].is_string()) return fail(where + ", field tag: expected a string");
        if (o.contains("active") && !o["active"].is_boolean()) return fail(where + ", field active: expected true or false");
        // In 64 bits before the range: 2^32 + 5 must not pass as layer 5.
        if (o.contains("layer") && (!IsId(o["layer"]) || o["layer"].get<std::int64_t>() < 0 ||
                                    o["layer"].get<std::int64_t>() > 31)) {
            return fail(where + ", field layer: expected a whole number 0..31, got " + Quote(o["layer"]));
        }
        if (o.contains("parent") && !o["parent"].is_null()) {
            const Json& parent = o["parent"];
            if (!IsId(parent) || !ids.count(parent.get<std::int64_t>())) {
                return fail(where + ", field parent: reference to a missing id " + Quote(parent));
            }
            // The building casts a parent to GameObject without asking, so a component id has to
            // be refused here.
            if (!objectIds.count(parent.get<std::int64_t>())) {
                return fail(where + ", field parent: id " + Quote(parent) + " is a component, not an object");
            }
            parentOf[o["id"].get<std::int64_t>()] = parent.get<std::int64_t>();
        }
        std::string err;
        Vec3 v3;
        Quat q;
        if (o.contains("position") && !ValueCodec<Vec3>::Load(v3, o["position"], dry, err)) return fail(where + ", field position: " + err);
        if (o.contains("rotation") && !ValueCodec<Quat>::Load(q, o["rotation"], dry, err)) return fail(where + ", field rotation: " + err);
        if (o.contains("scale") && !ValueCodec<Vec3>::Load(v3, o["scale"], dry, err)) return fail(where + ", field scale: " + err);
        if (!o.contains("components")) continue;
        for (Json& c : o["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                return fail(where + ": every component needs a \"type\"");
            }
            const std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type || !type->isComponent()) {
                return fail(where + ": unknown component type \"" + Log::Excerpt(typeName) + "\"");
            }
            // The building counts on one Transform at the front of the component list; an entry
            // here would add a second.
            if (typeName == "Transform") return fail(where + ": the Transform is given by position, rotation and scale");
            // Step pairs the file's entries with the made components by position, so a type that
            // cannot be made would shift the entries behind it onto the wrong components.
            if (!type->canCreate()) {
                return fail(where + ": component type \"" + typeName + "\" cannot be made from a file (no default constructor)");
            }
            for (auto& [key, v] : c.items()) {
                if (key != "type" && key != "id" && key != "fields") {
                    return fail(where + ", component " + typeName + ": unknown key \"" + Log::Excerpt(key) + "\"");
                }
            }
            if (!c.contains("fields")) continue;
            if (!c["fields"].is_object()) return fail(where + ", component " + typeName + ": \"fields\" must be an object");
            for (auto& [key, value] : c["fields"].items()) {
                const FieldInfo* f = type->field(key);
                if (!f) return fail(where + ", component " + typeName + ", field " + Log::Excerpt(key) + ": unknown field");
                // Side files are read here, where an error can say whose field names them.
                if (!InlineBulk(value, file.parent_path(), err)) {
                    return fail(where + ", component " + typeName + ", field " + key + ": " + err);
                }
                // The null instance goes with the dry reader: the value is checked against the
                // field's type and stored nowhere.
                if (!f->load(nullptr, value, dry, err)) {
                    return fail(where + ", component " + typeName + ", field " + key + ": " + err);
                }
            }
        }
    }
    // A parent chain must end.
    for (auto& [child, parent] : parentOf) {
        const std::string loop = described[child] + ", field parent: its parents form a loop";
        std::int64_t at = parent;
        // There are two ways to find a loop. With 5 as its own parent, `at` equals `child` at
        // once. With 1 under 2, 2 under 3 and 3 under 2, the walk from 1 never meets 1 again, but
        // it outlasts the 3 entries of the map and is stopped when `steps` is 4.
        for (std::size_t steps = 0; parentOf.count(at); ++steps) {
            if (at == child || steps > parentOf.size()) return fail(loop);
            at = parentOf[at];
        }
        if (at == child) return fail(loop);
    }
    data->objectCount = doc["objects"].size();
    return data;
}

SceneReader::SceneReader(std::unique_ptr<SceneData> data, Scene* scene) : data_(std::move(data)), scene_(scene) {}
SceneReader::~SceneReader() = default;

// An object counts twice, once when made and once when its fields are filled, and the linking
// counts once. With 10 objects the total is 21, so progress is 10/21, about 0.48, when all are
// made. The extra 1 keeps the total above zero for an empty list.
float SceneReader::progress() const {
    const std::size_t total = 2 * data_->objectCount + 1;
    const std::size_t done = nextObject_ + nextFields_ + (parented_ ? 1 : 0);
    return total ? static_cast<float>(done) / static_cast<float>(total) : 1.0f;
}

// Picks up where the last call stopped, through `nextObject_`, `parented_` and `nextFields_`. With
// 3 objects and a budget of 4, the first call makes 3, links them for the last unit and returns
// false; the second fills the 3 and returns true. An empty list is finished in one call.
bool SceneReader::Step(int budget) {
    const Json& objects = data_->doc["objects"];
    // 1. Objects and default components, dormant.
    while (nextObject_ < objects.size() && budget > 0) {
        const Json& o = objects[nextObject_++];
        --budget;
        auto* go = new GameObject(o.value("name", std::string("GameObject")), scene_);
        go->dormant_ = true;
        if (!scene_) go->isTemplate_ = true;
        go->tag_ = o.value("tag", std::string("Untagged"));
        go->layer_ = static_cast<int>(o.value("layer", std::int64_t{0}));   // checked 0..31
        go->activeSelf_ = o.value("active", true);
        go->UpdateActiveInHierarchy();
        RefReader none;
        std::string err;
        Transform& t = go->transform();
        if (o.contains("position")) ValueCodec<Vec3>::Load(t.localPosition_, o["position"], none, err);
        if (o.contains("rotation")) ValueCodec<Quat>::Load(t.localRotation_, o["rotation"], none, err);
        if (o.contains("scale")) ValueCodec<Vec3>::Load(t.localScale_, o["scale"], none, err);
        t.MarkDirty();
        ids_[o["id"].get<std::int64_t>()] = go;
        if (o.contains("components")) {
            for (const Json& c : o["components"]) {
                const TypeInfo* type = TypeRegistry::Find(c["type"].get<std::string>());
                std::unique_ptr<Component> comp = type->CreateComponent();
                if (!comp) {
                    Log::Error("{}: component {} cannot be made (no default constructor)", data_->file.string(), type->name());
                    continue;
                }
                comp->gameObject_ = go;
                if (c.contains("id")) ids_[c["id"].get<std::int64_t>()] = comp.get();
                go->components_.push_back(std::move(comp));
            }
        }
        // `built_[i]` belongs to `objects[i]`; the linking and the field pass depend on this
        // order.
        built_.push_back(go);
    }
    // Linking waits for the last object, since a parent may be listed after its child.
    if (nextObject_ < objects.size()) return false;
    // 2. The hierarchy.
    if (!parented_) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const Json& o = objects[i];
            GameObject* go = built_[i];
            if (o.contains("parent") && !o["parent"].is_null()) {
                // Checked to name an object, not a component, before anything was built.
                auto* parent = static_cast<GameObject*>(ids_[o["parent"].get<std::int64_t>()]);
                if (scene_) std::erase(scene_->roots_, go);
                go->transform().parent_ = &parent->transform();
                parent->transform().children_.push_back(&go->transform());
                // Only the root is woken; a template's children stay template objects, which
                // the finds pass over.
                go->dormant_ = false;
            } else {
                roots_.push_back(go);
            }
        }
        // This is a separate loop because whether an object is active depends on its parents, and
        // these are linked in file order. Updating inside the loop above could see a half-linked
        // chain.
        for (GameObject* go : built_) {
            go->transform().MarkDirty();
            go->UpdateActiveInHierarchy();
        }
        parented_ = true;
        --budget;
    }
    // 3. Fields, now that every reference target exists.
    RefReader refs;
    refs.read = [this](const Json& value, Object*& out, std::string& err) {
        if (value.contains("ref")) {
            out = ids_[value["ref"].get<std::int64_t>()];
            return true;
        }
        const std::string path = value["asset"].get<std::string>();
        out = Resources::LoadObject(path);
        // A missing asset is logged and still counts as a success, so the reference is null and
        // the building goes on.
        if (!out) Log::Error("{}: asset \"{}\" not found; the reference stays empty", data_->file.string(), path);
        (void)err;
        return true;
    };
    while (nextFields_ < objects.size() && budget > 0) {
        const Json& o = objects[nextFields_];
        GameObject* go = built_[nextFields_++];
        --budget;
        if (!o.contains("components")) continue;
        std::size_t index = 1;  // after the Transform
        for (const Json& c : o["components"]) {
            if (index >= go->components_.size()) break;
            Component* comp = go->components_[index++].get();
            if (!c.contains("fields")) continue;
            const TypeInfo* type = comp->type();
            for (auto& [key, value] : c["fields"].items()) {
                std::string err;
                const FieldInfo* f = type->field(key);
                // A field that fails now is logged and the next one is tried; by this time the
                // hierarchy exists, so the file is no longer refused.
                if (!f->load(type->Self(comp), value, refs, err)) {
                    Log::Error("{}: {}, component {}, field {}: {}", data_->file.string(), Describe(o), type->name(), key, err);
                }
            }
        }
    }
    return nextFields_ >= objects.size();
}

// A hook of one root may destroy a later one, so each is looked up among the living before it is
// woken.
void SceneReader::Wake() {
    for (GameObject* root : roots_) {
        if (Object::IsAlive(root)) Lifecycle::Wake(*root);
    }
}

// Runs the same steps as a load spread over frames, just with a budget of about a billion. The
// roots are returned as a copy, since the reader goes away here while the objects live on.
std::vector<GameObject*> SceneReader::BuildNow(std::unique_ptr<SceneData> data, Scene* scene, bool wake) {
    SceneReader reader(std::move(data), scene);
    while (!reader.Step(1 << 30)) {
    }
    if (wake) reader.Wake();
    return reader.roots();
}

// ---- writing ------------------------------------------------------------------------------

namespace {

struct WriteIds {
    std::unordered_map<const Object*, std::int64_t> ids;
    std::int64_t next = 1;
};

// Numbers a parent before its children. A root with two components besides its Transform gets 1,
// the components 2 and 3, and its first child 4. The Transform shares its object's id, since it
// has no entry of its own in the file.
void Number(const GameObject& o, WriteIds& w) {
    w.ids[&o] = w.next++;
    w.ids[&o.transform()] = w.ids[&o];
    for (const auto& c : o.components()) {
        if (c.get() != &o.transform()) w.ids[c.get()] = w.next++;
    }
    for (Transform* child : o.transform().children()) Number(child->gameObject(), w);
}

// Writes the object before its children into one flat list, where "parent" carries the hierarchy.
// Number must have given out all ids before this runs.
void Emit(const GameObject& o, const GameObject* parent, WriteIds& w, const RefWriter& refs, Json& out) {
    Json j;
    j["id"] = w.ids[&o];
    j["name"] = o.name();
    // The values left out here must match what Step assumes for a missing key: "Untagged", layer 0
    // and active. Changing one side alone would alter objects on their next load.
    if (o.tag() != "Untagged") j["tag"] = o.tag();
    if (o.layer() != 0) j["layer"] = o.layer();
    if (!o.activeSelf()) j["active"] = false;
    if (parent) j["parent"] = w.ids[parent];
    const Transform& t = o.transform();
    if (t.localPosition() != Vec3(0)) ValueCodec<Vec3>::Save(t.localPosition(), j["position"], refs);
    if (t.localRotation() != Quat(1, 0, 0, 0)) ValueCodec<Quat>::Save(t.localRotation(), j["rotation"], refs);
    if (t.localScale() != Vec3(1)) ValueCodec<Vec3>::Save(t.localScale(), j["scale"], refs);
    Json comps = Json::array();
    for (const auto& c : o.components()) {
        if (c.get() == &t) continue;
        const TypeInfo* type = c->type();
        if (!type) {
            Log::Warning("{}: a component of an unregistered type is not written", o.name());
            continue;
        }
        Json cj;
        cj["type"] = type->name();
        cj["id"] = w.ids[c.get()];
        cj["fields"] = type->SaveFields(type->Self(c.get()), refs);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    out.push_back(std::move(j));
    for (Transform* child : t.children()) Emit(child->gameObject(), &o, w, refs, out);
}

// Moves raw-byte values out to side files named after the main file.
bool ExtractBulk(Json& value, const std::filesystem::path& file, int& counter, std::string& error) {
    if (value.is_binary()) {
        // `counter` runs on through the whole document, so names do not repeat: the first two for
        // Play.scene.json are Play.scene.json.0.bin and Play.scene.json.1.bin.
        std::string name = file.filename().string() + "." + std::to_string(counter++) + ".bin";
        std::filesystem::path side = file.parent_path() / name;
        const auto& bytes = value.get_binary();
        std::string reason;
        if (!ReplaceFile(side, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), reason)) {
            error = "cannot write " + side.string() + (reason.empty() ? "" : ": " + reason);
            return false;
        }
        value = Json{{"bulk", name}};
        return true;
    }
    if (value.is_object() || value.is_array()) {
        for (auto& v : value) {
            if (!ExtractBulk(v, file, counter, error)) return false;
        }
    }
    return true;
}

}  // namespace

// All roots are numbered before the first is emitted, so a field may refer to a later object or to
// one under another root.
Json SceneWriter::ToJson(const std::vector<const GameObject*>& roots) {
    WriteIds w;
    for (const GameObject* r : roots) Number(*r, w);
    RefWriter refs = [&w](const Object* target) -> Json {
        // An id within the file wins over an asset path, so a hierarchy that is itself a resource
        // keeps its inner references internal.
        if (auto it = w.ids.find(target); it != w.ids.end()) return Json{{"ref", it->second}};
        std::string path = Resources::PathOf(target);
        if (!path.empty()) return Json{{"asset", path}};
        if (auto* c = dynamic_cast<const Component*>(target)) {
            std::string holder = Resources::PathOf(&c->gameObject());
            if (!holder.empty()) return Json{{"asset", holder}};
        }
        Log::Warning("a reference to an object outside the written hierarchy is written as null");
        // Null keeps the file readable: an id that is not in it would make Check refuse the whole
        // file on loading.
        return nullptr;
    };
    Json objects = Json::array();
    for (const GameObject* r : roots) Emit(*r, nullptr, w, refs, objects);
    return Json{{"format", 1}, {"objects", std::move(objects)}};
}

// Side files are written before the main file, so a failure among them leaves the main file as it
// was.
bool SceneWriter::Write(const std::filesystem::path& file, const std::vector<const GameObject*>& roots,
                        std::size_t bulkThreshold) {
    // This setting is shared, not passed along: it is set just for ToJson and put back to 0 so
    // that later saves do not inherit it.
    detail::bulkThreshold = bulkThreshold;
    Json doc = ToJson(roots);
    detail::bulkThreshold = 0;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    int counter = 0;
    std::string error;
    if (!ExtractBulk(doc, file, counter, error)) {
        Log::Error("{}", error);
        return false;
    }
    std::string reason;
    if (!ReplaceFile(file, doc.dump(1, '\t') + '\n', reason)) {
        Log::Error("cannot write {}{}", file.string(), reason.empty() ? "" : ": " + reason);
        return false;
    }
    return true;
}

}  // namespace engine
