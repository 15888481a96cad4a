#include "engine/log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {
struct LogState {
    Log::Sink sink;
    LogLevel minimum = LogLevel::Debug;
    std::vector<LogLine> history;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::write(LogLevel level, std::string text) {
    auto& s = state();
    if (level < s.minimum) return;
    if (s.sink) s.sink(level, text);
    // Bounded so a long app run does not grow without limit.
    if (s.history.size() >= 100000) s.history.erase(s.history.begin(), s.history.begin() + 50000);
    s.history.push_back({level, std::move(text)});
}

void Log::setSink(Sink sink) { state().sink = std::move(sink); }
void Log::setMinimumLevel(LogLevel level) { state().minimum = level; }
const std::vector<LogLine>& Log::history() { return state().history; }
void Log::clearHistory() { state().history.clear(); }

bool Log::contains(std::string_view fragment, LogLevel atLeast) {
    for (const auto& l : state().history)
        if (l.level >= atLeast && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

std::string formatText(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, ap);
        out.resize(static_cast<size_t>(n));
    }
    va_end(ap);
    return out;
}

}  // namespace engine
