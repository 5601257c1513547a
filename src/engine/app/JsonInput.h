// JSON from outside the program (scene, template and material files, automation values,
// button arguments): parsed into a document or refused with one readable reason, never an
// exception and never a walk deep enough to run out of stack.
//
// The limit on nesting is checked while parsing, before anything (our own readers, a copy,
// a comparison, a dump) recurses over the document. The parser itself keeps its stack on the
// heap, so text nested a million deep costs only its length to refuse.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

class JsonInput {
public:
    // Lists and objects inside one another, the outermost counted: {"objects": [{...}]} is 3
    // deep. The world's deepest files (vehicle templates, tiles with traffic paths) nest 13;
    // the limit leaves room for authoring and none for a stack overflow.
    static constexpr int kMaxDepth = 64;

    // False with `error` (one line, no file name: the caller adds it) when `text` is not
    // JSON, holds a number out of double range (1e400), or nests deeper than `maxDepth`.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth = kMaxDepth);
};

}  // namespace engine
