/*
 * Keeps one table of reflected types and uses it to save, load, copy and look up the fields of
 * objects known only by a void pointer. Types enter the table through Add and are found again by
 * name or by type; each holds fields whose stored functions do the typed work. Saving walks a
 * type's fields, while loading walks the keys of the JSON. The helpers in detail are the checked
 * readers and writers for single values, and the codecs for Quat and Color build on them. Readers
 * report failure by returning false and most also fill an error text, to which a struct load adds
 * the key of the failing field.
 */
#include "engine/reflect/Reflect.h"

#include "engine/app/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

// byName owns each TypeInfo and byType only points at it, so the two maps must change together.
// The transparent comparator lets a string_view be looked up without building a string.
struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

Registry& registry() {
    // Built on first use, so a type registered during static initialization finds the maps ready
    // whichever source file is initialized first.
    static Registry r;
    return r;
}

}  // namespace

const FieldInfo* TypeInfo::field(std::string_view name) const {
    for (const FieldInfo& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view name) const {
    for (const OperationInfo& op : operations_) {
        if (op.name == name) return &op;
    }
    return nullptr;
}

// Compares addresses, not names: that works because Add hands back the same TypeInfo for a type it
// already knows. A type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        if (t == &other) return true;
    }
    return false;
}

// Starts from an object so that a type without fields saves as {} and not as null. base_ is not
// walked here, so only what is in fields_ gets written.
Json TypeInfo::SaveFields(const void* self, const RefWriter& refs) const {
    Json out = Json::object();
    for (const FieldInfo& f : fields_) out[f.name] = f.save(self, refs);
    return out;
}

void detail::SaveStruct(const TypeInfo& info, const void* self, Json& out, const RefWriter& w) {
    out = info.SaveFields(self, w);
}

// Adapts a save that fills an output value to the form that returns one. The lambda owns the save
// function, so the result can outlive this call.
std::function<Json(const void*, const RefWriter&)> detail::ReturningSave(SaveInto save) {
    return [save = std::move(save)](const void* self, const RefWriter& w) {
        Json out;
        save(self, out, w);
        return out;
    };
}

// A void pointer carries no type, so the language cannot adjust it when save expects a different
// part of the object. The up function makes that step before save sees the address; without it
// save would read from the wrong place.
std::function<Json(const void*, const RefWriter&)> detail::ShiftedSave(
    std::function<Json(const void*, const RefWriter&)> save, const void* (*up)(const void*)) {
    return [save = std::move(save), up](const void* self, const RefWriter& w) { return save(up(self), w); };
}

// Nothing checks the two pointers: both dst and src must point at objects of the type this
// TypeInfo describes.
void TypeInfo::CopyFields(void* dst, const void* src, const RefMap& map) const {
    for (const FieldInfo& f : fields_) f.copy(dst, src, map);
}

void TypeInfo::MapRefs(void* self, const RefMap& map) const {
    if (!hasRefs_) return;
    for (const FieldInfo& f : fields_) {
        // mapRefs may be empty for a field, so it is tested before the call.
        if (f.mapRefs) f.mapRefs(self, map);
    }
}

// Driven by the JSON, so a field missing from it keeps its present value, while an unknown key is
// an error. Loading stops at the first failure, and the fields read before it stay changed in
// self.
bool LoadStructFields(const TypeInfo& info, void* self, const Json& j, const RefReader& r, std::string& e) {
    if (!j.is_object()) {
        e = "expected an object of " + info.name() + ", got " + detail::KindOf(j);
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info.field(it.key());
        if (!f) {
            e = "unknown field " + Log::Excerpt(it.key()) + " of " + info.name();
            return false;
        }
        if (!f->load(self, it.value(), r, e)) {
            // Each level puts its own key in front, so a failure inside a nested struct reads as a
            // path, such as "pos: x: expected a number, got a string".
            e = it.key() + ": " + e;
            return false;
        }
    }
    return true;
}

