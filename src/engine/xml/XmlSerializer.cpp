#include "engine/xml/XmlSerializer.h"

#include "engine/app/Log.h"
#include "engine/scene/Component.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace engine::xml {
namespace {

// Whitespace-only text inside an element is kept (a string of spaces reads back as spaces),
// line ends are kept as written (a string holding "\r\n" reads back as it was), and the
// document type declaration is parsed only so that it can be refused.
constexpr unsigned kParseFlags =
    (pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype) & ~pugi::parse_eol;

constexpr const char* kItem = "item";

// References are never written: a standalone file has nothing they could point at.
const RefWriter kNoRefs = [](const Object*) { return Json(nullptr); };

// ---- names and numbers ----------------------------------------------------------------

// Plain ASCII XML names: the names of reflected fields and types are C++ identifiers.
bool IsElementName(std::string_view name) {
    if (name.empty()) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!letter(name[0])) return false;
    for (char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    }
    return true;
}

std::string ShortestDouble(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Float fields travel as doubles. Their own shortest form ("0.1" rather than
// "0.10000000149011612") is used when it reads back, through a double, to the same float.
std::string FormatNumber(double v, bool isFloat) {
    if (isFloat && static_cast<double>(static_cast<float>(v)) == v) {
        const float f = static_cast<float>(v);
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, f);
        std::string text(buf, r.ptr);
        double back = 0;
        auto p = std::from_chars(text.data(), text.data() + text.size(), back);
        if (p.ec == std::errc() && static_cast<float>(back) == f) return text;
    }
    return ShortestDouble(v);
}

std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool IsBlank(std::string_view s) { return Trim(s).empty(); }

std::string Quoted(std::string_view s) {
    constexpr std::size_t kMax = 40;
    std::string out = "\"";
    out += s.size() > kMax ? std::string(s.substr(0, kMax)) + "..." : std::string(s);
    return out + "\"";
}

// ---- writing: what the tables know about each value ------------------------------------

// What the reflection table says about a value: its kind and, for a nested struct, its table.
// Items of lists of structs are written from their saved values alone.
struct Hint {
    bool known = false;
    FieldKind kind = FieldKind::Int;
    bool elementKnown = false;
    FieldKind elementKind = FieldKind::Int;
    const TypeInfo* type = nullptr;
};

Hint HintOf(const FieldInfo& f) {
    Hint h;
    h.known = true;
    h.kind = f.kind;
    h.elementKnown = f.kind == FieldKind::List;
    h.elementKind = f.elementKind;
    if (f.kind == FieldKind::Struct && f.valueType) h.type = TypeRegistry::Find(std::type_index(*f.valueType));
    return h;
}

bool IsFloatVector(FieldKind k) {
    return k == FieldKind::Vec2 || k == FieldKind::Vec3 || k == FieldKind::Vec4 || k == FieldKind::Quat ||
           k == FieldKind::Color;
}

Hint ItemHint(const Hint& h) {
    Hint item;
    if (!h.known) return item;
    if (h.kind == FieldKind::List && h.elementKnown) {
        item.known = true;
        item.kind = h.elementKind;
    } else if (IsFloatVector(h.kind)) {
        item.known = true;
        item.kind = FieldKind::Float;
    }
    return item;
}

bool WriteValue(pugi::xml_node node, const Json& v, const Hint& hint, const std::string& where, std::string& error);

bool WriteChild(pugi::xml_node parent, const std::string& name, const Json& v, const Hint& hint,
                const std::string& where, std::string& error) {
    const std::string here = where + "/" + name;
    if (!IsElementName(name)) {
        error = "element <" + here + ">: the name cannot be an XML element name";
        return false;
    }
    return WriteValue(parent.append_child(name.c_str()), v, hint, here, error);
}

bool WriteValue(pugi::xml_node node, const Json& v, const Hint& hint, const std::string& where, std::string& error) {
    switch (v.type()) {
        case Json::value_t::null:
            return true;
        case Json::value_t::boolean:
            node.text().set(v.get<bool>() ? "true" : "false");
            return true;
        case Json::value_t::number_integer:
            node.text().set(std::to_string(v.get<std::int64_t>()).c_str());
            return true;
        case Json::value_t::number_unsigned:
            node.text().set(std::to_string(v.get<std::uint64_t>()).c_str());
            return true;
        case Json::value_t::number_float:
            node.text().set(FormatNumber(v.get<double>(), hint.known && hint.kind == FieldKind::Float).c_str());
            return true;
        case Json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            // XML has no way to hold a NUL character, escaped or not.
            if (s.find('\0') != std::string::npos) {
                error = "element <" + where + ">: the string holds a NUL character";
                return false;
            }
            if (!s.empty()) node.text().set(s.c_str());
            return true;
        }
        case Json::value_t::array: {
            const Hint item = ItemHint(hint);
            std::size_t index = 0;
            for (const Json& e : v) {
                if (!WriteValue(node.append_child(kItem), e, item, where + "/item[" + std::to_string(index++) + "]",
                                error))
                    return false;
            }
            return true;
        }
        case Json::value_t::object:
            if (hint.type) {
                // Table order, which is the order a person reads the type in.
                for (const FieldInfo& f : hint.type->fields()) {
                    auto it = v.find(f.name);
                    if (it == v.end()) continue;
                    if (!WriteChild(node, f.name, *it, HintOf(f), where, error)) return false;
                }
                return true;
            }
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!WriteChild(node, it.key(), it.value(), Hint{}, where, error)) return false;
            }
            return true;
        default:
            error = "element <" + where + ">: this value cannot be written as XML";
            return false;
    }
}

