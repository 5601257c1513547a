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

    // A piece of outside text (a name from a file, a value, a parser's complaint) as it may
    // stand in a line: at most `maxBytes` bytes, cut at a UTF-8 character boundary, and when
    // cut, followed by "…" and the full length ("Jalan Raya… (52428800 bytes)"). An unknown
    // name of 50 MB makes a line of a hundred bytes, not one of 50 MB.
    static std::string Excerpt(std::string_view text, std::size_t maxBytes = kExcerptBytes);

    static constexpr std::size_t kHistory = 4096;
    static constexpr std::size_t kExcerptBytes = 80;
    // A line longer than this is cut (with Excerpt's mark) however it was made: the backstop
    // for a message that quotes outside text without Excerpt.
    static constexpr std::size_t kMaxLineBytes = 16384;
};

}  // namespace engine