std::string_view ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "a whole number";
        case ArgKind::Float: return "a number";
        case ArgKind::String: return "a string";
        case ArgKind::Bool: return "true or false";
    }
    return "?";
}

// Besides the matching JSON kind, Int, Float and Bool also take their value from text. out is
// meaningful only when the result is true.
bool OperationInfo::ConvertArg(const Json& value, OpArg& out) const {
    switch (arg) {
        case ArgKind::None:
            out = std::monostate{};
            return value.is_null();
        case ArgKind::Int:
            // 2^32 + 5 is not 5.
            if (value.is_number_integer()) {
                if (!detail::FitsInteger<int>(value)) return false;
                out = value.get<int>();
                return true;
            }
            if (value.is_string()) {
                try {
                    std::size_t used = 0;
                    // stoi stops at the first character it cannot use, so the count must cover the
                    // whole text: "12" uses 2 of 2 and passes, "12abc" uses 2 of 5 and "3.0" uses
                    // 1 of 3, and both are refused. Text without digits or beyond int makes it
                    // throw, which ends in false as well.
                    int v = std::stoi(value.get<std::string>(), &used);
                    if (used == value.get<std::string>().size()) { out = v; return true; }
                } catch (...) {
                }
            }
            return false;
        case ArgKind::Float:
            if (value.is_number()) {
                const float v = value.get<float>();   // 1e300 is a finite double but no float
                if (!std::isfinite(v)) return false;
                out = v;
                return true;
            }
            if (value.is_string()) {
                try {
                    std::size_t used = 0;
                    float v = std::stof(value.get<std::string>(), &used);
                    // stof accepts "inf" and "nan" as complete numbers, so using the whole text is
                    // not enough and the value must be finite too.
                    if (used == value.get<std::string>().size() && std::isfinite(v)) { out = v; return true; }
                } catch (...) {
                }
            }
            return false;
        case ArgKind::String:
            if (value.is_string()) { out = value.get<std::string>(); return true; }
            // A number is passed on as its JSON text, so 42 becomes "42".
            if (value.is_number()) { out = value.dump(); return true; }
            return false;
        case ArgKind::Bool:
            if (value.is_boolean()) { out = value.get<bool>(); return true; }
            // Only these exact lower-case words count; "True" and the number 1 are refused.
            if (value.is_string() && (value == "true" || value == "false")) { out = value == "true"; return true; }
            return false;
    }
    return false;
}

// Registering a type again returns its existing entry. An explicit name replaces an automatic one
// once; after that automaticName_ is false and later names are ignored.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, bool explicitName) {
    Registry& r = registry();
    if (auto it = r.byType.find(type); it != r.byType.end()) {
        TypeInfo* existing = it->second;
        if (explicitName && existing->automaticName_ && existing->name_ != name) {
            // Taking the node out lets its key change while the TypeInfo stays at its address,
            // which byType and callers hold.
            auto node = r.byName.extract(existing->name_);
            node.key() = name;
            r.byName.insert(std::move(node));
            existing->name_ = name;
            existing->automaticName_ = false;
        }
        return *existing;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name_ = name;
    info->automaticName_ = !explicitName;
    info->type_ = type;
    // Taken before the move below, which leaves info empty.
    TypeInfo* raw = info.get();
    r.byName[name] = std::move(info);
    r.byType[type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

// The order is by name, since byName is a sorted map. The pointers are borrowed from the registry.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : registry().byName) out.push_back(info.get());
    return out;
}

namespace detail {

std::string KindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

// Accepts exactly n entries, no fewer and no more. Values are written as they are read, so after a
// failure out may hold the first few.
bool ReadFloats(const Json& j, float* out, int n, std::string& error) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        error = "expected a list of " + std::to_string(n) + " numbers, got " + KindOf(j);
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) {
            error = "expected a list of " + std::to_string(n) + " numbers";
            return false;
        }
        // A double too large for float turns infinite here, so the check has to follow the
        // conversion.
        out[i] = j[static_cast<std::size_t>(i)].get<float>();
        if (!std::isfinite(out[i])) {
            error = "numbers must be finite";
            return false;
        }
    }
    return true;
}

