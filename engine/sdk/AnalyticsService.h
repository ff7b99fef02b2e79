#pragma once
// AnalyticsService: a local simulation of the analytics, crash-report and
// push-messaging service the game talks to (the remote-configuration half is
// RemoteConfigService). It offers the calls the game makes and nothing more:
// the dependency check, consent, crash-report collection, the default app,
// named events with parameters, the messaging token and message events.
//
// What it "sends" is written to AnalyticsEventLog, so a developer can read
// what the game reported. Results arrive on the main thread, never inside
// the call that asked. Controls (settings, `--sdk KEY=VALUE`, scenario `sdk`):
//   sdk.firebase.dependencies  available | missing | updating | disabled | other | throw
//   sdk.firebase.initDelay     seconds of real time the check takes (default 0.1)
//   sdk.firebase.logError      true: logging an event throws (a broken back end)
//   sdk.firebase.token         the messaging token handed over after start-up
//   sdk.firebase.message       a JSON {"title","body","data":{..}} delivered as a push message
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Event.h"

namespace engine::sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

enum class ConsentType { AdUserData, AnalyticsStorage, AdPersonalization, AdStorage };
enum class ConsentStatus { Granted, Denied };

// How an asynchronous call ended, the way the service's tasks report it.
struct TaskResult {
    bool canceled = false;
    bool faulted = false;
    std::string error;  // the fault's message
    bool completed() const { return !canceled && !faulted; }
};

struct EventParameter {
    std::string name;
    std::variant<std::string, double, std::int64_t> value;
};

struct RemoteMessage {
    bool hasNotification = false;
    std::string title;
    std::string body;
    std::vector<std::pair<std::string, std::string>> data;
};

class AnalyticsService {
public:
    // After the initDelay: done(result, status). With "throw" the task faults.
    static void CheckAndFixDependenciesAsync(std::function<void(const TaskResult&, DependencyStatus)> done);
    static void SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent);
    static void SetCrashlyticsCollectionEnabled(bool enabled);
    // The default app; only usable after an "available" check. False otherwise.
    static bool DefaultInstance();
    static bool ready();

    // Sends one event. Throws std::runtime_error when the app is not ready or
    // the back end is told to fail. A name the service refuses (empty, over
    // 40 characters, not letters, digits and "_" starting with a letter) is
    // recorded as rejected and not sent, as the real service drops it.
    static void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters = {});
    static bool ValidEventName(const std::string& name);

    // Push messaging. The token arrives one frame after the app is ready.
    static Event<const std::string&>& TokenReceived();
    static Event<const RemoteMessage&>& MessageReceived();
    // A push message arriving (the simulation's sender); raised on the next frame.
    static void DeliverMessage(RemoteMessage message);

    static void ResetForTests();
};

// The engine's own analytics back end: one custom event with a map of parameters.
class EngineAnalytics {
public:
    static void CustomEvent(const std::string& name, const std::vector<EventParameter>& parameters);
};

}  // namespace engine::sdk
