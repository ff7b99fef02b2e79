#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
    LogFilter filter = LogFilter::All;
    bool toStderr = true;
    bool toStdout = false;
    Event<LogLevel, const std::string&> lines;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (!IsEnabled(level)) return;
    std::string line(text);
    if (s.toStderr) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
    if (s.toStdout) {
        std::fprintf(stdout, "[%s] %s\n", LogLevelName(level), line.c_str());
        std::fflush(stdout);
    }
    s.lines.Invoke(level, line);
}

void Log::SetFilter(LogFilter filter) { State().filter = filter; }
LogFilter Log::filter() { return State().filter; }
bool Log::IsEnabled(LogLevel level) {
    return State().filter == LogFilter::All || level != LogLevel::Info;
}
Connection Log::Subscribe(std::function<void(LogLevel, const std::string&)> fn) {
    return State().lines.AddListener(std::move(fn));
}
void Log::SetStderrEnabled(bool on) { State().toStderr = on; }
void Log::SetStdoutEnabled(bool on) { State().toStdout = on; }

}  // namespace engine
