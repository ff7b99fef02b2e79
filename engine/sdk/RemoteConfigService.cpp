/*
 * Serves configuration values in two steps. FetchAsync waits on a timer, applies throttling and
 * the simulated outcome, and on success stores the server's values as the fetched set;
 * ActivateAsync later moves that set into the active one, which is all that AllValues and GetValue
 * read. Both steps share a single static State, log a record to AnalyticsEventLog and then call
 * the caller's completion. A fetch alone therefore never changes the values being read.
 */
#include "engine/sdk/RemoteConfigService.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <fstream>
#include <map>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/prefs/DataDir.h"
#include "engine/sdk/AnalyticsEventLog.h"

namespace engine::sdk {
namespace {

using Values = std::map<std::string, std::string>;

struct State {
    ConfigInfo info;
    // Optional rather than an empty map, because a server with no values is still something to
    // activate.
    std::optional<Values> fetched;  // fetched and not yet activated
    Values active;
    std::deque<double> answered;  // real-time stamps of fetches the server answered
    // Wall-clock time, unlike the answered stamps, which come from the runtime clock. The default
    // is the epoch, meaning not throttled.
    std::chrono::system_clock::time_point throttledUntil{};
};

State& S() {
    static State s;
    return s;
}

double Now() {
    return Runtime::HasCurrent() ? Runtime::Current().clock.unscaledTime : 0.0;
}

void Record(const std::string& kind, nlohmann::json fields) {
    fields["service"] = "remote_config";
    fields["kind"] = kind;
    AnalyticsEventLog::Append(std::move(fields));
}

// Strings are taken as they are, since dump would add quotes; other values become JSON text, so
// true gives "true" and 5 gives "5".
std::string Text(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// The server's values, or the reason they cannot be served.
std::optional<Values> ServerValues(std::string* why) {
    Values out;
    // The settings form the base layer and the file is laid over it key by key. Nulls are skipped
    // in both, so a null in the file leaves the settings value in place.
    if (auto local = Settings::GetJson("remoteConfig"); local && local->is_object())
        for (auto& [k, v] : local->items())
            if (!v.is_null()) out[k] = Text(v);
    std::filesystem::path file = Settings::GetString("sdk.firebase.remoteConfigFile");
    const bool named = !file.empty();
    if (!named) file = DataDir::Resolve() / "remote_config.json";
    std::error_code ec;
    // Only the default file may be absent; a file named in the settings must be readable or the
    // fetch fails.
    if (!named && !std::filesystem::exists(file, ec)) return out;
    std::ifstream in(file);
    if (!in) {
        *why = fmt::format("Remote config file '{}' cannot be read", file.string());
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Exceptions are turned off, so bad JSON comes back as a discarded value and is caught by the
    // next check.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        *why = fmt::format("Remote config file '{}' is not a JSON object", file.string());
        return std::nullopt;
    }
    for (auto& [k, v] : j.items())
        if (!v.is_null()) out[k] = Text(v);
    return out;
}

}  // namespace

const char* FetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid: return "invalid";
        case FetchFailureReason::Throttled: return "throttled";
        case FetchFailureReason::Error: return "error";
    }
    return "?";
}

std::optional<double> ConfigValue::ParseNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be consumed: "1.5" and "1e3" pass, while "1.5x", " 1", "+1" and the
    // empty text do not. from_chars also accepts "inf" and "nan", which isfinite rejects.
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> ConfigValue::ParseBool(const std::string& text) {
    std::string t = text;
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on") return true;
    // An empty text counts as false, while an unknown word, or one with spaces around it, gives no
    // value.
    if (t.empty() || t == "0" || t == "false" || t == "f" || t == "no" || t == "n" || t == "off") return false;
    return std::nullopt;
}

std::string FormatUtc(std::chrono::system_clock::time_point t) {
    return fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::gmtime(std::chrono::system_clock::to_time_t(t)));
}

