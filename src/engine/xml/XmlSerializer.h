// XML files of reflected types: every field of a type's reflection table as one element, in
// table order, under a root element named after the type.
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <MapData>
//     <columns>20</columns>                      whole numbers, enums as their number
//     <rows>20</rows>
//     <label>Jalan Raya</label>                  strings as text
//     <visible>true</visible>                    true / false
//     <origin>                                   lists, and vectors (x y z [w]), quaternions
//       <item>0</item>                           (x y z w) and colours (r g b a) as lists of
//       <item>1.5</item>                         their components, one <item> each
//       <item>-50</item>
//     </origin>
//     <inner><id>3</id>...</inner>               nested structs as elements of their fields
//     <road />                                   references: always empty (see below)
//   </MapData>
//
// The items of a list of structs carry their fields in name order (a list's table says only
// that its items are structs); reading takes fields in any order.
//
// A document that holds no object is the root alone with nil="true": <MapData nil="true" />.
//
// References to scene objects and assets have no meaning outside the scene that holds them,
// so they are written as empty elements and reading leaves the object's own references as
// they are. Numbers are written in the shortest form that reads back bit for bit.
//
// Reading is all or nothing: the whole file is checked against the type first, and a file
// that is missing, not well-formed, of another type or holding a value of the wrong kind
// leaves the object untouched and logs one error line naming the file and the element.
// Elements missing from the file keep the object's values (files written before a field was
// added still read). Document type declarations are refused: pugixml never loads external
// entities, and refusing the declaration means no entity of any kind reaches a value.
#pragma once
#include "engine/reflect/Reflect.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace engine::xml {

// A parsed file. Its root element names the type it holds.
class Document {
public:
    Document();
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    // False, with one error line naming the file, when it cannot be read or is not
    // well-formed XML with one root element.
    bool Load(const std::filesystem::path& file);
    // The same over text in memory; `source` names it in error lines.
    bool Parse(std::string_view text, std::string source);

    // The root element's name: the type the document holds.
    const std::string& typeName() const { return typeName_; }
    // True when the root is marked nil="true": the document holds no object.
    bool holdsNone() const { return none_; }
    const std::string& source() const { return source_; }

    // Fills `object` from the document: the pointer `type`'s fields work on (for a component,
    // TypeInfo::Self of it). The root must name `type`.
    // All or nothing; false with one error line on any fault.
    bool ReadInto(const TypeInfo& type, void* object) const;

private:
    bool Take(std::string_view text);
    std::unique_ptr<pugi::xml_document> doc_;
    std::string source_;
    std::string typeName_;
    bool none_ = false;
};

// The document text for `object` of `type` (the same kind of pointer as ReadInto takes; null: a
// document that holds none). Empty, with
// one error line naming `source`, when a field name cannot be an XML element name.
std::string Write(const TypeInfo& type, const void* object, std::string_view source = "xml");

// Writes the document to `file` through a temporary file in the same folder that is renamed
// over it, so a reader sees the old file or the new one, never a part. False with one error
// line when it cannot be written.
bool WriteFile(const std::filesystem::path& file, const TypeInfo& type, const void* object);

}  // namespace engine::xml
