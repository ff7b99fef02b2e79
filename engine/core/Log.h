#pragma once
// Log: the game's one log channel. Lines go to subscribers (debug console,
// tests, the scenario runner) and, unless muted, to stderr with their level.
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Event.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

enum class LogFilter { All, WarningsAndErrors };

const char* LogLevelName(LogLevel level);

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    static void Write(LogLevel level, std::string_view text);

    // Lines below the filter are dropped before any subscriber sees them.
    static void SetFilter(LogFilter filter);
    static LogFilter filter();
    static bool IsEnabled(LogLevel level);

    // Subscribers see every line that passes the filter, in order.
    static Connection Subscribe(std::function<void(LogLevel, const std::string&)> fn);

    // The stderr sink ("[info] text"); tests and the scenario runner switch it.
    static void SetStderrEnabled(bool on);
    // Scenario runs also print every line on stdout.
    static void SetStdoutEnabled(bool on);
};

}  // namespace engine
