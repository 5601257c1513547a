/*
 * Cuts a script into lines, each line into tokens, and turns the tokens into one command by way of
 * a fixed verb table. The first token selects a table row, the row decides whether the argument
 * count fits, and a switch then converts the arguments that verb takes. A token carries both its
 * unquoted text and its offset in the line: plain arguments use the text, while a trailing JSON
 * value is parsed from the raw line at that offset. No state is kept between calls; failures
 * travel up as false plus a message, and the parse loop puts the line number in front.
 */
#include "engine/app/AutomationScript.h"

#include "engine/app/JsonInput.h"
#include "engine/app/Log.h"
#include "engine/app/Paths.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace engine {
namespace {

using Json = nlohmann::json;

// Newline is not in the set because the script is already split on it. Carriage return is, so a
// file with CRLF line ends parses the same as one with LF.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// What follows the verb: `words` plain arguments, then (for set, expect, call) a value that
// runs to the end of the line, so a JSON list may hold spaces without quotes.
enum class Tail { None, Optional, Required };

// One row of the grammar. The row settles the argument count before the switch in
// AutomationScript::Parse runs, so the cases there can index their arguments without checking the
// count again.
struct VerbInfo {
    std::string_view name;
    Verb verb;
    // Arguments before the trailing value, not counting the verb or the value: `set` has 2, so its
    // value starts at token 3.
    int words;
    Tail tail;
    std::string_view usage;
};

// A new verb needs a row here and a case in the switch of AutomationScript::Parse. The `words`
// number must match the arguments that case reads, since it is also used to find where the value
// begins.
constexpr VerbInfo kVerbs[] = {
    {"frames", Verb::Frames, 1, Tail::None, "frames N"},
    {"key", Verb::Key, 1, Tail::None, "key NAME"},
    {"key-down", Verb::KeyDown, 1, Tail::None, "key-down NAME"},
    {"key-up", Verb::KeyUp, 1, Tail::None, "key-up NAME"},
    {"touch-down", Verb::TouchDown, 3, Tail::None, "touch-down ID X Y"},
    {"touch-move", Verb::TouchMove, 3, Tail::None, "touch-move ID X Y"},
    {"touch-up", Verb::TouchUp, 1, Tail::None, "touch-up ID"},
    {"press", Verb::Press, 1, Tail::None, "press PATH"},
    {"call", Verb::Call, 2, Tail::Optional, "call PATH Component.Operation [ARGUMENT]"},
    {"get", Verb::Get, 2, Tail::None, "get PATH Component.field"},
    {"set", Verb::Set, 2, Tail::Required, "set PATH Component.field JSON"},
    {"load-scene", Verb::LoadScene, 1, Tail::None, "load-scene NAME"},
    {"store-get", Verb::StoreGet, 1, Tail::None, "store-get KEY"},
    {"store-set", Verb::StoreSet, 3, Tail::None, "store-set KEY int|float|string VALUE"},
    {"expect", Verb::Expect, 2, Tail::Required, "expect PATH Component.field JSON"},
    {"wait-for", Verb::WaitFor, 3, Tail::Required, "wait-for PATH Component.field SECONDS JSON"},
    {"screenshot", Verb::Screenshot, 1, Tail::None, "screenshot FILE"},
    {"log", Verb::Log, 0, Tail::None, "log"},
    {"scenes", Verb::Scenes, 0, Tail::None, "scenes"},
};

const VerbInfo* FindVerb(std::string_view name) {
    for (const VerbInfo& v : kVerbs) {
        if (v.name == name) return &v;
    }
    return nullptr;
}

// The whole text must be consumed, so "12x", "1.5" and an empty argument are refused, as is a
// number that does not fit an int. std::from_chars also takes no leading plus sign.
bool ParseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// std::from_chars accepts "inf" and "nan" as numbers, so the finite check is what keeps them out
// of positions, waits and stored values.
bool ParseFloat(std::string_view text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// A value that runs to the end of the line: JSON, or one bare word taken as a string
// (`call name:Radio MusicPlayer.Putar Dangdut`). Nesting is limited as in scene files: the
// runner compares and prints values by walking them.
bool ParseValue(std::string_view raw, const std::vector<ScriptToken>& tail, Json& out, std::string& error) {
    std::string why;
    // JSON is tried first, so `12` and `true` become a number and a boolean, and only text that
    // fails as JSON can become a bare word.
    if (JsonInput::Parse(raw, out, why)) return true;
    const char first = raw.empty() ? '\0' : raw.front();
    // A text that opens like a JSON string, list or object was meant as JSON, so its error is
    // reported instead of being hidden by the bare-word reading. `Dangdut` becomes a string;
    // `[1,2` is an error, and so are two bare words.
    if (tail.size() == 1 && first != '"' && first != '[' && first != '{') {
        out = tail.front().text;
        return true;
    }
    error = fmt::format("{} is not a JSON value: {} (a string with spaces needs double quotes)", Log::Excerpt(raw), why);
    return false;
}

}  // namespace

// The prefixes are tested before the scene form, so "tag:/X" is a tag with the key "/X" and not a
// scene called "tag". `out` is reset first, and after a failure it may be partly filled.
bool ObjectPath::Parse(std::string_view text, ObjectPath& out, std::string& error) {
    out = ObjectPath{};
    out.text = std::string(text);
    const auto prefixed = [&](std::string_view prefix, Kind kind) {
        if (!text.starts_with(prefix)) return false;
        out.kind = kind;
        out.key = std::string(text.substr(prefix.size()));
        return true;
    };
    if (prefixed("tag:", Kind::Tag) || prefixed("name:", Kind::Name)) {
        if (out.key.empty()) {
            error = fmt::format("object path \"{}\" names no {}", Log::Excerpt(text), out.kind == Kind::Tag ? "tag" : "object");
            return false;
        }
        return true;
    }
    // The first ":/" ends the scene name. For "Play:/Canvas/Tombol Mulai" it is found at 4, so the
    // scene is "Play" and the names start at 6: "Canvas", then "Tombol Mulai".
    const std::size_t split = text.find(":/");
    if (split == std::string_view::npos || split == 0) {
        error = fmt::format("\"{}\" is not an object path (expected Scene:/Root/Child, tag:TAG or name:NAME)", Log::Excerpt(text));
        return false;
    }
    out.kind = Kind::Scene;
    out.scene = std::string(text.substr(0, split));
    std::string_view rest = text.substr(split + 2);
    while (true) {
        const std::size_t slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        // Catches "Play:/" with no root, a doubled slash and a trailing slash alike, so a path of
        // the scene kind that parses has at least one name and no empty ones.
        if (name.empty()) {
            error = fmt::format("object path \"{}\" has an empty object name", Log::Excerpt(text));
            return false;
        }
        out.names.emplace_back(name);
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    return true;
}

bool MemberName::Parse(std::string_view text, MemberName& out, std::string& error) {
    // Splits at the first dot, so any later dots stay in the member: "A.b.c" gives "A" and "b.c".
    // Both sides must be non-empty.
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) {
        error = fmt::format("expected Component.name, got \"{}\"", Log::Excerpt(text));
        return false;
    }
    out.component = std::string(text.substr(0, dot));
    out.member = std::string(text.substr(dot + 1));
    out.text = std::string(text);
    return true;
}

// Quotes may open and close inside an argument, and the pieces join: `a"b c"d` is the single token
// `ab cd`. An empty pair of quotes still makes a token, with empty text, which is why Parse tests
// some arguments for being empty.
bool AutomationScript::Tokenize(std::string_view line, std::vector<ScriptToken>& out, std::string& error) {
    out.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && IsSpace(line[i])) ++i;
        if (i >= n) return true;
        ScriptToken token;
        // Taken before any quote is removed, so a value cut from the line at this offset still has
        // its opening quote for the JSON parser.
        token.start = i;
        while (i < n && !IsSpace(line[i])) {
            if (line[i] != '"') {
                token.text += line[i++];
                continue;
            }
            const std::size_t open = i++;
            bool closed = false;
            while (i < n) {
                const char c = line[i];
                // Only an escaped quote or backslash is unescaped; in any other pair, such as \n,
                // the backslash is kept as an ordinary character. Consuming both characters at
                // once stops an escaped quote from ending the quoted part.
                if (c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    token.text += line[i + 1];
                    i += 2;
                } else if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    token.text += c;
                    ++i;
                }
            }
            if (!closed) {
                error = fmt::format("the quote at column {} is not closed", open + 1);
                return false;
            }
        }
        out.push_back(std::move(token));
    }
}

