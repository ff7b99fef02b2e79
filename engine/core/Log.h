#pragma once
// Log: the game's one log channel. Lines go to subscribers (debug console,
// tests, the scenario runner) and, unless muted, to stderr with their level.
//
// Safe from any thread. Subscribers only ever run on the main thread: a line
// written on another thread goes to stderr at once and reaches subscribers at
// the start of the next frame (or at the main thread's next line, whichever
// comes first), in the order the lines were written.
//
// A subscriber may log. Its line is delivered after the line it is reacting
// to has reached every subscriber; a line logged while such a reply is being
// delivered goes to stderr/stdout only, so two subscribers answering each
// other cannot loop for ever.
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Event.h"

namespace engine {

enum class LogLevel { Info, Warning, Error, Assert, Exception };

enum class LogFilter { All, WarningsAndErrors };

const char* LogLevelName(LogLevel level);

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    // A broken expectation: logged (never thrown) when `condition` is false.
    static void Assert(bool condition, std::string_view text) {
        if (!condition) Write(LogLevel::Assert, text);
    }
    // An exception caught and reported; the trace is the caller's (may be empty).
    static void Exception(std::string_view text, std::string_view stackTrace = {}) {
        Write(LogLevel::Exception, text, stackTrace);
    }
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

    static void Write(LogLevel level, std::string_view text, std::string_view stackTrace = {});

    // Lines below the filter are dropped before any subscriber sees them.
    static void SetFilter(LogFilter filter);
    static LogFilter filter();
    static bool IsEnabled(LogLevel level);

    // Subscribers see every line that passes the filter, in order, on the main thread.
    static Connection Subscribe(std::function<void(LogLevel, const std::string&)> fn);
    // The same, with the line's stack trace (empty for most lines).
    static Connection SubscribeWithTrace(
        std::function<void(LogLevel, const std::string&, const std::string&)> fn);

    // Hands lines written on other threads to the subscribers; the runtime
    // calls it at the start of every frame. Main thread only (a no-op elsewhere).
    static void DeliverPending();
    // The thread subscribers run on: the one that started the program, unless
    // a test says otherwise.
    static bool OnMainThread();

    // The stderr sink ("[info] text"); tests and the scenario runner switch it.
    static void SetStderrEnabled(bool on);
    // Scenario runs also print every line on stdout.
    static void SetStdoutEnabled(bool on);
};

}  // namespace engine
