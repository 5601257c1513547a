// Reflection tables: the fields and operations of a type, by name. One table serves scene
// and template files, template cloning (with references remapped), UI buttons bound to
// operations by name, call-by-name messages, the automation script and the XML serializer.
//
//   void DoorChime::Reflect(engine::Reflector<DoorChime>& r) {
//       r.field("bell", &DoorChime::bell);
//       r.operation("Ring", &DoorChime::Ring);
//   }
//   ENGINE_REGISTER_TYPE(DoorChime)        // once, in DoorChime.cpp
//
// Field values travel as JSON: bool, numbers, strings, [x, y, z] vectors, [x, y, z, w]
// quaternions (or {"euler": [x, y, z]} on input), [r, g, b, a] colours, enums as their
// integer value, lists as arrays, nested structs as objects, and references through a
// RefReader / RefWriter that the file format supplies ({"ref": id}, {"asset": "path"}).
//
// This header sees json only as a forward declaration (json_fwd.hpp): nearly every source file
// includes it, and the full json header costs more to parse than most of them. Every codec
// below reaches a json value through the out-of-line helpers of namespace detail (Reflect.cpp)
// and writes into a json value handed to it, never makes one. A file that builds or reads json
// values itself includes <nlohmann/json.hpp>.
#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

using Json = nlohmann::json;
class Component;
class GameObject;
class Transform;
class TypeInfo;
class Behaviour;
template <class T> class Reflector;

// g++ 12 reports these scoped enumerators as shadowing engine::Vec2 and the other math
// aliases; they are only ever reached as FieldKind::Vec2, so nothing is hidden.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class FieldKind { Bool, Int, Float, Double, String, Enum, Vec2, Vec3, Vec4, Quat, Color, Reference, Struct, List };
#pragma GCC diagnostic pop

// Maps one referenced object to another (template cloning, nulling destroyed references).
using RefMap = std::function<Object*(Object*)>;

// Reads a reference value. In a dry run (validation before anything is built) `out` is left
// null and only the value's form and target are checked.
struct RefReader {
    std::function<bool(const Json& value, Object*& out, std::string& error)> read;
    bool dryRun = false;
};
using RefWriter = std::function<Json(const Object*)>;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind elementKind = FieldKind::Int;  // for lists
    const std::type_info* valueType = nullptr;
    // `self` points at an object of the reflected type; null `self` in `load` validates only.
    std::function<Json(const void* self, const RefWriter&)> save;
    std::function<bool(void* self, const Json&, const RefReader&, std::string& error)> load;
    std::function<void(void* dst, const void* src, const RefMap&)> copy;
    std::function<void(void* self, const RefMap&)> mapRefs;  // null when the field holds no reference
};

using OpArg = std::variant<std::monostate, int, float, std::string, bool>;
enum class ArgKind { None, Int, Float, String, Bool };
// How an argument kind reads in messages: "a whole number", "true or false" …
std::string_view ArgKindName(ArgKind kind);

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const OpArg&)> call;
    // Converts a JSON argument (number, string, bool or null) to this operation's argument;
    // false when it does not fit.
    bool ConvertArg(const Json& value, OpArg& out) const;
};

class TypeInfo {
public:
    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    bool isComponent() const { return isComponent_; }
    const TypeInfo* base() const { return base_; }

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* field(std::string_view name) const;
    const std::vector<OperationInfo>& operations() const { return operations_; }
    const OperationInfo* operation(std::string_view name) const;

    // Components: a new default instance, and the reflected pointer of a component of this type.
    std::unique_ptr<Component> CreateComponent() const { return createComponent_ ? createComponent_() : nullptr; }
    // False for abstract types and types without a default constructor: only code makes those.
    bool canCreate() const { return static_cast<bool>(createComponent_); }
    void* Self(Component* c) const { return toSelf_(c); }
    const void* Self(const Component* c) const { return toSelf_(const_cast<Component*>(c)); }

