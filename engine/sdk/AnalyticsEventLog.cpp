/*
 * Appends JSON records to a file in the data folder and reads them back, for the whole log or for
 * the current session. Append stamps each record with the session id, the next number and the
 * time, then hands the finished line to AppendLine. A mutex in the shared State covers stamping
 * and writing together, so numbers and lines follow the same order in the file.
 */
#include "engine/sdk/AnalyticsEventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <random>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"

namespace engine::sdk {
namespace {

std::string NewSessionId() {
    std::random_device rd;
    return fmt::format("{:08x}{:08x}", rd(), rd());
}

struct State {
    std::mutex mutex;
    std::string session = NewSessionId();
    long long seq = 0;
    bool warned = false;
};

State& S() {
    static State s;
    return s;
}

std::string UtcNowText() {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03d}Z", fmt::gmtime(std::chrono::system_clock::to_time_t(now)),
                       int(ms.count()));
}

// One write(2) on an O_APPEND descriptor: lines of concurrent writers never interleave.
// The log records what the player did, so like the preference file it is
// this user's alone (also a log left readable by an older build), and a link
// planted in its place is not written through.
bool AppendLine(const std::filesystem::path& file, const std::string& line) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The mode given to open counts only when the file is created, so an existing file gets its
    // permissions set here.
    if (::fchmod(fd, 0600) != 0) {
        ::close(fd);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    // A write may take fewer bytes than asked: if 60 of 100 go through, the next pass sends the
    // remaining 40 from offset 60.
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += size_t(n);
    }
    return ::close(fd) == 0 && ok;
}

}  // namespace

std::filesystem::path AnalyticsEventLog::path() {
    return DataDir::File("analytics_events.jsonl");
}

const std::string& AnalyticsEventLog::sessionId() {
    return S().session;
}

void AnalyticsEventLog::Append(nlohmann::json record) {
    auto& s = S();
    std::string line;
    bool warn = false;
    std::filesystem::path file = path();
    {
        std::lock_guard lock(s.mutex);
        record["session"] = s.session;
        // The number is used up even if the write fails, so a gap in the sequence marks a lost
        // record.
        record["seq"] = ++s.seq;
        record["time"] = UtcNowText();
        // No indent keeps the record on one line, and the replace handler swaps invalid UTF-8 for
        // a substitute character where dump would otherwise throw.
        line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        if (!AppendLine(file, line) && !s.warned) warn = s.warned = true;
    }
    // Logged after the lock is released, so the logger never runs while the mutex is held.
    if (warn) Log::Warning("Analytics event log '{}' cannot be written; events are not recorded.", file.string());
}

std::vector<nlohmann::json> AnalyticsEventLog::ReadAll() {
    std::vector<nlohmann::json> out;
    std::ifstream in(path());
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions turned off, a bad line yields a discarded value, which the next check
        // drops.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.is_object()) out.push_back(std::move(j));
    }
    return out;
}

std::vector<nlohmann::json> AnalyticsEventLog::ReadSession() {
    std::vector<nlohmann::json> out;
    for (auto& r : ReadAll())
        if (r.value("session", "") == sessionId()) out.push_back(std::move(r));
    return out;
}

void AnalyticsEventLog::ResetForTests() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.session = NewSessionId();
    s.seq = 0;
    s.warned = false;
}

}  // namespace engine::sdk