void WriteFloats(const float* in, int n, Json& out) {
    out = Json::array();
    for (int i = 0; i < n; ++i) out.push_back(in[i]);
}

// j must already be known to hold an integer. min is consulted only for negative values, so it
// acts as a lower bound only when it is zero or below.
bool FitsRange(const Json& j, std::int64_t min, std::uint64_t max) {
    // Unsigned values are compared first, as one above the int64 maximum would turn negative in
    // the signed read below. With min -128 and max 127, 200 fails here, while -5 goes on and
    // passes against min.
    if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= max;
    const std::int64_t n = j.get<std::int64_t>();
    if (n < 0) return n >= min;
    return static_cast<std::uint64_t>(n) <= max;
}

void PutBool(Json& out, bool v) { out = v; }
void PutSigned(Json& out, std::int64_t v) { out = v; }
void PutUnsigned(Json& out, std::uint64_t v) { out = v; }
void PutFloat(Json& out, double v) { out = v; }
void PutString(Json& out, const std::string& v) { out = v; }
void PutList(Json& out) { out = Json::array(); }

void PutBytes(Json& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out = Json::binary(std::vector<std::uint8_t>(bytes, bytes + size));
}

// Gives the caller a slot to fill in place. The reference holds only until the list grows again,
// so finish one item before appending the next.
Json& Append(Json& list) {
    list.push_back(nullptr);
    return list.back();
}

bool GetBool(const Json& j, bool& v, std::string& e) {
    if (!j.is_boolean()) { e = "expected true or false, got " + KindOf(j); return false; }
    v = j.get<bool>();
    return true;
}

bool GetSigned(const Json& j, std::int64_t min, std::int64_t max, const char* expected, const char* what,
               std::int64_t& v, std::string& e) {
    if (!j.is_number_integer()) { e = std::string("expected ") + expected + ", got " + KindOf(j); return false; }
    // max must not be negative, or the cast would turn it into a huge limit.
    if (!FitsRange(j, min, static_cast<std::uint64_t>(max))) { e = j.dump() + " is out of range for " + what; return false; }
    v = j.get<std::int64_t>();
    return true;
}

bool GetUnsigned(const Json& j, std::uint64_t max, const char* expected, const char* what, std::uint64_t& v,
                 std::string& e) {
    if (!j.is_number_integer()) { e = std::string("expected ") + expected + ", got " + KindOf(j); return false; }
    // The zero minimum refuses negatives before the unsigned read, where -1 would become
    // 18446744073709551615.
    if (!FitsRange(j, 0, max)) { e = j.dump() + " is out of range for " + what; return false; }
    v = j.get<std::uint64_t>();
    return true;
}

namespace {
// Whole numbers are accepted too. v is assigned only after both checks, so a refused value leaves
// it as it was.
template <class F> bool GetFinite(const Json& j, F& v, std::string& e) {
    if (!j.is_number()) { e = "expected a number, got " + KindOf(j); return false; }
    const F value = j.get<F>();   // a double too large for a float becomes infinite
    if (!std::isfinite(value)) { e = "numbers must be finite, got " + j.dump(); return false; }
    v = value;
    return true;
}
}  // namespace

bool GetFloat(const Json& j, float& v, std::string& e) { return GetFinite(j, v, e); }
bool GetDouble(const Json& j, double& v, std::string& e) { return GetFinite(j, v, e); }

bool GetString(const Json& j, std::string& v, std::string& e) {
    if (!j.is_string()) { e = "expected a string, got " + KindOf(j); return false; }
    v = j.get<std::string>();
    return true;
}