    // Plain structs: create, destroy (for nested values in files).
    void* NewStruct() const { return newStruct_ ? newStruct_() : nullptr; }
    void DeleteStruct(void* p) const { if (deleteStruct_) deleteStruct_(p); }

    bool IsA(const TypeInfo& other) const;

    // Convenience over the table.
    Json SaveFields(const void* self, const RefWriter& refs) const;
    void CopyFields(void* dst, const void* src, const RefMap& map) const;
    void MapRefs(void* self, const RefMap& map) const;
    bool hasRefs() const { return hasRefs_; }

private:
    template <class T> friend class Reflector;
    friend class TypeRegistry;
    std::string name_;
    std::type_index type_ = typeid(void);
    bool isComponent_ = false;
    bool hasRefs_ = false;
    bool reflected_ = false;      // the table is filled
    bool automaticName_ = false;  // named after the compiler's type name until registered by name
    const TypeInfo* base_ = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
    std::function<std::unique_ptr<Component>()> createComponent_;
    void* (*toSelf_)(Component*) = nullptr;
    std::function<void*()> newStruct_;
    std::function<void(void*)> deleteStruct_;
};

class TypeRegistry {
public:
    template <class T> static const TypeInfo& Register(std::string name, bool explicitName = true);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T> static const TypeInfo* Of() { return Find(std::type_index(typeid(T))); }
    static std::vector<const TypeInfo*> All();

private:
    static TypeInfo& Add(std::string name, std::type_index type, bool explicitName);
};

// ---- value codecs ---------------------------------------------------------------------

template <class V, class = void> struct ValueCodec;   // specialised below per value type

namespace detail {
template <class T> using ReflectFn = decltype(T::Reflect(std::declval<class Reflector<T>&>()));
template <class T, class = void> struct IsReflected : std::false_type {};
template <class T> struct IsReflected<T, std::void_t<ReflectFn<T>>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class T, std::size_t N> struct IsArray<std::array<T, N>> : std::true_type {};

bool ReadFloats(const Json& j, float* out, int n, std::string& error);
void WriteFloats(const float* in, int n, Json& out);
std::string KindOf(const Json& j);
// Lists of plain numbers longer than this are saved as raw bytes (0: never). Set by the
// scene writer while it saves.
inline thread_local std::size_t bulkThreshold = 0;
Object* ConvertReference(Object* target, bool (*matches)(Object*), bool isTransform, bool isGameObject);

// True when the whole number in `j` lies in [min, max]; a number that does not would wrap silently.
bool FitsRange(const Json& j, std::int64_t min, std::uint64_t max);
template <class I> bool FitsInteger(const Json& j) {
    using Limits = std::numeric_limits<I>;
    return FitsRange(j, static_cast<std::int64_t>(Limits::min()), static_cast<std::uint64_t>(Limits::max()));
}

// What the codecs need of a json value, out of line. `what` names the field kind in the
// out-of-range message ("this field", "this enum").
void PutBool(Json& out, bool v);
void PutSigned(Json& out, std::int64_t v);
void PutUnsigned(Json& out, std::uint64_t v);
void PutFloat(Json& out, double v);
void PutString(Json& out, const std::string& v);
void PutBytes(Json& out, const void* data, std::size_t size);
void PutList(Json& out);
Json& Append(Json& list);   // a new null item at the end of the list
bool GetBool(const Json& j, bool& v, std::string& e);
bool GetSigned(const Json& j, std::int64_t min, std::int64_t max, const char* expected, const char* what,
               std::int64_t& v, std::string& e);
bool GetUnsigned(const Json& j, std::uint64_t max, const char* expected, const char* what, std::uint64_t& v,
                 std::string& e);
bool GetFloat(const Json& j, float& v, std::string& e);
bool GetDouble(const Json& j, double& v, std::string& e);
bool GetString(const Json& j, std::string& v, std::string& e);
bool IsNull(const Json& j);
bool IsList(const Json& j);
std::size_t ListSize(const Json& j);
const Json& ListItem(const Json& j, std::size_t i);
// The bytes of a binary value (the side files of scene files); false when `j` is not binary.
bool GetBytes(const Json& j, const std::uint8_t*& data, std::size_t& size);
void SaveReference(const Object* v, Json& out, const RefWriter& w);
void SaveStruct(const TypeInfo& info, const void* self, Json& out, const RefWriter& w);

// Whole numbers of any width through the 64-bit helpers.
template <class I> bool GetInteger(const Json& j, const char* expected, const char* what, I& v, std::string& e) {
    using Limits = std::numeric_limits<I>;
    if constexpr (std::is_signed_v<I>) {
        std::int64_t n = 0;
        if (!GetSigned(j, Limits::min(), Limits::max(), expected, what, n, e)) return false;
        v = static_cast<I>(n);
    } else {
        std::uint64_t n = 0;
        if (!GetUnsigned(j, Limits::max(), expected, what, n, e)) return false;
        v = static_cast<I>(n);
    }
    return true;
}
template <class I> void PutInteger(Json& out, I v) {
    if constexpr (std::is_signed_v<I>) PutSigned(out, v);
    else PutUnsigned(out, v);
}

// FieldInfo::save hands back a json value; the codecs write into one. These make the first
// from the second out of line, so no template here returns a json value.
using SaveInto = std::function<void(const void* self, Json& out, const RefWriter&)>;
std::function<Json(const void*, const RefWriter&)> ReturningSave(SaveInto save);
// A base type's save, reached from the derived type's pointer through `up`.
std::function<Json(const void*, const RefWriter&)> ShiftedSave(std::function<Json(const void*, const RefWriter&)> save,
                                                              const void* (*up)(const void*));
}  // namespace detail

