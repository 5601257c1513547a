// A plain text download over HTTPS, started on the main thread, run on a worker thread and
// handed back on the main thread by the frame:
//
//   auto download = engine::TextDownload::Start("https://example.org/config.json");
//   download->onFinished = [](const engine::DownloadResult& r) { if (r.ok()) Use(r.body); };
//   ...                           // later frames: download->finished(), download->result()
//
// Nothing of the download reaches the game from the worker: the answer waits until
// TextDownload::Frame (step 4 of the main loop) moves it into the handle and calls
// onFinished, so a handler may touch scene objects and start another download. An address
// that is refused outright (not https) is answered the same way, with the next frame.
//
// Limits: the whole exchange, redirects included, takes at most timeoutSeconds (never more
// than 5 s); the body is at most 64 KiB, and a longer one is a failure (TooBig), never a
// cut-off success; only https:// is fetched, and only https:// is followed in a redirect
// (at most maxRedirects of them). Plain http:// is allowed to loopback addresses
// (127.0.0.0/8, ::1, localhost) alone, and only when the caller asks for it (tests).
//
// Dropping the last handle abandons the download (its worker stops within a poll of about
// 50 ms); Shutdown abandons every pending one and waits for every worker, so no thread
// outlives the main loop. An abandoned download never calls onFinished.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Why a download gave no text. Each failure is its own case so that a caller (and its log
// line) can tell a machine with no network from a server that answers badly.
enum class DownloadFailure {
    None,
    BadAddress,        // not an address, or a scheme other than https (ftp://, file://)
    PlainHttp,         // http:// to an address that is not loopback, or loopback not allowed
    NoHost,            // the host name does not resolve (no network, unknown name)
    Refused,           // the host was found but nothing answers at the port
    Timeout,           // no full answer within the time allowed
    Tls,               // the secure connection failed (handshake, certificate)
    TooBig,            // the body is longer than kMaxBodyBytes
    Status,            // the server answered with a status outside 200..299
    BadRedirect,       // a redirect to an address that would be refused
    TooManyRedirects,  // more than maxRedirects redirects in a row
    Network,           // any other broken exchange (connection dropped, garbled reply)
    Abandoned,         // shut down or dropped before the answer came (never delivered)
};
const char* DownloadFailureName(DownloadFailure failure);

struct DownloadResult {
    DownloadFailure failure = DownloadFailure::None;
    long status = 0;        // the last HTTP status received (0 when none came)
    std::string body;       // the text on success (empty on failure)
    std::string reason;     // one readable line on failure, with the address
    std::string address;    // the address the body came from (after redirects)
    bool ok() const { return failure == DownloadFailure::None; }
};

struct DownloadSettings {
    float timeoutSeconds = 5.0f;     // for the whole exchange; above 5 (or not > 0) means 5
    int maxRedirects = 3;            // redirects followed before TooManyRedirects
    bool allowLoopbackHttp = false;  // plain http:// to 127.0.0.1, ::1 or localhost (tests)
};

class TextDownload {
public:
    static constexpr float kMaxTimeoutSeconds = 5.0f;
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;

    // Starts a download of `address`; the result comes with a later frame.
    static std::shared_ptr<TextDownload> Start(std::string address, const DownloadSettings& settings = {});

    ~TextDownload();   // abandons the download if it is still running
    TextDownload(const TextDownload&) = delete;
    TextDownload& operator=(const TextDownload&) = delete;

    const std::string& address() const { return address_; }
    // True from the frame that delivered the result.
    bool finished() const { return finished_; }
    const DownloadResult& result() const { return result_; }
    // Called once, on the main thread, from the frame that delivers the result.
    std::function<void(const DownloadResult&)> onFinished;

    // The main loop's call, once a frame: delivers every finished download.
    static void Frame();
    // Abandons every pending download and waits for their workers (shutdown, test teardown).
    static void Shutdown();
    // Downloads started and not yet delivered or abandoned.
    static int pendingCount();

    struct Job;   // the worker's side (TextDownload.cpp)

private:
    explicit TextDownload(std::string address) : address_(std::move(address)) {}
    std::string address_;
    bool finished_ = false;
    DownloadResult result_;
    std::shared_ptr<Job> job_;
};

}  // namespace engine
