// The privacy consent at the menu's start while the configuration service stays silent (a
// server that takes the connection and never answers): the start and each frame after it must
// cost what they cost with no network question at all, since the download waits on its worker.
#include "ads/EeaCheck.h"
#include "ads/GDPR.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/store/SettingsStore.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Listens on 127.0.0.1 and never accepts: a connection is made (the backlog takes it) and the
// request goes out, but no answer ever comes.
class SilentService {
public:
    SilentService() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t length = sizeof a;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 64) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
            return;
        }
        port_ = ntohs(a.sin_port);
    }
    ~SilentService() {
        if (fd_ >= 0) close(fd_);
    }
    SilentService(const SilentService&) = delete;
    SilentService& operator=(const SilentService&) = delete;
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/eea.json"; }
    bool ok() const { return port_ != 0; }

private:
    int fd_ = -1;
    int port_ = 0;
};

struct UserFolder {
    UserFolder() {
        std::string pattern = (fs::temp_directory_path() / "lintas-bench-consent-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        engine::Paths::SetUserDir(dir);
        engine::SettingsStore::ResetInstance();
    }
    ~UserFolder() {
        engine::SettingsStore::ResetInstance();
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// A fresh run's consent: nothing cached, the panel hidden as the scene writes it.
GDPR& FreshConsent(const SilentService& service) {
    engine::MainLoop::Shutdown();   // drops the last check's download
    EeaCheck::Reset();
    GDPR::Reset();
    EeaCheck::Settings s;
    s.address = service.address();
    s.allowLoopbackHttp = true;
    EeaCheck::Configure(s);
    auto& o = engine::GameObject::Create("Consent");
    auto& gdpr = o.AddComponent<GDPR>();
    gdpr.PanelPrivacy = &engine::GameObject::Create("PanelPrivacy");
    gdpr.PanelPrivacy->SetActive(false);
    return gdpr;
}

// The menu's start step: the question goes to the worker and the panel comes up.
void BM_ConsentStartWithASilentService(benchmark::State& state) {
    UserFolder folder;
    SilentService service;
    if (!service.ok()) {
        state.SkipWithError("no loopback socket");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        GDPR& gdpr = FreshConsent(service);
        state.ResumeTiming();
        gdpr.PrivacyPolicy();
        benchmark::DoNotOptimize(gdpr.settled());
    }
    engine::MainLoop::Shutdown();
}
BENCHMARK(BM_ConsentStartWithASilentService)->Unit(benchmark::kMicrosecond)->Iterations(40);

// A frame of the menu while the answer is still out.
void BM_ConsentFrameWhileTheServiceIsSilent(benchmark::State& state) {
    UserFolder folder;
    SilentService service;
    if (!service.ok()) {
        state.SkipWithError("no loopback socket");
        return;
    }
    GDPR& gdpr = FreshConsent(service);
    gdpr.PrivacyPolicy();
    engine::MainLoop::RunFrame(engine::MainLoop::kDefaultDelta);
    for (auto _ : state) engine::MainLoop::RunFrame(engine::MainLoop::kDefaultDelta);
    state.counters["settled"] = EeaCheck::settled() ? 1 : 0;
    engine::MainLoop::Shutdown();
}
BENCHMARK(BM_ConsentFrameWhileTheServiceIsSilent)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