template <> struct ValueCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static constexpr bool refs = false;
    static void Save(const bool& v, Json& out, const RefWriter&) { detail::PutBool(out, v); }
    static bool Load(bool& v, const Json& j, const RefReader&, std::string& e) { return detail::GetBool(j, v, e); }
};

template <class I>
struct ValueCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr FieldKind kind = FieldKind::Int;
    static constexpr bool refs = false;
    static void Save(const I& v, Json& out, const RefWriter&) { detail::PutInteger(out, v); }
    static bool Load(I& v, const Json& j, const RefReader&, std::string& e) {
        return detail::GetInteger(j, "a whole number", "this field", v, e);
    }
};

template <class F> struct ValueCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr FieldKind kind = std::is_same_v<F, float> ? FieldKind::Float : FieldKind::Double;
    static constexpr bool refs = false;
    static_assert(std::is_same_v<F, float> || std::is_same_v<F, double>, "fields are float or double");
    static void Save(const F& v, Json& out, const RefWriter&) { detail::PutFloat(out, v); }
    static bool Load(F& v, const Json& j, const RefReader&, std::string& e) {
        if constexpr (std::is_same_v<F, float>) return detail::GetFloat(j, v, e);
        else return detail::GetDouble(j, v, e);
    }
};

template <class E> struct ValueCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static constexpr bool refs = false;
    static void Save(const E& v, Json& out, const RefWriter&) { detail::PutSigned(out, static_cast<long long>(v)); }
    static bool Load(E& v, const Json& j, const RefReader&, std::string& e) {
        std::underlying_type_t<E> n{};
        if (!detail::GetInteger(j, "an enum number", "this enum", n, e)) return false;
        v = static_cast<E>(n);
        return true;
    }
};

template <> struct ValueCodec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static constexpr bool refs = false;
    static void Save(const std::string& v, Json& out, const RefWriter&) { detail::PutString(out, v); }
    static bool Load(std::string& v, const Json& j, const RefReader&, std::string& e) { return detail::GetString(j, v, e); }
};

