// The map editor's file helper: any reflected object to an XML file and back, through the
// engine's XML serializer (engine/xml/XmlSerializer.h has the layout). The path is used as
// given; what is read from the file can only ever fill the fields of the type asked for.
//
//   MapData data;
//   XMLOp::Serialize(data, "maps/jalan.xml");
//   std::unique_ptr<MapData> back = XMLOp::Deserialize<MapData>("maps/jalan.xml");
#pragma once
#include "engine/app/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/xml/XmlSerializer.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

class XMLOp {
public:
    // What Deserialize found, for callers that must tell a file of no object from a fault.
    enum class Outcome { Read, HoldsNone, Failed };

    // Writes `item` as its run-time type (a component seen through its base writes the
    // derived fields too). A null item writes a document that holds none. The file is created
    // or replaced whole; false, with one error line, when it cannot be written.
    template <class T> static bool Serialize(const T* item, const std::string& path) {
        const engine::TypeInfo* type = RuntimeType(item);
        if (!type) {
            engine::Log::Error("{}: {} has no reflection table to write", path, typeid(T).name());
            return false;
        }
        return engine::xml::WriteFile(path, *type, item ? SelfOf(*type, item) : nullptr);
    }
    template <class T> static bool Serialize(const T& item, const std::string& path) { return Serialize(&item, path); }

    // Reads the file back as a T: null when the document holds none (no log line) and null with
    // one error line when it cannot be read, is broken, holds another type or holds a value of
    // the wrong kind. Never a half-filled object.
    template <class T> static std::unique_ptr<T> Deserialize(const std::string& path, Outcome* outcome = nullptr) {
        Outcome scratch;
        Outcome& result = outcome ? *outcome : scratch;
        result = Outcome::Failed;
        const engine::TypeInfo* wanted = engine::TypeRegistry::Of<T>();
        if (!wanted) {
            engine::Log::Error("{}: {} has no reflection table to read", path, typeid(T).name());
            return nullptr;
        }
        engine::xml::Document doc;
        if (!doc.Load(path)) return nullptr;
        const engine::TypeInfo* held = engine::TypeRegistry::Find(doc.typeName());
        // A component file may hold a registered subtype of T.
        const bool subtype = held && held != wanted && held->isComponent() && held->IsA(*wanted) && held->canCreate();
        if (doc.holdsNone() && (held == wanted || subtype)) {
            result = Outcome::HoldsNone;
            return nullptr;
        }
        std::unique_ptr<T> made;
        const engine::TypeInfo* type = wanted;
        if (subtype) {
            if constexpr (std::is_base_of_v<engine::Component, T>) {
                std::unique_ptr<engine::Component> c = held->CreateComponent();
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    c.release();
                    made.reset(t);
                    type = held;
                }
            }
        }
        if (!made) {
            if constexpr (std::is_default_constructible_v<T>) {
                made = std::make_unique<T>();
            } else {
                engine::Log::Error("{}: {} cannot be made from a file", path, wanted->name());
                return nullptr;
            }
        }
        if (!doc.ReadInto(*type, SelfOf(*type, made.get()))) return nullptr;
        result = Outcome::Read;
        return made;
    }

private:
    template <class T> static const engine::TypeInfo* RuntimeType(const T* item) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (item) return engine::TypeRegistry::Find(std::type_index(typeid(*item)));
        }
        return engine::TypeRegistry::Of<T>();
    }
    // The pointer the table's fields expect: components go through the table's own cast.
    template <class T> static void* SelfOf(const engine::TypeInfo& type, T* item) {
        if constexpr (std::is_base_of_v<engine::Component, T>) return type.Self(static_cast<engine::Component*>(item));
        else return static_cast<void*>(item);
    }
    template <class T> static const void* SelfOf(const engine::TypeInfo& type, const T* item) {
        return SelfOf(type, const_cast<T*>(item));
    }
};
