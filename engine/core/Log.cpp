#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

struct Line {
    LogLevel level;
    std::string text;
    std::string trace;
    int generation;  // 0: written by the game; 1: written by a subscriber
};

struct LogState {
    std::atomic<LogFilter> filter{LogFilter::All};
    bool toStderr = true;
    bool toStdout = false;
    Event<LogLevel, const std::string&, const std::string&> lines;
    std::mutex mutex;            // guards `queue` and the sinks
    std::deque<Line> queue;      // lines waiting for the subscribers
    bool delivering = false;     // main thread only
    int deliveringGeneration = 0;
};

LogState& State() {
    static LogState s;
    return s;
}

// Static initialisation runs on the thread that starts the program.
const std::thread::id gMainThread = std::this_thread::get_id();

void WriteSinks(LogState& s, LogLevel level, const std::string& text) {
    if (s.toStderr) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    if (s.toStdout) {
        std::fprintf(stdout, "[%s] %s\n", LogLevelName(level), text.c_str());
        std::fflush(stdout);
    }
}

// Main thread: empties the queue into the subscribers, oldest first. Lines
// that subscribers add while this runs join the end of the queue.
void Drain(LogState& s) {
    if (s.delivering) return;
    s.delivering = true;
    // A throwing subscriber must not leave the log believing it is still delivering.
    struct Reset {
        LogState& s;
        ~Reset() {
            s.deliveringGeneration = 0;
            s.delivering = false;
        }
    } reset{s};
    for (;;) {
        Line line;
        {
            std::lock_guard lock(s.mutex);
            if (s.queue.empty()) break;
            line = std::move(s.queue.front());
            s.queue.pop_front();
        }
        s.deliveringGeneration = line.generation;
        s.lines.Invoke(line.level, line.text, line.trace);
    }
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Assert: return "assert";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

bool Log::OnMainThread() { return std::this_thread::get_id() == gMainThread; }

void Log::Write(LogLevel level, std::string_view text, std::string_view stackTrace) {
    auto& s = State();
    if (!IsEnabled(level)) return;
    Line line{level, std::string(text), std::string(stackTrace), 0};
    const bool main = OnMainThread();
    {
        std::lock_guard lock(s.mutex);
        WriteSinks(s, level, line.text);
        if (main && s.delivering) {
            // A subscriber's reply to a reply is not handed round again.
            if (s.deliveringGeneration >= 1) return;
            line.generation = 1;
        }
        s.queue.push_back(std::move(line));
    }
    if (main) Drain(s);
}

void Log::DeliverPending() {
    if (OnMainThread()) Drain(State());
}

void Log::SetFilter(LogFilter filter) { State().filter = filter; }
LogFilter Log::filter() { return State().filter.load(); }
bool Log::IsEnabled(LogLevel level) {
    return State().filter == LogFilter::All || level != LogLevel::Info;
}
Connection Log::Subscribe(std::function<void(LogLevel, const std::string&)> fn) {
    return State().lines.AddListener(
        [fn = std::move(fn)](LogLevel l, const std::string& t, const std::string&) { fn(l, t); });
}
Connection Log::SubscribeWithTrace(std::function<void(LogLevel, const std::string&, const std::string&)> fn) {
    return State().lines.AddListener(std::move(fn));
}
void Log::SetStderrEnabled(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}
void Log::SetStdoutEnabled(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStdout = on;
}

}  // namespace engine