template <int N, class V, FieldKind K> struct FloatsCodec {
    static constexpr FieldKind kind = K;
    static constexpr bool refs = false;
    static void Save(const V& v, Json& out, const RefWriter&) { detail::WriteFloats(&v[0], N, out); }
    static bool Load(V& v, const Json& j, const RefReader&, std::string& e) { return detail::ReadFloats(j, &v[0], N, e); }
};
template <> struct ValueCodec<Vec2> : FloatsCodec<2, Vec2, FieldKind::Vec2> {};
template <> struct ValueCodec<Vec3> : FloatsCodec<3, Vec3, FieldKind::Vec3> {};
template <> struct ValueCodec<Vec4> : FloatsCodec<4, Vec4, FieldKind::Vec4> {};

template <> struct ValueCodec<Quat> {
    static constexpr FieldKind kind = FieldKind::Quat;
    static constexpr bool refs = false;
    static void Save(const Quat& q, Json& out, const RefWriter&);
    static bool Load(Quat& q, const Json& j, const RefReader&, std::string& e);
};

template <> struct ValueCodec<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static constexpr bool refs = false;
    static void Save(const Color& c, Json& out, const RefWriter&);
    static bool Load(Color& c, const Json& j, const RefReader&, std::string& e);
};

// References to objects, transforms, components and assets.
template <class T> struct ValueCodec<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr FieldKind kind = FieldKind::Reference;
    static constexpr bool refs = true;
    static void Save(T* const& v, Json& out, const RefWriter& w) { detail::SaveReference(v, out, w); }
    static bool Load(T*& v, const Json& j, const RefReader& r, std::string& e) {
        if (detail::IsNull(j)) { v = nullptr; return true; }
        Object* target = nullptr;
        if (!r.read || !r.read(j, target, e)) {
            if (e.empty()) e = "this file cannot hold references";
            return false;
        }
        if (r.dryRun) return true;
        Object* converted = detail::ConvertReference(
            target, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }, std::is_same_v<T, Transform>,
            std::is_same_v<T, GameObject>);
        T* value = converted ? dynamic_cast<T*>(converted) : nullptr;
        // Refused without touching the field.
        if (target && !value) { e = "the reference names an object of another type"; return false; }
        v = value;
        return true;
    }
    static void Map(T*& v, const RefMap& m) {
        if (!v) return;
        Object* mapped = m(v);
        v = mapped ? dynamic_cast<T*>(mapped) : nullptr;
    }
};

