#pragma once
// RemoteConfigService: a local simulation of the remote-configuration half of
// the analytics service. The "server" holds the settings object
// "remoteConfig" overlaid by a remote-config file (the setting
// sdk.firebase.remoteConfigFile, `--remote-config FILE`, else
// "remote_config.json" in the data folder when it exists). Values are texts,
// as on the real service; the conversions below are the service's.
//
// Fetch copies the server values into a fetched set; Activate makes them the
// active set that AllValues and GetValue read. Completions run on the main
// thread after the fetch delay, never inside the call. Controls:
//   sdk.firebase.fetch          success | throttled | error | pending | cancel
//   sdk.firebase.fetchDelay     seconds of real time a fetch takes (default 0.3)
//   sdk.firebase.throttleSeconds how long a forced throttle lasts (default 3600)
//   sdk.firebase.fetchesPerHour fetches the server answers per hour before it
//                               throttles on its own (default 5)
//   sdk.firebase.activate       ok | fail
// A remote-config file that cannot be read or is not a JSON object fails the
// fetch with the reason "error" and one error line naming the file.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdk/AnalyticsService.h"

namespace engine::sdk {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
const char* FetchFailureReasonName(FetchFailureReason reason);

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point throttledEndTime{};
    std::chrono::system_clock::time_point fetchTime{};  // of the last successful fetch
};

class ConfigValue {
public:
    explicit ConfigValue(std::string text = {}) : text_(std::move(text)) {}
    const std::string& StringValue() const { return text_; }
    // Empty when the text is not a finite number / not a boolean word.
    std::optional<double> DoubleValue() const { return ParseNumber(text_); }
    std::optional<bool> BooleanValue() const { return ParseBool(text_); }

    // The service's conversions: numbers in plain decimal notation; booleans
    // "1", "true", "t", "yes", "y", "on" and "0", "false", "f", "no", "n",
    // "off", "" in any case.
    static std::optional<double> ParseNumber(const std::string& text);
    static std::optional<bool> ParseBool(const std::string& text);

private:
    std::string text_;
};

class RemoteConfigService {
public:
    // The cache expiration is accepted as the real call takes it; zero means
    // "always ask the server", which is what the game does.
    static void FetchAsync(double cacheExpirationSeconds, std::function<void(const TaskResult&)> done);
    // done(result, activated): activated is false when nothing new was fetched.
    static void ActivateAsync(std::function<void(const TaskResult&, bool activated)> done);
    static ConfigInfo Info();
    // The active values, ordered by key.
    static std::vector<std::pair<std::string, ConfigValue>> AllValues();
    static std::optional<ConfigValue> GetValue(const std::string& key);

    static void ResetForTests();
};

// "yyyy-MM-dd HH:mm:ss" in UTC, for log lines about service times.
std::string FormatUtc(std::chrono::system_clock::time_point t);

}  // namespace engine::sdk
