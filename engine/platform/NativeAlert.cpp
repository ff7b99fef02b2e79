/*
 * Keeps open alerts in one process-wide queue: Show appends, Pending looks at the front, and
 * Dismiss removes an alert by id before running its completion. Auto-dismiss goes through the same
 * Dismiss a frame later, and needs a current runtime when the alert is shown.
 */
#include "engine/platform/NativeAlert.h"

#include <deque>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlatformSystem.h"

namespace engine {

namespace {
struct Open {
    AlertInfo info;
    std::function<void()> onDone;
    std::optional<Ref<Object>> owner;
};
struct AlertState {
    std::deque<Open> open;
    int nextId = 1;
    int shown = 0;
    bool autoDismiss = false;
};
AlertState& S() {
    static AlertState s;
    return s;
}
}  // namespace

int NativeAlert::Show(const std::string& title, const std::string& message, const std::string& button,
                      std::function<void()> onDone, std::optional<Ref<Object>> owner) {
    const int id = S().nextId++;
    S().open.push_back({{id, title, message, button}, std::move(onDone), std::move(owner)});
    S().shown++;
    Log::Info("Alert shown: \"{}\" - \"{}\" [{}]", title, message, button);
    if (S().autoDismiss && Runtime::HasCurrent())
        PlatformSystem::Ensure().AfterFrames(1, [id] { Dismiss(id); });
    return id;
}

const AlertInfo* NativeAlert::Pending() {
    // The pointer leads into the queue and must not be used after that alert is dismissed or the
    // queue is cleared.
    return S().open.empty() ? nullptr : &S().open.front().info;
}
int NativeAlert::pendingCount() {
    return int(S().open.size());
}

bool NativeAlert::DismissPending() {
    if (S().open.empty()) return false;
    return Dismiss(S().open.front().info.id);
}

bool NativeAlert::Dismiss(int id) {
    auto& open = S().open;
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->info.id != id) continue;
        // Taken out first: the completion may well show the next alert.
        Open done = std::move(*it);
        open.erase(it);
        // No owner given and an owner that has died are different cases: only the second skips the
        // completion, and the alert still counts as dismissed.
        const bool ownerGone = done.owner && !*done.owner;
        if (done.onDone && !ownerGone) done.onDone();
        return true;
    }
    return false;
}

// nextId keeps counting, so a delayed auto-dismiss of a forgotten alert cannot close a newer one.
void NativeAlert::Clear() {
    S().open.clear();
    S().shown = 0;
}

void NativeAlert::SetAutoDismiss(bool on) {
    S().autoDismiss = on;
}
bool NativeAlert::autoDismiss() {
    return S().autoDismiss;
}
int NativeAlert::shownCount() {
    return S().shown;
}

}  // namespace engine
