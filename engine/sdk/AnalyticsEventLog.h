#pragma once
// AnalyticsEventLog: what the simulated analytics service "sent": one JSON
// object a line in "analytics_events.jsonl" in the data folder. The file is
// only ever appended to, one write per line, so a crash can at worst leave
// the last line torn; readers skip such a line and keep every earlier one.
//
// Every record carries the run's `session` id and a `seq` number, so a run
// can read back its own records among those of earlier launches.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::sdk {

class AnalyticsEventLog {
public:
    // Adds `session`, `seq` and `time` (UTC, ISO 8601) and appends the record.
    // A file that cannot be written is reported once per run in a warning.
    static void Append(nlohmann::json record);

    // Every readable record of the file, oldest first; torn or foreign lines are skipped.
    static std::vector<nlohmann::json> ReadAll();
    // Only this run's records.
    static std::vector<nlohmann::json> ReadSession();

    static std::filesystem::path path();
    static const std::string& sessionId();

    // Tests: a new session id and sequence, and the path looked up again.
    static void ResetForTests();
};

}  // namespace engine::sdk
