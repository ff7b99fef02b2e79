/*
 * Subscribes to the engine log on construction and appends the lines it receives in arrival order;
 * the queries scan that list, and Clear() empties it so later checks see newer lines only.
 */
#pragma once
// Collects log lines for the lifetime of a test so it can assert exact texts.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

struct LogLine {
    engine::LogLevel level;
    std::string text;
};

class LogCapture {
public:
    LogCapture() {
        // The callback holds this object's address, so the object must stay put while connected;
        // hence no copying.
        conn_ = engine::Log::Subscribe(
            [this](engine::LogLevel l, const std::string& t) { lines.push_back({l, t}); });
    }
    ~LogCapture() { conn_.Disconnect(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Has(const std::string& exact) const {
        return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.text == exact; });
    }
    // An empty part matches as soon as one line has been captured.
    bool Contains(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](auto& l) { return l.text.find(part) != std::string::npos; });
    }
    // Level and text must match on the same line.
    bool Has(engine::LogLevel level, const std::string& exact) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](auto& l) { return l.level == level && l.text == exact; });
    }
    // Counts whole-text matches at any level: after "a", "a", "ab", Count("a") is 2.
    size_t Count(const std::string& exact) const {
        return std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.text == exact; });
    }
    void Clear() { lines.clear(); }

    std::vector<LogLine> lines;

private:
    engine::Connection conn_;
};

}  // namespace testsupport
