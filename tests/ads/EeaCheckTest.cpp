// The EEA check against a loopback configuration service: only an explicit false counts as
// outside the EEA, every failure leaves the answer unknown (the consent panel shows), and the
// menu's frames keep running while the service takes its time.
#include "ads/EeaCheck.h"

#include "engine/net/TextDownload.h"
#include "support/LoopbackHttp.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

EeaCheck::Settings At(std::string address, float timeout = 5.0f, bool loopback = true) {
    EeaCheck::Settings s;
    s.address = std::move(address);
    s.timeoutSeconds = timeout;
    s.allowLoopbackHttp = loopback;
    return s;
}

// Frames a few real milliseconds apart until the check settles (10 real seconds at most).
bool RunUntilSettled(test::World& world) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!EeaCheck::settled()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        world.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

TEST(EeaCheck, OnlyAnExplicitFalseIsOutside) {
    test::LoopbackHttpServer server;
    test::ClosedPort closed;
    using test::CannedAnswer;
    server.Serve("/true", CannedAnswer::Text(R"({"is_request_in_eea_or_unknown": true})"));
    server.Serve("/false", CannedAnswer::Text(R"({"other": 1, "is_request_in_eea_or_unknown" : false})"));
    server.Serve("/missing", CannedAnswer::Text(R"({"other": false})"));
    server.Serve("/string", CannedAnswer::Text(R"({"is_request_in_eea_or_unknown": "false"})"));
    // The name and a false, but inside another field: not the service's answer, though a
    // search of the text would take it for one.
    server.Serve("/nested", CannedAnswer::Text(R"({"data": {"is_request_in_eea_or_unknown": false}})"));
    server.Serve("/list", CannedAnswer::Text(R"([false])"));
    server.Serve("/malformed", CannedAnswer::Text(R"({"is_request_in_eea_or_unknown": false)"));
    server.Serve("/error", CannedAnswer::Text(R"({"is_request_in_eea_or_unknown": false})", 500));
    std::string big = R"({"is_request_in_eea_or_unknown": false, "pad": ")";
    big += std::string(engine::TextDownload::kMaxBodyBytes, ' ') + "\"}";
    server.Serve("/big", CannedAnswer::Text(big));
    server.Serve("/slow", CannedAnswer::Text(R"({"is_request_in_eea_or_unknown": false})").After(3));

    struct Case {
        const char* name;
        EeaCheck::Settings settings;
        EeaAnswer answer;
    };
    const Case cases[] = {
        {"true", At(server.Address("/true")), EeaAnswer::InEea},
        {"false", At(server.Address("/false")), EeaAnswer::OutsideEea},
        {"missing field", At(server.Address("/missing")), EeaAnswer::Unknown},
        {"not a boolean", At(server.Address("/string")), EeaAnswer::Unknown},
        {"not at the top", At(server.Address("/nested")), EeaAnswer::Unknown},
        {"not an object", At(server.Address("/list")), EeaAnswer::Unknown},
        {"malformed JSON", At(server.Address("/malformed")), EeaAnswer::Unknown},
        {"server error", At(server.Address("/error")), EeaAnswer::Unknown},
        {"body over 64 KiB", At(server.Address("/big")), EeaAnswer::Unknown},
        {"timeout", At(server.Address("/slow"), 0.5f), EeaAnswer::Unknown},
        {"no server", At("http://127.0.0.1:" + std::to_string(closed.port()) + "/"), EeaAnswer::Unknown},
        {"http without loopback allowed", At(server.Address("/false"), 5.0f, false), EeaAnswer::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;   // a fresh run: nothing cached
        EeaCheck::Configure(c.settings);
        EeaCheck::Begin();
        ASSERT_TRUE(RunUntilSettled(world));
        EXPECT_STREQ(EeaAnswerName(EeaCheck::answer()), EeaAnswerName(c.answer));
        EXPECT_EQ(EeaCheck::ConsentNeeded(), c.answer != EeaAnswer::OutsideEea);
    }
}

TEST(EeaCheck, FramesRunWhileTheServiceIsSlowAndTheAnswerIsKeptForTheRun) {
    test::World world;
    test::LoopbackHttpServer server;
    server.Serve("/eea", test::CannedAnswer::Text(R"({"is_request_in_eea_or_unknown": false})").After(3));
    EeaCheck::Configure(At(server.Address("/eea")));
    EeaCheck::Begin();
    // Begin returned before the service answered, and frames go on while it waits.
    const auto waitFrom = std::chrono::steady_clock::now();
    int frames = 0;
    while (!EeaCheck::settled() && std::chrono::steady_clock::now() - waitFrom < std::chrono::seconds(10)) {
        if (server.answered() == 0) {
            EXPECT_TRUE(EeaCheck::ConsentNeeded()) << "the panel shows while the answer is unknown";
            ++frames;
        }
        world.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(EeaCheck::settled());
    EXPECT_GT(frames, 60) << "frames stopped while the service took 3 s";
    EXPECT_EQ(EeaCheck::answer(), EeaAnswer::OutsideEea);
    EXPECT_FALSE(EeaCheck::ConsentNeeded());

    // The menu starting again in the same run asks nothing more.
    EeaCheck::Begin();
    world.RunFrames(30);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(EeaCheck::answer(), EeaAnswer::OutsideEea);
}
