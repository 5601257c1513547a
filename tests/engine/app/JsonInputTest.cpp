// JSON from outside: refused with a short reason rather than thrown, and refused before it is
// deep enough to overflow a walk over it.
#include "engine/app/JsonInput.h"
#include "engine/app/Log.h"

#include <gtest/gtest.h>

#include <string>

using engine::JsonInput;
using Json = nlohmann::json;

namespace {

// Lists(3) gives "[[[]]]": valid JSON nested exactly `depth` deep, so the nesting limit can be
// tested from both sides.
std::string Lists(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonInput, RefusesWhatTheLibraryWouldThrowOrNestTooDeepWithAShortReason) {
    const std::string hugeString = "\"" + std::string(8 << 20, 'x');   // never closed
    // The limit is on nesting of either kind: 64 lists around an object around a list make 66
    // levels, and that is refused.
    const struct {
        const char* name;
        std::string text;
        const char* mentions;   // empty: accepted
    } cases[] = {
        {"a plain document", R"({"objects": [{"id": 1}]})", ""},
        {"as deep as the limit", Lists(JsonInput::kMaxDepth), ""},
        {"one past the limit", Lists(JsonInput::kMaxDepth + 1), "nest deeper than 64"},
        {"objects count as lists do", std::string(64, '[') + "{\"a\": []}" + std::string(64, ']'), "nest deeper"},
        {"a million deep", Lists(1'000'000), "nest deeper"},
        {"a number past double range", "[1, 1e400]", "1e400"},
        {"a negative one", "{\"x\": -1e400}", "1e400"},
        {"underflow is zero, not an error", "[1e-400]", ""},
        {"not JSON", "{\"objects\": ", "parse error"},
        {"an unclosed string of 8 MB", hugeString, "parse error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a value in it, so the null check below shows that a refused Parse cleared
        // the document and did not just leave it alone.
        Json doc = "left over";
        std::string error;
        const bool ok = JsonInput::Parse(c.text, doc, error);
        if (std::string(c.mentions).empty()) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(doc.is_null()) << "nothing half-read is handed out";
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // The message has to stay short even when the input is 8 MB or a million levels deep, so
        // it cannot quote the text whole.
        EXPECT_LT(error.size(), 300u);
    }
}

TEST(Log, ExcerptCutsOutsideTextAtACharacterAndSaysHowLongItWas) {
    EXPECT_EQ(engine::Log::Excerpt("Satu", 80), "Satu");
    EXPECT_EQ(engine::Log::Excerpt(std::string(50 << 20, 'a'), 4), "aaaa\u2026 (52428800 bytes)");
    // "é" is two bytes: a cut inside it goes back before it.
    EXPECT_EQ(engine::Log::Excerpt("abcé", 4), "abc\u2026 (5 bytes)");

    engine::Log::SetEcho(false);
    engine::Log::Error(std::string(1 << 20, 'z'));
    engine::Log::SetEcho(true);
    EXPECT_LE(engine::Log::History().back().text.size(), engine::Log::kMaxLineBytes + 40);
}

}  // namespace