// ---- reading: XML to the values the tables load ----------------------------------------

// One step from the root of a type's saved values: a field by name, or the first item of a
// list (every item of a list has the same shape).
struct Step {
    bool item = false;
    std::string key;
};
using Path = std::vector<Step>;

Json& At(Json& root, const Path& path) {
    Json* j = &root;
    for (const Step& s : path) j = s.item ? &(*j)[0] : &(*j)[s.key];
    return *j;
}

// A value of the shape of `node` along `path` from `index`, with `leaf` at the end: the
// smallest input that makes the table load a list with one item.
Json Wrap(const Json& node, const Path& path, std::size_t index, const Json& leaf) {
    if (index == path.size()) return leaf;
    const Step& s = path[index];
    if (s.item) {
        Json list = node;   // fixed-size lists need all their items
        list[0] = Wrap(node[0], path, index + 1, leaf);
        return list;
    }
    Json object = Json::object();
    object[s.key] = Wrap(node[s.key], path, index + 1, leaf);
    return object;
}

class Reader {
public:
    Reader(const TypeInfo& type, Json shape) : type_(type), shape_(std::move(shape)) {}

    bool Read(pugi::xml_node el, Path& at, const std::string& where, Json& out);

    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& where, const std::string& why) {
        error_ = "element <" + where + ">: " + why;
        return false;
    }
    // The text of a value element; false when it holds elements.
    bool TextOf(pugi::xml_node el, const std::string& where, std::string& text);
    // Finds the shape of a list's items by loading a one-item list into a fresh object.
    bool LearnItemShape(const Path& at);

    const TypeInfo& type_;
    Json shape_;   // the type's saved values, with one item in every list met so far
    std::string error_;
};

bool Reader::TextOf(pugi::xml_node el, const std::string& where, std::string& text) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() == pugi::node_element) return Fail(where, "expected a value, found the element <" + std::string(c.name()) + ">");
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    }
    return true;
}

bool Reader::LearnItemShape(const Path& at) {
    // The simplest value of each kind a list item can be: struct, list, bool, number, string,
    // reference, vectors; the table's own save then gives the item's full shape.
    static const Json kCandidates[] = {Json::object(), Json::array(), false, 0, "", nullptr,
                                       Json::array({0, 0}), Json::array({0, 0, 0}), Json::array({0, 0, 0, 1})};
    for (const Json& candidate : kCandidates) {
        const Json probe = Wrap(shape_, at, 0, Json::array({candidate}));
        std::unique_ptr<Component> component;
        void* scratch = nullptr;
        if (type_.isComponent()) {
            component = type_.CreateComponent();
            if (component) scratch = type_.Self(component.get());
        } else {
            scratch = type_.NewStruct();
        }
        if (!scratch) return false;
        std::string ignored;
        bool learned = false;
        if (LoadStructFields(type_, scratch, probe, RefReader{}, ignored)) {
            Json saved = type_.SaveFields(scratch, kNoRefs);
            const Json& list = At(saved, at);
            if (list.is_array() && !list.empty()) {
                At(shape_, at) = list;
                learned = true;
            }
        }
        if (!type_.isComponent()) type_.DeleteStruct(scratch);
        if (learned) return true;
    }
    return false;
}

