/*
 * Simulates permission requests with a process-wide set of granted names, a request count per name
 * and one configured answer. Request decides a frame later through PlatformSystem, or at once when
 * no runtime is current.
 */
#include "engine/platform/Permissions.h"

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlatformSystem.h"

namespace engine {

namespace {
struct PermState {
    std::set<std::string, std::less<>> granted;
    std::map<std::string, int, std::less<>> requests;
    bool answer = true;
};
PermState& S() {
    static PermState s;
    return s;
}
}  // namespace

bool Permissions::Has(std::string_view name) {
    return S().granted.find(name) != S().granted.end();
}

void Permissions::Request(const std::string& name, std::function<void(bool)> callback) {
    const bool already = Has(name);
    // A permission already held would show no dialog, so it is not counted.
    if (!already) S().requests[name]++;
    auto decide = [name, already, callback = std::move(callback)] {
        // The answer is read when the decision runs, so SetAnswer still affects a waiting request.
        // One that was already granted at the time of asking stays granted, even if revoked in
        // between.
        const bool granted = already || S().answer;
        if (granted) S().granted.insert(name);
        Log::Info("Permission {} {}", name, granted ? "granted" : "denied");
        if (callback) callback(granted);
    };
    if (!Runtime::HasCurrent()) {
        decide();
        return;
    }
    PlatformSystem::Ensure().AfterFrames(1, std::move(decide));
}

int Permissions::requestCount(std::string_view name) {
    auto it = S().requests.find(name);
    return it == S().requests.end() ? 0 : it->second;
}

void Permissions::SetAnswer(bool grant) {
    S().answer = grant;
}
bool Permissions::answer() {
    return S().answer;
}
void Permissions::Grant(const std::string& name) {
    S().granted.insert(name);
}
void Permissions::Revoke(const std::string& name) {
    S().granted.erase(name);
}
void Permissions::Reset() {
    S() = PermState{};
}

}  // namespace engine
