/*
 * Holds the process-wide settings in one static state and opens web links by starting xdg-open as
 * a child process. OpenURL checks the address first and then takes the first route that applies: a
 * replacement opener, a log line when headless, or the desktop's browser.
 */
#include "engine/app/Application.h"

#include "engine/app/Log.h"

#include <algorithm>
#include <cctype>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {
namespace {

struct AppState {
    int targetFrameRate = 60;
    int qualityLevel = 2;
    bool headless = false;
    bool developer = false;
    std::function<bool(const std::string&)> opener;
};

AppState& app() {
    static AppState s;
    return s;
}

bool SpawnBrowser(const std::string& url) {
    // argv is passed as is: the address is one argument and no shell ever sees it.
    std::string program = "xdg-open";
    // posix_spawnp wants writable char pointers and a null at the end of the list.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("cannot start xdg-open to open a link");
        return false;
    }
    // xdg-open returns at once after handing the address over; reap it so it is no zombie.
    int status = 0;
    // The caller blocks here until xdg-open exits. An end by signal or a nonzero exit code counts
    // as not opened.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int Application::targetFrameRate() { return app().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { app().targetFrameRate = fps; }
int Application::qualityLevel() { return app().qualityLevel; }
void Application::setQualityLevel(int level) { app().qualityLevel = std::clamp(level, 0, 5); }

int Application::systemMemorySize() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    // Widened before multiplying: 4194304 pages of 4096 bytes are 17179869184 bytes, too many for
    // 32 bits, and give 16384.
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

bool Application::IsOpenableUrl(std::string_view url) {
    auto starts = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        }
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    for (char c : url) {
        // Without the cast, UTF-8 bytes would be negative where char is signed and be refused as
        // controls.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;  // no spaces or controls
    }
    return true;
}

bool Application::OpenURL(std::string_view url) {
    std::string address(url);
    if (!IsOpenableUrl(address)) {
        Log::Warning("not opening \"{}\": only http and https links are opened", address);
        return false;
    }
    // Asked before the headless flag, so a replacement opener also gets the address in a headless
    // run.
    if (app().opener) return app().opener(address);
    if (app().headless) {
        Log::Info("would open {}", address);
        return true;
    }
    return SpawnBrowser(address);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { app().opener = std::move(opener); }
bool Application::isHeadless() { return app().headless; }

bool Application::developerMode() { return app().developer; }

void Application::setDeveloperMode(bool on) { app().developer = on; }
void Application::setHeadless(bool headless) { app().headless = headless; }

}  // namespace engine
