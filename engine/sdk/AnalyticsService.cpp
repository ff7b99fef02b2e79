/*
 * Simulates an analytics and messaging back end whose answers come from settings and whose traffic
 * goes to AnalyticsEventLog. Control runs in a fixed order: CheckAndFixDependenciesAsync marks the
 * service usable, DefaultInstance then makes it ready, and only after that does LogEvent accept
 * events. Tokens and push messages are raised from PlatformSystem callbacks on a later frame,
 * through the events held in the shared State. A change of the message setting takes the same path
 * as a direct DeliverMessage call.
 */
#include "engine/sdk/AnalyticsService.h"

#include <random>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/sdk/AnalyticsEventLog.h"

namespace engine::sdk {
namespace {

struct State {
    bool usable = false;  // the last dependency check said "available"
    bool ready = false;
    bool crashlytics = false;
    Event<const std::string&> token;
    Event<const RemoteMessage&> message;
    Connection settingsWatch;
};

State& S() {
    static State s;
    return s;
}

// Sets the service and kind last, so fields of the same name passed by the caller are overwritten.
void Record(const std::string& kind, nlohmann::json fields = nlohmann::json::object()) {
    fields["service"] = "analytics";
    fields["kind"] = kind;
    AnalyticsEventLog::Append(std::move(fields));
}

// Returns nothing unless the text is a JSON object. Data values that are not strings are kept as
// their JSON text: {"title":"Hi","data":{"n":5}} gives the title "Hi" and the pair n, "5". A
// message with data alone leaves hasNotification false, and a title that is not a string sets the
// flag but leaves the text empty.
std::optional<RemoteMessage> MessageFromJson(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    RemoteMessage m;
    if (j.contains("title") || j.contains("body")) {
        m.hasNotification = true;
        if (j.value("title", nlohmann::json()).is_string()) m.title = j["title"].get<std::string>();
        if (j.value("body", nlohmann::json()).is_string()) m.body = j["body"].get<std::string>();
    }
    if (auto d = j.find("data"); d != j.end() && d->is_object())
        for (auto& [k, v] : d->items()) m.data.emplace_back(k, v.is_string() ? v.get<std::string>() : v.dump());
    return m;
}

// A message set through the controls is delivered like one from the server.
void WatchControls() {
    auto& s = S();
    // Each dependency check comes through here; without this test, a second listener would deliver
    // every message twice.
    if (s.settingsWatch.connected()) return;
    s.settingsWatch = Settings::changed().AddListener([](const std::string& key) {
        if (key != "sdk.firebase.message") return;
        const auto j = Settings::GetJson(key);
        // The setting may hold the object itself or a string containing its JSON; both are reduced
        // to text so that one parser handles them.
        const std::string text = j && j->is_string() ? j->get<std::string>() : (j ? j->dump() : "");
        if (auto m = MessageFromJson(text))
            AnalyticsService::DeliverMessage(std::move(*m));
        else
            Log::Warning("sdk.firebase.message: '{}' is not a JSON object with title, body or data", text);
    });
}

std::string GeneratedToken() {
    std::random_device rd;
    std::string t;
    static const char* digits = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) t += digits[rd() % 16];
    return t;
}

nlohmann::json ParametersJson(const std::vector<EventParameter>& parameters) {
    nlohmann::json out = nlohmann::json::object();
    // The visit keeps each value's own type, so numbers stay numbers in the log. If two parameters
    // share a name, the later one wins.
    for (auto& p : parameters) std::visit([&](const auto& v) { out[p.name] = v; }, p.value);
    return out;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "?";
}

// Settings are read at the time of the call, so changing them during the delay does not alter a
// check already under way. The outcome is passed by value into the delayed callback, which
// outlives this function.
void AnalyticsService::CheckAndFixDependenciesAsync(
    std::function<void(const TaskResult&, DependencyStatus)> done) {
    WatchControls();
    const std::string mode = Settings::GetString("sdk.firebase.dependencies", "available");
    const double delay = Settings::GetFloat("sdk.firebase.initDelay", 0.1f);
    TaskResult result;
    DependencyStatus status = DependencyStatus::Available;
    if (mode == "missing")
        status = DependencyStatus::UnavailableMissing;
    else if (mode == "updating")
        status = DependencyStatus::UnavailableUpdating;
    else if (mode == "disabled")
        status = DependencyStatus::UnavailableDisabled;
    else if (mode == "other")
        status = DependencyStatus::UnavailableOther;
    else if (mode == "throw") {
        // This is the one mode that faults the task itself; the others complete normally and
        // report the problem through the status.
        result.faulted = true;
        result.error = "Dependency check failed: the service could not be reached";
        status = DependencyStatus::UnavailableOther;
    } else if (mode != "available") {
        Log::Warning("sdk.firebase.dependencies: '{}' is not one of available, missing, updating, disabled, "
                     "other, throw; using available",
                     mode);
    }
    PlatformSystem::Ensure().AfterUnscaledSeconds(delay, [result, status, done = std::move(done)] {
        Record("dependencies", {{"status", DependencyStatusName(status)}, {"faulted", result.faulted}});
        // The answer decides whether the default app may be taken.
        S().usable = status == DependencyStatus::Available && !result.faulted;
        // Runs after the usable flag is set, so the callback can call DefaultInstance straight
        // away and get the right answer.
        if (done) done(result, status);
    });
}

void AnalyticsService::SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent) {
    // Indexed by the numeric value of ConsentType, so the order must match the enum's declaration;
    // a new consent type needs its name added at the same position.
    static const char* names[] = {"ad_user_data", "analytics_storage", "ad_personalization", "ad_storage"};
    nlohmann::json c = nlohmann::json::object();
    for (auto& [type, status] : consent)
        c[names[int(type)]] = status == ConsentStatus::Granted ? "granted" : "denied";
    Record("consent", {{"consent", c}});
}