bool IsNull(const Json& j) { return j.is_null(); }
bool IsList(const Json& j) { return j.is_array(); }
// A scalar reports size 1, so IsList has to be asked first.
std::size_t ListSize(const Json& j) { return j.size(); }
// The index is not checked: i must be below ListSize.
const Json& ListItem(const Json& j, std::size_t i) { return j[i]; }

// The bytes are not copied: data points into j and is good only while j lives unchanged.
bool GetBytes(const Json& j, const std::uint8_t*& data, std::size_t& size) {
    if (!j.is_binary()) return false;
    const auto& bytes = j.get_binary();
    data = bytes.data();
    size = bytes.size();
    return true;
}

void SaveReference(const Object* v, Json& out, const RefWriter& w) {
    if (v) out = w(v);
    else out = nullptr;
}

// Fits a referenced object to the kind a field wants, or gives null. An object and its components
// can stand in for each other when the field wants a GameObject or a Transform. For other types an
// object is searched for a match, but a component of the wrong type is not swapped for a sibling.
Object* ConvertReference(Object* target, bool (*matches)(Object*), bool isTransform, bool isGameObject) {
    if (!target) return nullptr;
    auto* object = dynamic_cast<GameObject*>(target);
    auto* component = dynamic_cast<Component*>(target);
    if (isGameObject) {
        if (object) return object;
        return component ? &component->gameObject() : nullptr;
    }
    if (isTransform) {
        if (object) return &object->transform();
        return component ? &component->transform() : nullptr;
    }
    if (matches(target)) return target;
    // A component reference may name the object: take its first component of the wanted type.
    if (object) {
        for (const auto& c : object->components()) {
            if (matches(c.get())) return c.get();
        }
    }
    return nullptr;
}

}  // namespace detail

void ValueCodec<Quat>::Save(const Quat& q, Json& out, const RefWriter&) { out = Json::array({q.x, q.y, q.z, q.w}); }

bool ValueCodec<Quat>::Load(Quat& q, const Json& j, const RefReader&, std::string& e) {
    // The angle form must have euler as its only key; with any other key beside it the object
    // falls through to the list reader and is refused.
    if (j.is_object() && j.contains("euler") && j.size() == 1) {
        Vec3 deg;
        if (!detail::ReadFloats(j["euler"], &deg[0], 3, e)) return false;
        q = Euler(deg);
        return true;
    }
    float v[4];
    if (!detail::ReadFloats(j, v, 4, e)) {
        e = "expected [x, y, z, w] or {\"euler\": [x, y, z]}";
        return false;
    }
    // The constructor takes w first, while the JSON list has it last.
    const Quat read(v[3], v[0], v[1], v[2]);
    // Other lengths are scaled to 1: [0, 0, 0, 2] has length 2 and is stored as [0, 0, 0, 1].
    const float length = glm::length(read);
    // glm turns a zero quaternion into the identity without a word: refuse it here.
    if (!(length > 1e-6f)) {
        e = "a zero quaternion is not a rotation";
        return false;
    }
    // A unit quaternion (as written by SaveFields) is kept as it is, so it reads back bit for bit.
    q = std::fabs(length - 1.0f) < 1e-6f ? read : read / length;
    return true;
}

void ValueCodec<Color>::Save(const Color& c, Json& out, const RefWriter&) { out = Json::array({c.r, c.g, c.b, c.a}); }

bool ValueCodec<Color>::Load(Color& c, const Json& j, const RefReader&, std::string& e) {
    // The preset fourth value serves the three-number form: [1, 0, 0] loads as (1, 0, 0, 1).
    // Values are not clamped, so 2.5 is kept.
    float v[4] = {0, 0, 0, 1};
    if (j.is_array() && j.size() == 3) {
        if (!detail::ReadFloats(j, v, 3, e)) return false;
    } else if (!detail::ReadFloats(j, v, 4, e)) {
        e = "expected [r, g, b] or [r, g, b, a]";
        return false;
    }
    c = Color(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace engine