// Lists: std::vector and std::array of any value above.
template <class L> struct ValueCodec<L, std::enable_if_t<detail::IsVector<L>::value || detail::IsArray<L>::value>> {
    using Elem = typename L::value_type;
    static constexpr FieldKind kind = FieldKind::List;
    static constexpr FieldKind elementKind = ValueCodec<Elem>::kind;
    static constexpr bool refs = ValueCodec<Elem>::refs;
    // Plain numbers and vectors can travel as raw bytes (the side files of scene files);
    // std::vector<bool> packs its bits and has no contiguous storage to copy.
    static constexpr bool kBulk = (std::is_arithmetic_v<Elem> && !std::is_same_v<Elem, bool>) ||
                                  std::is_same_v<Elem, Vec2> || std::is_same_v<Elem, Vec3> || std::is_same_v<Elem, Vec4>;
    static void Save(const L& v, Json& out, const RefWriter& w) {
        if constexpr (kBulk && detail::IsVector<L>::value) {
            if (detail::bulkThreshold > 0 && v.size() > detail::bulkThreshold) {
                detail::PutBytes(out, v.data(), v.size() * sizeof(Elem));
                return;
            }
        }
        detail::PutList(out);
        for (const Elem& e : v) ValueCodec<Elem>::Save(e, detail::Append(out), w);
    }
    static bool Load(L& v, const Json& j, const RefReader& r, std::string& e) {
        if constexpr (kBulk && detail::IsVector<L>::value) {
            const std::uint8_t* bytes = nullptr;
            std::size_t size = 0;
            if (detail::GetBytes(j, bytes, size)) {
                if (size % sizeof(Elem) != 0) { e = "side file size is not a whole number of values"; return false; }
                v.resize(size / sizeof(Elem));
                if (size != 0) std::memcpy(v.data(), bytes, size);
                return true;
            }
        }
        if (!detail::IsList(j)) { e = "expected a list, got " + detail::KindOf(j); return false; }
        const std::size_t count = detail::ListSize(j);
        if constexpr (detail::IsArray<L>::value) {
            if (count != v.size()) { e = "expected a list of " + std::to_string(v.size()) + " values"; return false; }
        }
        // Into a copy: a refused item leaves the whole list as it was.
        L out = v;
        if constexpr (detail::IsVector<L>::value) out.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            bool ok;
            const Json& item = detail::ListItem(j, i);
            if constexpr (std::is_same_v<Elem, bool>) {
                bool value = out[i];   // std::vector<bool> hands out proxies, not references
                ok = ValueCodec<bool>::Load(value, item, r, e);
                out[i] = value;
            } else {
                ok = ValueCodec<Elem>::Load(out[i], item, r, e);
            }
            if (!ok) { e = "item " + std::to_string(i) + ": " + e; return false; }
        }
        v = std::move(out);
        return true;
    }
    static void Map(L& v, const RefMap& m) {
        if constexpr (refs) {
            for (Elem& e : v) ValueCodec<Elem>::Map(e, m);
        }
    }
};

// Nested structs with a Reflect table of their own.
template <class S>
struct ValueCodec<S, std::enable_if_t<detail::IsReflected<S>::value && !std::is_base_of_v<Object, S>>> {
    static constexpr FieldKind kind = FieldKind::Struct;
    static constexpr bool refs = true;  // decided per table at run time (MapRefs is cheap without)
    static const TypeInfo& Info();
    static void Save(const S& v, Json& out, const RefWriter& w) { detail::SaveStruct(Info(), &v, out, w); }
    static bool Load(S& v, const Json& j, const RefReader& r, std::string& e);
    static void Map(S& v, const RefMap& m) { Info().MapRefs(&v, m); }
};

// ---- the table builder ------------------------------------------------------------------

