/*
 * Keeps one process-wide list of log lines behind a mutex and echoes each line to stderr as it is
 * written. Write cuts an overlong text, prints it, trims the list when it is full and appends.
 * TakeNew hands out what lies past a cursor into that same list, so trimming and clearing have to
 * move the cursor too.
 */
#include "engine/app/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogLine> lines;
    std::size_t taken = 0;  // index in `lines` up to which TakeNew has returned
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string Log::Excerpt(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[cut] is the first byte left out, so a continuation byte there means the cut splits a
    // character. For "aé" (3 bytes) and a limit of 2, cut steps from 2 to 1 and "a" is kept.
    std::size_t cut = maxBytes;
    // Back to the first byte of a character: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return fmt::format("{}… ({} bytes)", text.substr(0, cut), text.size());
}

void Log::Write(LogLevel level, std::string_view text) {
    // Declared outside the branch because `text` may view it until the end.
    std::string cut;
    if (text.size() > kMaxLineBytes) {
        cut = Excerpt(text, kMaxLineBytes);
        text = cut;
    }
    LogState& s = State();
    std::lock_guard lock(s.mutex);  // worker threads of scene loading may log too
    if (s.echo) {
        const char* prefix = level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    // Dropping 1024 lines at once keeps the shifting rare. The cursor moves back as far: 3000
    // becomes 1976, and anything below 1024 becomes 0.
    if (s.lines.size() >= kHistory) {
        const std::size_t drop = kHistory / 4;
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(drop));
        s.taken = s.taken > drop ? s.taken - drop : 0;
    }
    s.lines.push_back({level, std::string(text)});
}

const std::vector<LogLine>& Log::History() { return State().lines; }

std::vector<LogLine> Log::TakeNew() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> out(s.lines.begin() + static_cast<std::ptrdiff_t>(s.taken), s.lines.end());
    s.taken = s.lines.size();
    return out;
}

void Log::ClearHistory() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.taken = 0;
}

void Log::SetEcho(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

}  // namespace engine
