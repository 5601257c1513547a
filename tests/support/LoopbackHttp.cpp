/*
 * An acceptor thread polls the listening socket and starts one thread per connection, which reads
 * a request head, looks its path up in a map guarded by a mutex and writes one answer. Both kinds
 * of thread poll in 50 ms slices, so they notice the stop flag even when no byte arrives. The
 * destructor sets that flag, wakes the answers still waiting out a delay, and joins the acceptor
 * before the connection threads, because the acceptor is what adds to their list.
 */
#include "support/LoopbackHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <string>

namespace test {

namespace {

// A TCP socket bound to 127.0.0.1 on a port the system picks; its port in `port`.
int BindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("loopback server: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("loopback server: cannot bind");
    }
    // Binding to port 0 leaves the choice to the kernel, so the number has to be read back from
    // the socket.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

const char* StatusText(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

void SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would end the whole test program. A send may also take only part of the data,
        // hence the loop.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;   // the client went away (a cap or a timeout on its side)
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

CannedAnswer CannedAnswer::Text(std::string text, int status) {
    CannedAnswer a;
    a.status = status;
    a.body = std::move(text);
    return a;
}

CannedAnswer CannedAnswer::Redirect(std::string to, int status) {
    CannedAnswer a;
    a.status = status;
    a.location = std::move(to);
    return a;
}

LoopbackHttpServer::LoopbackHttpServer() {
    listen_ = BindLoopback(port_);
    if (::listen(listen_, 16) != 0) {
        ::close(listen_);
        throw std::runtime_error("loopback server: cannot listen");
    }
    // The socket is already listening here, so a client that connects before the thread's first
    // poll waits in the backlog and is not refused.
    acceptor_ = std::thread([this] { Accept(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // The flag is atomic, yet it is set under the mutex: otherwise it could change between a
        // waiter's check and its sleep, and that waiter would miss the notify and sit out its full
        // delay.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_all();
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listen_);
}

// May be called while the server runs. A second call for the same path replaces the answer, while
// a request already being answered keeps its own copy.
void LoopbackHttpServer::Serve(const std::string& path, CannedAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
}

std::string LoopbackHttpServer::Address(std::string_view path, std::string_view scheme) const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

bool LoopbackHttpServer::WaitStopped(float seconds) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before sleeping too, so an earlier stop returns at once, and a
    // spurious wake-up does not cut the delay short.
    return stopped_.wait_for(lock, std::chrono::duration<float>(seconds), [this] { return stop_.load(); });
}

void LoopbackHttpServer::Accept() {
    while (!stop_) {
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        connections_.emplace_back([this, fd] {
            Answer(fd);
            ::close(fd);
        });
    }
}

void LoopbackHttpServer::Answer(int fd) {
    // The request head, up to its blank line (bodies are never sent to this server).
    std::string head;
    char buffer[4096];
    while (!stop_ && head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        head.append(buffer, static_cast<std::size_t>(n));
        // A TLS hello starts with byte 0x16, which is below 'A', so it is refused after the first
        // read; waiting for a blank line could last until the client gives up.
        if (!(head[0] >= 'A' && head[0] <= 'Z')) {
            SendAll(fd, "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
            return;
        }
    }
    if (stop_) return;
    ++requests_;
    // For "GET /eea HTTP/1.1" the first space is at 3, so the path starts at 4 and runs to the
    // space at 8: "/eea". A query string would be part of the key.
    const std::size_t pathStart = head.find(' ') + 1;
    const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
    CannedAnswer answer = CannedAnswer::Text("no such page", 404);
    {
        // The lock covers only the lookup and the copy. WaitStopped takes the same mutex, so
        // holding it any longer would deadlock a delayed answer.
        std::lock_guard lock(mutex_);
        auto it = answers_.find(path);
        if (it != answers_.end()) answer = it->second;
    }
    if (answer.delaySeconds > 0 && WaitStopped(answer.delaySeconds)) return;
    std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + StatusText(answer.status) + "\r\n";
    out += "Content-Type: application/json\r\nConnection: close\r\n";
    if (answer.sendLength) out += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    if (!answer.location.empty()) out += "Location: " + answer.location + "\r\n";
    out += "\r\n";
    out += answer.body;
    SendAll(fd, out);
    ::shutdown(fd, SHUT_WR);
    ++answered_;
}

ClosedPort::ClosedPort() { fd_ = BindLoopback(port_); }
ClosedPort::~ClosedPort() { ::close(fd_); }

}  // namespace test