template <class T> class Reflector {
public:
    explicit Reflector(TypeInfo& info) : info_(info) {}

    template <class V> Reflector& field(std::string name, V T::*member) {
        FieldInfo f = MakeField<V>(std::move(name));
        f.save = detail::ReturningSave([member](const void* self, Json& out, const RefWriter& w) {
            ValueCodec<V>::Save(static_cast<const T*>(self)->*member, out, w);
        });
        f.load = [member](void* self, const Json& j, const RefReader& r, std::string& e) {
            if (!self) {
                V scratch{};
                return ValueCodec<V>::Load(scratch, j, r, e);
            }
            return ValueCodec<V>::Load(static_cast<T*>(self)->*member, j, r, e);
        };
        f.copy = [member](void* dst, const void* src, const RefMap& m) {
            V& d = static_cast<T*>(dst)->*member;
            d = static_cast<const T*>(src)->*member;
            if constexpr (HoldsRefs<V>()) ValueCodec<V>::Map(d, m);
        };
        if constexpr (HoldsRefs<V>()) {
            f.mapRefs = [member](void* self, const RefMap& m) { ValueCodec<V>::Map(static_cast<T*>(self)->*member, m); };
            info_.hasRefs_ = true;
        }
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    // A field read and written through a getter and a setter.
    template <class V, class G, class S> Reflector& property(std::string name, G getter, S setter) {
        FieldInfo f = MakeField<V>(std::move(name));
        f.save = detail::ReturningSave([getter](const void* self, Json& out, const RefWriter& w) {
            V v = std::invoke(getter, static_cast<const T*>(self));
            ValueCodec<V>::Save(v, out, w);
        });
        f.load = [getter, setter](void* self, const Json& j, const RefReader& r, std::string& e) {
            V v{};
            if (self) v = std::invoke(getter, static_cast<const T*>(self));
            if (!ValueCodec<V>::Load(v, j, r, e)) return false;
            if (self) std::invoke(setter, static_cast<T*>(self), v);
            return true;
        };
        f.copy = [getter, setter](void* dst, const void* src, const RefMap& m) {
            V v = std::invoke(getter, static_cast<const T*>(src));
            if constexpr (HoldsRefs<V>()) ValueCodec<V>::Map(v, m);
            std::invoke(setter, static_cast<T*>(dst), v);
        };
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    // An operation with no argument or one int, float, string or bool argument. An operation
    // that returns a Routine starts it on the component.
    template <class R, class... A> Reflector& operation(std::string name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        OperationInfo op;
        op.name = std::move(name);
        if constexpr (sizeof...(A) == 0) {
            op.arg = ArgKind::None;
            op.call = [fn](void* self, const OpArg&) { Invoke(static_cast<T*>(self), fn); };
        } else {
            using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
            op.arg = ArgKindOf<Arg>();
            op.call = [fn](void* self, const OpArg& a) {
                const Arg* value = std::get_if<Arg>(&a);
                Invoke(static_cast<T*>(self), fn, value ? *value : Arg{});
            };
        }
        info_.operations_.push_back(std::move(op));
        return *this;
    }

    // Takes the base type's fields and operations (the base must be registered first or be
    // reflected itself).
    template <class B> Reflector& base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base_ = TypeRegistry::Of<B>();
        TypeInfo scratch;
        Reflector<B> rb(scratch);
        if constexpr (detail::IsReflected<B>::value) B::Reflect(rb);
        for (FieldInfo f : scratch.fields_) {
            if (info_.field(f.name)) continue;  // "enabled" is already there for behaviours
            auto load = f.load;
            auto copy = f.copy;
            auto mapRefs = f.mapRefs;
            f.save = detail::ShiftedSave(std::move(f.save), [](const void* self) -> const void* { return Up<B>(self); });
            f.load = [load](void* self, const Json& j, const RefReader& r, std::string& e) {
                return load(self ? Up<B>(self) : nullptr, j, r, e);
            };
            f.copy = [copy](void* dst, const void* src, const RefMap& m) { copy(Up<B>(dst), Up<B>(src), m); };
            if (mapRefs) {
                f.mapRefs = [mapRefs](void* self, const RefMap& m) { mapRefs(Up<B>(self), m); };
                info_.hasRefs_ = true;
            }
            info_.fields_.push_back(std::move(f));
        }
        for (OperationInfo op : scratch.operations_) {
            auto call = op.call;
            op.call = [call](void* self, const OpArg& a) { call(Up<B>(self), a); };
            info_.operations_.push_back(std::move(op));
        }
        return *this;
    }

private:
    template <class B> static B* Up(void* self) { return static_cast<B*>(static_cast<T*>(self)); }
    template <class B> static const B* Up(const void* self) { return static_cast<const B*>(static_cast<const T*>(self)); }

    template <class V> static constexpr bool HoldsRefs() { return ValueCodec<V>::refs; }

    // Tables of nested structs (also inside lists) are made now, while types register at
    // start-up, not on first use: that may be a scene file checked on the loading thread
    // while the main thread reads the registry.
    template <class V> static void PrepareTables() {
        if constexpr (requires { ValueCodec<V>::Info(); }) {
            (void)ValueCodec<V>::Info();
        } else if constexpr (detail::IsVector<V>::value || detail::IsArray<V>::value) {
            PrepareTables<typename V::value_type>();
        }
    }

    template <class V> static FieldInfo MakeField(std::string name) {
        PrepareTables<V>();
        FieldInfo f;
        f.name = std::move(name);
        f.kind = ValueCodec<V>::kind;
        if constexpr (requires { ValueCodec<V>::elementKind; }) f.elementKind = ValueCodec<V>::elementKind;
        f.valueType = &typeid(V);
        return f;
    }

    template <class A> static constexpr ArgKind ArgKindOf() {
        if constexpr (std::is_same_v<A, int>) return ArgKind::Int;
        else if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
        else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
        else if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
        else static_assert(sizeof(A) == 0, "operation arguments are int, float, std::string or bool");
    }

    template <class R, class... A, class... V> static void Invoke(T* self, R (T::*fn)(A...), V&&... v);

    TypeInfo& info_;
};

namespace detail {
// Starts a routine returned by an operation on the component it belongs to.
void StartReturnedRoutine(Component* owner, Routine routine);
}

template <class T>
template <class R, class... A, class... V>
void Reflector<T>::Invoke(T* self, R (T::*fn)(A...), V&&... v) {
    if constexpr (std::is_same_v<R, Routine>) {
        if constexpr (std::is_base_of_v<Component, T>) {
            detail::StartReturnedRoutine(self, (self->*fn)(std::forward<V>(v)...));
        } else {
            static_assert(sizeof(T) == 0, "only components run routines");
        }
    } else {
        (void)(self->*fn)(std::forward<V>(v)...);
    }
}

template <class T> const TypeInfo& TypeRegistry::Register(std::string name, bool explicitName) {
    // A type registers once; a later explicit name replaces the automatic one a nested struct
    // got when its holder registered first.
    TypeInfo& info = Add(std::move(name), std::type_index(typeid(T)), explicitName);
    if (info.reflected_) return info;
    info.reflected_ = true;
    Reflector<T> r(info);
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent_ = true;
        info.toSelf_ = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info.createComponent_ = [] { return std::unique_ptr<Component>(new T()); };
        }
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            r.template property<bool>("enabled", &Behaviour::enabled, &Behaviour::setEnabled);
        }
    } else {
        if constexpr (std::is_default_constructible_v<T>) {
            info.newStruct_ = [] { return static_cast<void*>(new T()); };
            info.deleteStruct_ = [](void* p) { delete static_cast<T*>(p); };
        }
    }
    if constexpr (detail::IsReflected<T>::value) T::Reflect(r);
    return info;
}