// Stops at the first bad line. Commands from the lines before it are then still in `out`, so a
// caller must look at the result before using them.
bool AutomationScript::Parse(std::string_view text, std::vector<ScriptCommand>& out, std::string& error) {
    out.clear();
    int lineNumber = 0;
    std::vector<ScriptToken> tokens;
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const std::size_t eol = text.find('\n');
        const std::string_view line = Trim(text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // A # starts a comment only as the first character of the trimmed line; after a command it
        // counts as an argument. Skipped lines have already been counted, so reported numbers
        // match the file. Past this point the line has at least one token, which tokens.front()
        // below relies on.
        if (line.empty() || line.front() == '#') continue;

        const auto fail = [&](const std::string& why) {
            error = fmt::format("line {}: {}", lineNumber, why);
            return false;
        };
        std::string why;
        if (!Tokenize(line, tokens, why)) return fail(why);
        const VerbInfo* verb = FindVerb(tokens.front().text);
        if (!verb) return fail(fmt::format("unknown command \"{}\"", Log::Excerpt(tokens.front().text)));
        const int args = static_cast<int>(tokens.size()) - 1;
        // For `set`, with 2 words, `set P C.f [0, 1]` has 4 arguments and passes because a
        // required value needs more than 2. `call` passes with exactly 2.
        const bool countFits = verb->tail == Tail::None       ? args == verb->words
                               : verb->tail == Tail::Optional ? args >= verb->words
                                                              : args > verb->words;
        if (!countFits) return fail(fmt::format("wrong number of arguments: usage {}", verb->usage));

        ScriptCommand c;
        c.line = lineNumber;
        c.verb = verb->verb;
        c.source = std::string(line);
        const auto arg = [&](int index) -> const std::string& { return tokens[static_cast<std::size_t>(index) + 1].text; };
        // This and `real` write the finished message through `fail`, so the cases below just
        // return false; calling `fail` again would add a second line prefix.
        const auto number = [&](int index, int& value, std::string_view what) {
            if (ParseInt(arg(index), value)) return true;
            return fail(fmt::format("{} must be a whole number, got \"{}\"", what, Log::Excerpt(arg(index))));
        };
        const auto real = [&](int index, float& value, std::string_view what) {
            if (ParseFloat(arg(index), value)) return true;
            return fail(fmt::format("{} must be a finite number, got \"{}\"", what, Log::Excerpt(arg(index))));
        };

        switch (c.verb) {
            case Verb::Frames:
                if (!number(0, c.number, "the frame count")) return false;
                if (c.number < 0) return fail("the frame count must not be negative");
                break;
            case Verb::Key:
            case Verb::KeyDown:
            case Verb::KeyUp:
                c.word = arg(0);
                if (c.word.empty()) return fail("the key name is empty");
                break;
            case Verb::TouchDown:
            case Verb::TouchMove:
                if (!number(0, c.number, "the touch id") || !real(1, c.position.x, "x") || !real(2, c.position.y, "y")) {
                    return false;
                }
                break;
            case Verb::TouchUp:
                if (!number(0, c.number, "the touch id")) return false;
                break;
            case Verb::Press:
            case Verb::Call:
            case Verb::Get:
            case Verb::Set:
            case Verb::Expect:
                if (!ObjectPath::Parse(arg(0), c.path, why)) return fail(why);
                // Leaves the switch, since `press` has a path but no member or value.
                if (c.verb == Verb::Press) break;
                if (!MemberName::Parse(arg(1), c.member, why)) return fail(why);
                c.value = nullptr;
                if (args > verb->words) {
                    // The value runs from the start of its first token to the end of the line,
                    // spaces and quotes included. The tokens from there on go along so that
                    // ParseValue can recognise a single bare word.
                    const std::size_t at = tokens[static_cast<std::size_t>(verb->words) + 1].start;
                    const std::vector<ScriptToken> tail(tokens.begin() + verb->words + 1, tokens.end());
                    if (!ParseValue(line.substr(at), tail, c.value, why)) return fail(why);
                }
                break;
            case Verb::WaitFor: {
                if (!ObjectPath::Parse(arg(0), c.path, why)) return fail(why);
                if (!MemberName::Parse(arg(1), c.member, why)) return fail(why);
                if (!real(2, c.floatValue, "the longest wait")) return false;
                if (c.floatValue <= 0) return fail("the longest wait must be above 0 seconds");
                // Token 0 is the verb and 1 to 3 are the path, member and wait, so the value
                // starts at token 4.
                const std::size_t at = tokens[4].start;
                const std::vector<ScriptToken> tail(tokens.begin() + 4, tokens.end());
                if (!ParseValue(line.substr(at), tail, c.value, why)) return fail(why);
                break;
            }
            case Verb::LoadScene:
                c.word = arg(0);
                // The name becomes a file name in the data folder: one plain name, nothing else.
                if (!Paths::IsSafeRelative(c.word) || c.word.find('/') != std::string::npos) {
                    return fail(fmt::format("\"{}\" is not a scene name", Log::Excerpt(c.word)));
                }
                break;
            case Verb::StoreGet:
                c.word = arg(0);
                if (c.word.empty()) return fail("the store key is empty");
                break;
            case Verb::StoreSet:
                c.word = arg(0);
                if (c.word.empty()) return fail("the store key is empty");
                if (arg(1) == "int") {
                    c.storeKind = StoreKind::Int;
                    if (!number(2, c.number, "the value")) return false;
                } else if (arg(1) == "float") {
                    c.storeKind = StoreKind::Float;
                    if (!real(2, c.floatValue, "the value")) return false;
                } else if (arg(1) == "string") {
                    c.storeKind = StoreKind::String;
                    // Takes the unquoted token as it is, without JSON parsing, so `store-set k
                    // string 12` holds the text "12" and not a number.
                    c.value = arg(2);
                } else {
                    return fail(fmt::format("the kind must be int, float or string, got \"{}\"", Log::Excerpt(arg(1))));
                }
                break;
            case Verb::Screenshot:
                c.word = arg(0);
                // Written relative to the working folder, and never outside it.
                if (!Paths::IsSafeRelative(c.word) || c.word.back() == '/') {
                    return fail(fmt::format("\"{}\" is not a relative file name inside the working folder", Log::Excerpt(c.word)));
                }
                break;
            case Verb::Log:
            case Verb::Scenes:
                break;
        }
        out.push_back(std::move(c));
    }
    return true;
}

}  // namespace engine