void AnalyticsService::SetCrashlyticsCollectionEnabled(bool enabled) {
    S().crashlytics = enabled;
    Record("crash_reports", {{"enabled", enabled}});
}

// The first successful call does the start-up work, and later ones just return true. A later check
// that fails makes this return false again, but ready() stays true and LogEvent goes on working.
bool AnalyticsService::DefaultInstance() {
    auto& s = S();
    if (!s.usable) return false;
    if (!s.ready) {
        s.ready = true;
        Record("app_ready");
        // The service reports its first session on its own, as the real one does.
        Record("event", {{"name", "session_start"}, {"params", nlohmann::json::object()}});
        // Waiting a frame lets the caller subscribe to TokenReceived after this returns and still
        // get the token. An empty setting means a random one is generated.
        PlatformSystem::Ensure().AfterFrames(1, [] {
            std::string token = Settings::GetString("sdk.firebase.token");
            if (token.empty()) token = GeneratedToken();
            S().token.Invoke(token);
        });
    }
    return true;
}

bool AnalyticsService::ready() {
    return S().ready;
}

// Accepts ASCII only, by explicit ranges, so the locale has no influence. "level_up2" passes,
// while "2nd_level" fails on its first character and "level-up" on the hyphen; 40 characters are
// allowed, 41 are not.
bool AnalyticsService::ValidEventName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

void AnalyticsService::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    // The two throwing checks come before the name check, so with logError on even an invalid name
    // throws and leaves no rejected record.
    if (!S().ready) throw std::runtime_error("The default app has not been created");
    if (Settings::GetBool("sdk.firebase.logError", false))
        throw std::runtime_error("Analytics back end refused the event '" + name + "'");
    if (!ValidEventName(name)) {
        Record("rejected", {{"name", name}, {"reason", "invalid event name"}});
        return;
    }
    Record("event", {{"name", name}, {"params", ParametersJson(parameters)}});
}

Event<const std::string&>& AnalyticsService::TokenReceived() {
    return S().token;
}
Event<const RemoteMessage&>& AnalyticsService::MessageReceived() {
    return S().message;
}

void AnalyticsService::DeliverMessage(RemoteMessage message) {
    // The message is moved into the callback, which owns it until the next frame. The log gets the
    // title and the number of data pairs, not the body or the values.
    PlatformSystem::Ensure().AfterFrames(1, [m = std::move(message)] {
        Record("message", {{"title", m.title}, {"dataCount", m.data.size()}});
        S().message.Invoke(m);
    });
}

// The settings listener stays connected, so message control keeps working after a reset and
// WatchControls does not add another.
void AnalyticsService::ResetForTests() {
    auto& s = S();
    s.usable = false;
    s.ready = false;
    s.crashlytics = false;
    s.token.RemoveAllListeners();
    s.message.RemoveAllListeners();
}

// Goes straight to the log under its own service name, so it needs no ready app and applies no
// name check.
void EngineAnalytics::CustomEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    AnalyticsEventLog::Append({{"service", "engine"},
                               {"kind", "event"},
                               {"name", name},
                               {"params", ParametersJson(parameters)}});
}

}  // namespace engine::sdk
