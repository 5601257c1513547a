#include "engine/app/JsonInput.h"

#include "engine/app/Log.h"

#include <fmt/format.h>

namespace engine {

using Json = nlohmann::json;

bool JsonInput::Parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth) {
    bool tooDeep = false;
    // `depth` is the number of lists and objects around the one that starts: 0 for the
    // outermost. Anything deeper than the limit is dropped as it is read, so it is never
    // built, and the flag refuses the whole text afterwards.
    const Json::parser_callback_t limit = [&tooDeep, maxDepth](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= maxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    try {
        out = Json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const Json::exception& ex) {
        // Parse errors, and range errors for numbers a double cannot hold. The library's text
        // quotes the last token read, which may be most of the file.
        out = nullptr;
        error = Log::Excerpt(ex.what(), 200);
        return false;
    }
    if (tooDeep) {
        out = nullptr;
        error = fmt::format("lists and objects nest deeper than {}", maxDepth);
        return false;
    }
    return true;
}

}  // namespace engine