bool Reader::Read(pugi::xml_node el, Path& at, const std::string& where, Json& out) {
    const Json::value_t kind = At(shape_, at).type();
    if (kind != Json::value_t::array && kind != Json::value_t::object) {
        std::string text;
        if (!TextOf(el, where, text)) return false;
        const std::string_view value = Trim(text);
        switch (kind) {
            case Json::value_t::null:
                if (!value.empty()) return Fail(where, "references cannot be read from a file; leave the element empty");
                out = nullptr;
                return true;
            case Json::value_t::boolean:
                if (value == "true") out = true;
                else if (value == "false") out = false;
                else return Fail(where, "expected true or false, got " + Quoted(text));
                return true;
            case Json::value_t::number_integer:
            case Json::value_t::number_unsigned: {
                const char* end = value.data() + value.size();
                std::int64_t n = 0;
                if (auto r = std::from_chars(value.data(), end, n); r.ec == std::errc() && r.ptr == end && !value.empty()) {
                    out = n;
                    return true;
                }
                std::uint64_t u = 0;
                if (auto r = std::from_chars(value.data(), end, u); r.ec == std::errc() && r.ptr == end && !value.empty()) {
                    out = u;
                    return true;
                }
                return Fail(where, "expected a whole number, got " + Quoted(text));
            }
            case Json::value_t::number_float: {
                std::string_view digits = value;
                if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
                const char* end = digits.data() + digits.size();
                double d = 0;
                auto r = std::from_chars(digits.data(), end, d);
                if (!digits.empty() && r.ec == std::errc::result_out_of_range && r.ptr == end)
                    return Fail(where, Quoted(text) + " is out of range for a number");
                if (digits.empty() || r.ec != std::errc() || r.ptr != end) return Fail(where, "expected a number, got " + Quoted(text));
                out = d;   // the table refuses infinities and NaN with its own words
                return true;
            }
            case Json::value_t::string:
                out = text;   // as written: spaces and line ends are part of the string
                return true;
            default:
                return Fail(where, "this kind of value cannot be read from XML");
        }
    }

    // Lists and structs hold elements only (blank text between them is layout).
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node c : el.children()) {
        if (c.type() == pugi::node_element) children.push_back(c);
        else if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !IsBlank(c.value()))
            return Fail(where, kind == Json::value_t::array ? "expected <item> elements, found text " + Quoted(c.value())
                                                            : "expected field elements, found text " + Quoted(c.value()));
    }

    if (kind == Json::value_t::array) {
        out = Json::array();
        if (children.empty()) return true;
        if (At(shape_, at).empty() && !LearnItemShape(at)) return Fail(where, "cannot tell what the items of this list hold");
        std::size_t index = 0;
        for (pugi::xml_node c : children) {
            const std::string here = where + "/item[" + std::to_string(index++) + "]";
            if (std::string_view(c.name()) != kItem) return Fail(here, "expected <item>, found <" + std::string(c.name()) + ">");
            at.push_back({true, {}});
            Json value;
            const bool ok = Read(c, at, here, value);
            at.pop_back();
            if (!ok) return false;
            out.push_back(std::move(value));
        }
        return true;
    }

    out = Json::object();
    for (pugi::xml_node c : children) {
        const std::string name = c.name();
        const std::string here = where + "/" + name;
        if (!At(shape_, at).contains(name)) return Fail(here, "unknown field");
        if (out.contains(name)) return Fail(here, "appears twice");
        at.push_back({false, name});
        const bool reference = At(shape_, at).is_null();
        Json value;
        const bool ok = Read(c, at, here, value);
        at.pop_back();
        if (!ok) return false;
        // A reference read from a file is always empty: the object keeps its own.
        if (!reference) out[name] = std::move(value);
    }
    return true;
}

std::string ErrnoText(int err) { return std::system_category().message(err); }

// Line and column (from 1) of a byte offset, for parse errors a person can find.
std::pair<int, int> LineAndColumn(std::string_view text, std::ptrdiff_t offset) {
    int line = 1, column = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i) {
        if (text[static_cast<std::size_t>(i)] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

}  // namespace

// ---- Document -------------------------------------------------------------------------

Document::Document() : doc_(std::make_unique<pugi::xml_document>()) {}
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

bool Document::Load(const std::filesystem::path& file) {
    source_ = file.string();
    typeName_.clear();
    none_ = false;
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        Log::Error("{}: cannot read: it is a folder", source_);
        return false;
    }
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        Log::Error("{}: cannot open: {}", source_, ErrnoText(errno));
        return false;
    }
    std::string text;
    char buf[16384];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) {
        Log::Error("{}: cannot read: {}", source_, ErrnoText(err));
        return false;
    }
    return Take(text);
}

