// The text download against a loopback server started here: each failure its own reason,
// the 64 KiB cap as a failure, https only (loopback http when asked), redirects checked one
// by one, the answer handed over by a frame on the main thread, and no worker left behind
// by a dropped handle or the shutdown.
#include "engine/net/TextDownload.h"

#include "support/LoopbackHttp.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using engine::DownloadFailure;
using engine::DownloadResult;
using engine::DownloadSettings;
using engine::TextDownload;

namespace {

// Plain http to the loopback server is refused unless the settings allow it, so nearly every test
// address needs these. The timeout stays a parameter so that the slow case can cut it to half a
// second.
DownloadSettings Loopback(float timeout = 5.0f) {
    DownloadSettings s;
    s.allowLoopbackHttp = true;
    s.timeoutSeconds = timeout;
    return s;
}

// Runs frames (each a few real milliseconds apart, for the worker) until `done` holds; a
// guard of 10 real seconds keeps a fault from hanging the suite.
bool FramesUntil(test::World& world, const std::function<bool()>& done) {
    // The steady clock keeps the guard right even if the system time is changed during a run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        // A download turns finished only inside a frame, so waiting without running frames would
        // never end. The condition is tested before the first frame, so one that already holds
        // runs none.
        world.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Returns the result by value, because the handle goes away at the end of this function. The check
// is an EXPECT since gtest's ASSERT macros cannot be used in a function that returns a value;
// after a timeout the caller still gets a result to compare.
DownloadResult Fetch(test::World& world, const std::string& address, const DownloadSettings& settings) {
    auto download = TextDownload::Start(address, settings);
    EXPECT_TRUE(FramesUntil(world, [&] { return download->finished(); })) << address;
    return download->result();
}

}  // namespace

TEST(TextDownload, EachOutcomeHasItsOwnReason) {
    test::World world;
    test::LoopbackHttpServer server;
    test::ClosedPort closed;
    // These two bodies sit on either side of the limit: kMaxBodyBytes must pass whole, and a
    // single byte more must fail.
    const std::string exact(TextDownload::kMaxBodyBytes, 'x');
    const std::string over(TextDownload::kMaxBodyBytes + 1, 'x');
    server.Serve("/ok", test::CannedAnswer::Text("hello"));
    server.Serve("/exact", test::CannedAnswer::Text(exact).Unannounced());
    server.Serve("/over", test::CannedAnswer::Text(over));
    server.Serve("/over-unannounced", test::CannedAnswer::Text(over).Unannounced());
    server.Serve("/error", test::CannedAnswer::Text("{}", 500));
    // The delay of 3 outlasts the 0.5 s timeout of its case, but would fit in the default 5 s.
    server.Serve("/slow", test::CannedAnswer::Text("late").After(3));
    server.Serve("/hop", test::CannedAnswer::Redirect("/ok"));
    server.Serve("/to-plain", test::CannedAnswer::Redirect("http://example.org/", 301));
    // Redirects to itself, so only the download's own limit ends it. The server sees 4 requests:
    // the first one and three followed redirects, the answer to the last being one redirect too
    // many.
    server.Serve("/loop", test::CannedAnswer::Redirect("/loop"));

    struct Case {
        const char* name;
        std::string address;
        DownloadSettings settings;
        DownloadFailure failure;
        std::string body;
        int requests;   // what the server saw: none for an address refused before asking
    };
    const std::string closedAt = "http://127.0.0.1:" + std::to_string(closed.port()) + "/";
    // A failure carries an empty body, even where bytes had arrived, as with the oversized
    // answers. A TLS handshake against the plain server counts 0 because no HTTP request comes out
    // of it.
    const Case cases[] = {
        {"answer", server.Address("/ok"), Loopback(), DownloadFailure::None, "hello", 1},
        {"exactly 64 KiB", server.Address("/exact"), Loopback(), DownloadFailure::None, exact, 1},
        {"one byte over, announced", server.Address("/over"), Loopback(), DownloadFailure::TooBig, "", 1},
        {"one byte over, unannounced", server.Address("/over-unannounced"), Loopback(), DownloadFailure::TooBig, "", 1},
        {"server error", server.Address("/error"), Loopback(), DownloadFailure::Status, "", 1},
        {"too slow", server.Address("/slow"), Loopback(0.5f), DownloadFailure::Timeout, "", 1},
        // .invalid never resolves: the machine's resolver says so without asking the network.
        {"no such host", "https://lintas.invalid/", Loopback(), DownloadFailure::NoHost, "", 0},
        {"nothing at the port", closedAt, Loopback(), DownloadFailure::Refused, "", 0},
        {"handshake with a plain server", server.Address("/ok", "https"), Loopback(), DownloadFailure::Tls, "", 0},
        {"loopback http not allowed", server.Address("/ok"), DownloadSettings{}, DownloadFailure::PlainHttp, "", 0},
        {"http to the network", "http://example.org/", Loopback(), DownloadFailure::PlainHttp, "", 0},
        {"other scheme", "ftp://127.0.0.1/file", Loopback(), DownloadFailure::BadAddress, "", 0},
        {"not an address", "config service", Loopback(), DownloadFailure::BadAddress, "", 0},
        {"redirect followed", server.Address("/hop"), Loopback(), DownloadFailure::None, "hello", 2},
        {"redirect to plain http", server.Address("/to-plain"), Loopback(), DownloadFailure::BadRedirect, "", 1},
        {"redirect loop", server.Address("/loop"), Loopback(), DownloadFailure::TooManyRedirects, "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's counter runs on through all the cases, so only the difference belongs to
        // this one.
        const int before = server.requests();
        DownloadResult r = Fetch(world, c.address, c.settings);
        EXPECT_EQ(server.requests() - before, c.requests);
        // Comparing names instead of enum values makes a mismatch readable, and the std::string
        // makes it a comparison of text.
        EXPECT_EQ(engine::DownloadFailureName(r.failure), std::string(engine::DownloadFailureName(c.failure))) << r.reason;
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.reason.empty(), c.failure == DownloadFailure::None) << r.reason;
    }
    // After a redirect the result holds the address that finally answered, and a failed status
    // still reports its number.
    EXPECT_EQ(Fetch(world, server.Address("/hop"), Loopback()).address, server.Address("/ok"));
    EXPECT_EQ(Fetch(world, server.Address("/error"), Loopback()).status, 500);
}

TEST(TextDownload, TheAnswerComesWithAFrameOnTheMainThread) {
    test::World world;
    test::LoopbackHttpServer server;
    server.Serve("/ok", test::CannedAnswer::Text("hello"));
    auto download = TextDownload::Start(server.Address("/ok"), Loopback());
    auto refused = TextDownload::Start("http://example.org/");
    int calls = 0;
    std::thread::id caller;
    // Setting the callback after Start loses nothing, as no frame has run yet to hand over an
    // answer.
    download->onFinished = [&](const DownloadResult& r) {
        ++calls;
        caller = std::this_thread::get_id();
        EXPECT_EQ(r.body, "hello");
    };
    // Even a refusal known at once waits for the frame, as the answer of a download does.
    EXPECT_FALSE(refused->finished());
    EXPECT_FALSE(download->finished());
    ASSERT_TRUE(FramesUntil(world, [&] { return server.answered() == 1; }));
    // Gives the worker time to take in the whole answer while no frame runs. A worker that marked
    // the download finished by itself would show up in the next check.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(download->finished()) << "handed over between frames";
    world.RunFrames(1);
    EXPECT_TRUE(refused->finished());
    EXPECT_EQ(refused->result().failure, DownloadFailure::PlainHttp);
    EXPECT_TRUE(download->finished());
    // Further frames would expose a callback that is called again for the same answer.
    world.RunFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(caller, std::this_thread::get_id());
    EXPECT_EQ(TextDownload::pendingCount(), 0);
}

TEST(TextDownload, ADroppedOrPendingDownloadLeavesNoWorker) {
    // Server, handle and flag are declared outside the world's block so that they can still be
    // examined after its shutdown.
    test::LoopbackHttpServer server;
    // The delay is far longer than the 10 s guard, so a worker that waited for its answer could
    // not pass the checks below.
    server.Serve("/slow", test::CannedAnswer::Text("late").After(30));
    std::shared_ptr<TextDownload> kept;
    bool called = false;
    {
        test::World world;
        auto dropped = TextDownload::Start(server.Address("/slow"), Loopback());
        // Waits until the request has reached the server, so that the handle is dropped with a
        // worker truly in flight.
        ASSERT_TRUE(FramesUntil(world, [&] { return server.requests() == 1; }));
        dropped.reset();
        EXPECT_TRUE(FramesUntil(world, [&] { return TextDownload::pendingCount() == 0; }));

        kept = TextDownload::Start(server.Address("/slow"), Loopback());
        kept->onFinished = [&](const DownloadResult&) { called = true; };
        // The count includes the dropped download's request, so the second one brings it to 2.
        ASSERT_TRUE(FramesUntil(world, [&] { return server.requests() == 2; }));
        EXPECT_EQ(TextDownload::pendingCount(), 1);
    }   // the world's end shuts the main loop down with the download pending
    EXPECT_EQ(TextDownload::pendingCount(), 0);
    EXPECT_EQ(server.answered(), 0) << "the shutdown waited for the answer";
    EXPECT_FALSE(called);
    // Shutdown neither finishes the download nor calls onFinished; a handle that outlives the loop
    // learns of it through the Abandoned failure in its result.
    EXPECT_FALSE(kept->finished());
    EXPECT_EQ(kept->result().failure, DownloadFailure::Abandoned);
}
