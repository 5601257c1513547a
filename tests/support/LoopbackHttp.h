// A tiny HTTP server on 127.0.0.1 for the download tests: any free port, canned answers by
// path (status, body, a delay before answering, a Location header), one thread per
// connection, everything stopped and joined when the object goes.
//
//   test::LoopbackHttpServer server;
//   server.Serve("/eea", test::CannedAnswer::Text(R"({"is_request_in_eea_or_unknown": false})"));
//   auto download = engine::TextDownload::Start(server.Address("/eea"), {.allowLoopbackHttp = true});
//
// A path with no answer gets a 404. A request that does not start like HTTP (a TLS client
// hello) gets a plain-text 400, so an https:// address to this server fails its handshake.
#pragma once
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace test {

struct CannedAnswer {
    int status = 200;
    std::string body;
    float delaySeconds = 0;      // waited before the answer starts
    std::string location;        // sent as a Location header when not empty
    bool sendLength = true;      // false: no Content-Length, the body ends when the connection closes

    static CannedAnswer Text(std::string text, int status = 200);
    static CannedAnswer Redirect(std::string to, int status = 302);
    CannedAnswer& After(float seconds) { delaySeconds = seconds; return *this; }
    CannedAnswer& Unannounced() { sendLength = false; return *this; }
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Serve(const std::string& path, CannedAnswer answer);
    int port() const { return port_; }
    // "http://127.0.0.1:<port><path>"; `scheme` "https" for the handshake test.
    std::string Address(std::string_view path, std::string_view scheme = "http") const;
    // Requests read, and answers written in full.
    int requests() const { return requests_.load(); }
    int answered() const { return answered_.load(); }

private:
    void Accept();
    void Answer(int fd);
    bool WaitStopped(float seconds);   // true when the server stops during the wait

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0}, answered_{0};
    std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, CannedAnswer> answers_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;   // touched by the acceptor alone until the stop
};

// A loopback port bound but not listening, held while the object lives: a connection to it
// is refused at once, and no other program can take the port meanwhile.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace test