bool Document::Parse(std::string_view text, std::string source) {
    source_ = std::move(source);
    typeName_.clear();
    none_ = false;
    return Take(text);
}

bool Document::Take(std::string_view text) {
    doc_ = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result r = doc_->load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    if (!r) {
        const auto [line, column] = LineAndColumn(text, r.offset);
        Log::Error("{}: not well-formed XML at line {}, column {}: {}", source_, line, column, r.description());
        return false;
    }
    for (pugi::xml_node c : doc_->children()) {
        if (c.type() == pugi::node_doctype) {
            Log::Error("{}: element <!DOCTYPE>: document type declarations are not accepted in these files", source_);
            return false;
        }
    }
    int roots = 0;
    for (pugi::xml_node c : doc_->children()) roots += c.type() == pugi::node_element;
    if (roots != 1) {
        Log::Error("{}: not well-formed XML: {} root elements, expected one", source_, roots);
        return false;
    }
    const pugi::xml_node root = doc_->document_element();
    typeName_ = root.name();
    const pugi::xml_attribute nil = root.attribute("nil");
    none_ = nil && std::string_view(nil.value()) == "true";
    if (none_ && root.first_child().type() == pugi::node_element) {
        Log::Error("{}: element <{}>: marked nil=\"true\" but holds fields", source_, typeName_);
        return false;
    }
    return true;
}

bool Document::ReadInto(const TypeInfo& type, void* object) const {
    if (typeName_.empty()) {
        Log::Error("{}: nothing was read", source_);
        return false;
    }
    if (typeName_ != type.name()) {
        Log::Error("{}: element <{}>: the file holds a {}, not a {}", source_, typeName_, typeName_, type.name());
        return false;
    }
    if (none_) {
        Log::Error("{}: element <{}>: the file holds no object", source_, typeName_);
        return false;
    }
    Reader reader(type, type.SaveFields(object, kNoRefs));
    Path at;
    Json values;
    if (!reader.Read(doc_->document_element(), at, typeName_, values)) {
        Log::Error("{}: {}", source_, reader.error());
        return false;
    }
    // Checked as a whole before anything is set, so a refused value leaves the object as it was.
    std::string error;
    if (!LoadStructFields(type, nullptr, values, RefReader{}, error) ||
        !LoadStructFields(type, object, values, RefReader{}, error)) {
        Log::Error("{}: element <{}>: {}", source_, typeName_, error);
        return false;
    }
    return true;
}

// ---- writing --------------------------------------------------------------------------

std::string Write(const TypeInfo& type, const void* object, std::string_view source) {
    if (!IsElementName(type.name())) {
        Log::Error("{}: the type name {} cannot be an XML element name", source, type.name());
        return {};
    }
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(type.name().c_str());
    if (!object) {
        root.append_attribute("nil") = "true";
    } else {
        Hint hint;
        hint.known = true;
        hint.kind = FieldKind::Struct;
        hint.type = &type;
        std::string error;
        if (!WriteValue(root, type.SaveFields(object, kNoRefs), hint, type.name(), error)) {
            Log::Error("{}: {}", source, error);
            return {};
        }
    }
    struct StringWriter : pugi::xml_writer {
        std::string text;
        void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(writer.text);
}

bool WriteFile(const std::filesystem::path& file, const TypeInfo& type, const void* object) {
    const std::string text = Write(type, object, file.string());
    if (text.empty()) return false;

    // Same folder, so the rename never crosses file systems; the process id and a counter keep
    // two writers of one file from sharing a temporary.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("{}: cannot write: {}", file.string(), ErrnoText(errno));
        return false;
    }
    std::size_t done = 0;
    int err = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // On disk before the rename: a crash must not leave an empty file under the real name.
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && std::rename(temp.c_str(), file.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(temp.c_str());
        Log::Error("{}: cannot write: {}", file.string(), ErrnoText(err));
        return false;
    }
    return true;
}

}  // namespace engine::xml
