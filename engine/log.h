#pragma once
// One small log facility with levels. The app prints it; tests capture it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void write(LogLevel level, std::string text);
    // Replaces the sink (null: lines are only kept in the history).
    static void setSink(Sink sink);
    static void setMinimumLevel(LogLevel level);
    // The lines written since the last clear, whatever the sink (tests read it): the recent ones, at
    // least the last history limit of them. A run that prints its lines through a sink can keep few.
    static constexpr std::size_t kDefaultHistoryLimit = 50000;
    static void setHistoryLimit(std::size_t lines);
    static const std::vector<LogLine>& history();
    static void clearHistory();
    static bool contains(std::string_view fragment, LogLevel atLeast = LogLevel::Debug);
    static const char* levelName(LogLevel level);
};

std::string formatText(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Bytes from a file or the store made safe for a log line: printable ASCII stays, a backslash and
// every other byte become \xNN escapes, and a text longer than limit bytes is cut with "...".
std::string printable(std::string_view bytes, std::size_t limit = 80);

}  // namespace engine

#define TC_LOG(level, ...) ::engine::Log::write(level, ::engine::formatText(__VA_ARGS__))
#define TC_DEBUG(...) TC_LOG(::engine::LogLevel::Debug, __VA_ARGS__)
#define TC_INFO(...) TC_LOG(::engine::LogLevel::Info, __VA_ARGS__)
#define TC_WARN(...) TC_LOG(::engine::LogLevel::Warning, __VA_ARGS__)
#define TC_ERROR(...) TC_LOG(::engine::LogLevel::Error, __VA_ARGS__)