// The outcome mode and delay are read at the call; the throttle limits, the file and the settings
// values are read when the timer fires.
void RemoteConfigService::FetchAsync(double cacheExpirationSeconds, std::function<void(const TaskResult&)> done) {
    const std::string mode = Settings::GetString("sdk.firebase.fetch", "success");
    const double delay = std::max(0.f, Settings::GetFloat("sdk.firebase.fetchDelay", 0.3f));
    PlatformSystem::Ensure().AfterUnscaledSeconds(delay, [mode, cacheExpirationSeconds, done = std::move(done)] {
        auto& s = S();
        const auto wall = std::chrono::system_clock::now();
        TaskResult result;
        // Leaves the fetched set and fetchTime alone, so values from an earlier successful fetch
        // can still be activated.
        auto fail = [&](FetchFailureReason reason, std::string error) {
            result.faulted = true;
            result.error = std::move(error);
            s.info.lastFetchStatus = LastFetchStatus::Failure;
            s.info.lastFetchFailureReason = reason;
        };
        // The server's own limit: a budget of answered fetches per hour of real time.
        const double now = Now();
        while (!s.answered.empty() && now - s.answered.front() >= 3600.0) s.answered.pop_front();
        // At least 1, which also guarantees that answered is not empty when its front is read
        // below.
        const int budget = std::max(1, Settings::GetInt("sdk.firebase.fetchesPerHour", 5));

        // The server's own throttle lasts until the oldest answered fetch is an hour old. With
        // five answered and the oldest 600 seconds ago, that is int(3000) + 1 = 3001 seconds; the
        // extra second covers the fraction that int drops.
        if (mode == "throttled")
            s.throttledUntil =
                wall + std::chrono::seconds(std::max(1, Settings::GetInt("sdk.firebase.throttleSeconds", 3600)));
        else if (int(s.answered.size()) >= budget)
            s.throttledUntil = wall + std::chrono::seconds(int(3600.0 - (now - s.answered.front())) + 1);
        // Tested for every mode, so a throttle that has begun outlasts a change of the setting
        // back to "success".
        if (wall < s.throttledUntil) {
            s.info.throttledEndTime = s.throttledUntil;
            fail(FetchFailureReason::Throttled, "Fetch throttled");
        } else if (mode == "cancel") {
            // The status enum has no cancelled value, so Info shows a failure and only the
            // TaskResult tells the two apart.
            result.canceled = true;
            s.info.lastFetchStatus = LastFetchStatus::Failure;
            s.info.lastFetchFailureReason = FetchFailureReason::Error;
        } else if (mode == "error") {
            fail(FetchFailureReason::Error, "Fetch failed: the server could not be reached");
        } else if (mode == "pending") {
            // The completion still runs, with a result neither faulted nor cancelled, so only the
            // status tells this from a success.
            s.info.lastFetchStatus = LastFetchStatus::Pending;
        } else {
            if (mode != "success")
                Log::Warning("sdk.firebase.fetch: '{}' is not one of success, throttled, error, pending, cancel; "
                             "using success",
                             mode);
            std::string why;
            if (auto values = ServerValues(&why)) {
                // Only fetches that deliver values use up the budget; throttled, cancelled and
                // failed ones do not.
                s.answered.push_back(now);
                s.fetched = std::move(*values);
                s.info.lastFetchStatus = LastFetchStatus::Success;
                s.info.fetchTime = wall;
            } else {
                Log::Error(why);
                fail(FetchFailureReason::Error, why);
            }
        }
        // The cache expiration is only recorded. The reason is that of the latest failure and is
        // not reset by a success, so read it together with the status.
        Record("fetch", {{"cacheExpiration", cacheExpirationSeconds},
                         {"canceled", result.canceled},
                         {"faulted", result.faulted},
                         {"status", s.info.lastFetchStatus == LastFetchStatus::Success   ? "success"
                                    : s.info.lastFetchStatus == LastFetchStatus::Pending ? "pending"
                                                                                          : "failure"},
                         {"reason", FetchFailureReasonName(s.info.lastFetchFailureReason)}});
        if (done) done(result);
    });
}

void RemoteConfigService::ActivateAsync(std::function<void(const TaskResult&, bool)> done) {
    const bool fails = Settings::GetString("sdk.firebase.activate", "ok") == "fail";
    PlatformSystem::Ensure().AfterFrames(1, [fails, done = std::move(done)] {
        auto& s = S();
        TaskResult result;
        bool activated = false;
        // A failed activation keeps the fetched set, so a later call can still activate it.
        if (fails) {
            result.faulted = true;
            result.error = "Activation failed: the fetched values could not be stored";
        } else if (s.fetched) {
            // Replaces the active set as a whole: keys missing from the new one disappear.
            s.active = std::move(*s.fetched);
            // Moving out of an optional leaves it engaged, so without the reset the next call
            // would activate a leftover map.
            s.fetched.reset();
            activated = true;
        }
        Record("activate", {{"faulted", result.faulted}, {"activated", activated}, {"values", s.active.size()}});
        if (done) done(result, activated);
    });
}

ConfigInfo RemoteConfigService::Info() {
    return S().info;
}

std::vector<std::pair<std::string, ConfigValue>> RemoteConfigService::AllValues() {
    std::vector<std::pair<std::string, ConfigValue>> out;
    for (auto& [k, v] : S().active) out.emplace_back(k, ConfigValue(v));
    return out;
}

std::optional<ConfigValue> RemoteConfigService::GetValue(const std::string& key) {
    auto& a = S().active;
    auto it = a.find(key);
    // No value means the key is not active; a key with an empty text still returns a ConfigValue.
    if (it == a.end()) return std::nullopt;
    return ConfigValue(it->second);
}

void RemoteConfigService::ResetForTests() {
    // Also clears the throttle and the hourly budget, but does not cancel callbacks already
    // scheduled.
    S() = State{};
}

}  // namespace engine::sdk
