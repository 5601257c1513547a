// The game's log: normal, warning and error lines. Lines go to stderr and into a short
// in-memory history that tests and the automation script read back.
#pragma once
#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Normal, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Normal, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Normal, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view text);

    // Every line written so far (the oldest are dropped past kHistory lines).
    static const std::vector<LogLine>& History();
    // Lines written since the previous call of TakeNew.
    static std::vector<LogLine> TakeNew();
    static void ClearHistory();
    // Silences stderr (the history still fills); tests that provoke errors use it.
    static void SetEcho(bool echo);

    static constexpr std::size_t kHistory = 4096;
};

}  // namespace engine
