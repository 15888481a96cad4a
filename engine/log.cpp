/*
 * Filters, forwards and keeps log lines, and builds the text that goes into them. A write passes
 * the level test, goes to the sink if there is one, then joins the history that contains()
 * searches. All of it works on one state shared by the whole process.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {
struct LogState {
    Log::Sink sink;
    LogLevel minimum = LogLevel::Debug;
    std::vector<LogLine> history;
    std::size_t historyLimit = Log::kDefaultHistoryLimit;
};
LogState& state() {
    // Built on first use, so a static initialiser elsewhere can log before main.
    static LogState s;
    return s;
}
}  // namespace

void Log::write(LogLevel level, std::string text) {
    auto& s = state();
    if (level < s.minimum) return;
    // The sink must run before the history takes the line, because the push below moves the text
    // out.
    if (s.sink) s.sink(level, text);
    // Bounded so a long run does not grow without limit: the recent lines, at least the limit's.
    if (s.history.size() >= 2 * s.historyLimit)
        s.history.erase(s.history.begin(), s.history.end() - static_cast<long>(s.historyLimit));
    // At the default limit the trim above waits for 100000 lines and drops the oldest 50000, so
    // the shifting is paid for once in 50000 writes.
    s.history.push_back({level, std::move(text)});
}

void Log::setSink(Sink sink) { state().sink = std::move(sink); }
void Log::setMinimumLevel(LogLevel level) { state().minimum = level; }
void Log::setHistoryLimit(std::size_t lines) { state().historyLimit = lines > 0 ? lines : 1; }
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
    // Measuring uses up a va_list, hence the copy; ap stays fresh for the real pass.
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // The extra byte takes the terminator: "abc" gives n = 3, a buffer of 4, then a cut back
        // to 3.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, ap);
        out.resize(static_cast<size_t>(n));
    }
    va_end(ap);
    return out;
}

std::string printable(std::string_view bytes, std::size_t limit) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    const std::size_t n = bytes.size() < limit ? bytes.size() : limit;
    out.reserve(n + 8);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // The backslash is escaped too, so a literal \x0a in the input cannot pass for an escaped
        // newline.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    if (bytes.size() > limit) out += "...";
    return out;
}

}  // namespace engine