template <class S>
const TypeInfo& ValueCodec<S, std::enable_if_t<detail::IsReflected<S>::value && !std::is_base_of_v<Object, S>>>::Info() {
    if (const TypeInfo* t = TypeRegistry::Of<S>()) return *t;
    return TypeRegistry::Register<S>(typeid(S).name(), false);
}

bool LoadStructFields(const TypeInfo& info, void* self, const Json& j, const RefReader& r, std::string& e);

template <class S>
bool ValueCodec<S, std::enable_if_t<detail::IsReflected<S>::value && !std::is_base_of_v<Object, S>>>::Load(
    S& v, const Json& j, const RefReader& r, std::string& e) {
    // Into a copy: a refused field leaves the whole struct as it was.
    S out = v;
    if (!LoadStructFields(Info(), &out, j, r, e)) return false;
    v = std::move(out);
    return true;
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Registers a type under its C++ name (without namespace for engine types, see below).
#define ENGINE_REGISTER_TYPE(T) \
    static const ::engine::TypeInfo& ENGINE_CONCAT(kRegisteredType_, __LINE__) = ::engine::TypeRegistry::Register<T>(#T);
#define ENGINE_REGISTER_TYPE_AS(T, NAME) \
    static const ::engine::TypeInfo& ENGINE_CONCAT(kRegisteredType_, __LINE__) = ::engine::TypeRegistry::Register<T>(NAME);
