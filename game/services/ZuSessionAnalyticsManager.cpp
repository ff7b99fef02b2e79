/*
 * Follows play time with one coroutine that wakes once per second of unscaled time and looks the
 * second up in a table of milestones. For a milestone that is switched on, it sends the analytics
 * event, stores the minute count and then runs that milestone's callbacks. The callback lists are
 * immutable snapshots behind an atomic pointer, so other threads can subscribe while the routine
 * is invoking them.
 */
#include "game/services/ZuSessionAnalyticsManager.h"

#include <algorithm>

#include "game/services/ZuAnalysisManager.h"

namespace game {

// Static, so subscriptions outlive any one manager. Other files' static initializers should not
// subscribe, because these lists may not be constructed yet.
MilestoneNotification ZuSessionAnalyticsManager::on1minuteMethod, ZuSessionAnalyticsManager::on2minuteMethod,
    ZuSessionAnalyticsManager::on3minuteMethod, ZuSessionAnalyticsManager::on4minuteMethod,
    ZuSessionAnalyticsManager::on5minuteMethod, ZuSessionAnalyticsManager::on10minuteMethod,
    ZuSessionAnalyticsManager::on15minuteMethod, ZuSessionAnalyticsManager::on20minuteMethod,
    ZuSessionAnalyticsManager::on25minuteMethod, ZuSessionAnalyticsManager::on30minuteMethod,
    ZuSessionAnalyticsManager::on35minuteMethod, ZuSessionAnalyticsManager::on40minuteMethod,
    ZuSessionAnalyticsManager::on45minuteMethod, ZuSessionAnalyticsManager::on50minuteMethod;

// The names are indexed by the enum's value, so both lists must keep the same order:
// Session_10_Minutes is value 5 and picks the sixth name. There is no range check.
const char* SessionThresholdName(SessionThreshold t) {
    static const char* names[] = {"Session_1_Minutes",  "Session_2_Minutes",  "Session_3_Minutes",
                                  "Session_4_Minutes",  "Session_5_Minutes",  "Session_10_Minutes",
                                  "Session_15_Minutes", "Session_20_Minutes", "Session_25_Minutes",
                                  "Session_30_Minutes", "Session_35_Minutes", "Session_40_Minutes",
                                  "Session_45_Minutes", "Session_50_Minutes"};
    return names[int(t)];
}

// Copies the current list, appends and tries to swap it in. If another thread got there first, the
// exchange reloads old and the copy is rebuilt, so no subscription is lost. That is why fn is
// copied and not moved: a retry needs it again.
MilestoneNotification::Id MilestoneNotification::Add(Callback fn) {
    const Id id = next_++;
    auto old = list_.load();
    std::shared_ptr<const List> next;
    do {
        auto copy = std::make_shared<List>(*old);
        copy->emplace_back(id, fn);
        next = std::move(copy);
    } while (!list_.compare_exchange_weak(old, next));
    return id;
}

// An unknown id leaves the entries as they were. Ids come from one counter shared by all lists, so
// an id from another list matches nothing here.
void MilestoneNotification::Remove(Id id) {
    auto old = list_.load();
    std::shared_ptr<const List> next;
    do {
        auto copy = std::make_shared<List>(*old);
        std::erase_if(*copy, [id](const auto& e) { return e.first == id; });
        next = std::move(copy);
    } while (!list_.compare_exchange_weak(old, next));
}

void MilestoneNotification::Invoke() const {
    // Works on a snapshot, so callbacks may add or remove entries meanwhile. Such changes count
    // from the next Invoke, and a callback just removed may still run once.
    const auto list = list_.load();
    for (auto& [id, fn] : *list)
        if (fn) fn();
}

bool MilestoneNotification::empty() const {
    return list_.load()->empty();
}

void MilestoneNotification::Clear() {
    list_.store(std::make_shared<const List>());
}

void ZuSessionAnalyticsManager::Awake() {
    Instance = this;
}

void ZuSessionAnalyticsManager::Start() {
    StartRoutine(MilestoneRoutine());
}

engine::Routine ZuSessionAnalyticsManager::MilestoneRoutine() {
    struct Mark {
        int second;
        int minutes;
        SessionThreshold threshold;
        bool ZuSessionAnalyticsManager::*on;
        MilestoneNotification* notify;
    };
    using Z = ZuSessionAnalyticsManager;
    using S = SessionThreshold;
    static const Mark marks[] = {
        {60, 1, S::Session_1_Minutes, &Z::for1minutes, &on1minuteMethod},
        {120, 2, S::Session_2_Minutes, &Z::for2minutes, &on2minuteMethod},
        {180, 3, S::Session_3_Minutes, &Z::for3minutes, &on3minuteMethod},
        {240, 4, S::Session_4_Minutes, &Z::for4minutes, &on4minuteMethod},
        {300, 5, S::Session_5_Minutes, &Z::for5minutes, &on5minuteMethod},
        {600, 10, S::Session_10_Minutes, &Z::for10minutes, &on10minuteMethod},
        {900, 15, S::Session_15_Minutes, &Z::for15inutes, &on15minuteMethod},
        {1200, 20, S::Session_20_Minutes, &Z::for20inutes, &on20minuteMethod},
        {1500, 25, S::Session_25_Minutes, &Z::for25inutes, &on25minuteMethod},
        {1800, 30, S::Session_30_Minutes, &Z::for30inutes, &on30minuteMethod},
        {2100, 35, S::Session_35_Minutes, &Z::for35inutes, &on35minuteMethod},
        {2400, 40, S::Session_40_Minutes, &Z::for40inutes, &on40minuteMethod},
        {2700, 45, S::Session_45_Minutes, &Z::for45inutes, &on45minuteMethod},
        {3000, 50, S::Session_50_Minutes, &Z::for50inutes, &on50minuteMethod},
    };
    // Each check is timed from the start, so an hour of one-second waits
    // does not drift by a frame per wait.
    const double start = engine::Runtime::Current().clock.unscaledTime;
    double due = 0.5;
    // A named awaiter: g++ 12 destroys a temporary one with captures twice.
    const engine::Until reached{[start, &due] { return engine::Runtime::Current().clock.unscaledTime + 1e-6 >= start + due; }};
    co_await reached;
    currentMinutes = 0;
    // Without a manager at this point the routine ends for good, and no callbacks run either.
    if (!ZuAnalysisManager::instance()) co_return;
    for (int counter = 0; counter <= 3000; ++counter) {
        // Counter 60 is checked 61.5 seconds after the start. After a long frame the counter still
        // advances one by one, so no mark is skipped.
        due = 0.5 + counter + 1;
        co_await reached;
        const Mark* m = std::find_if(std::begin(marks), std::end(marks),
                                     [counter](const Mark& k) { return k.second == counter; });
        // A milestone that is switched off is skipped entirely, callbacks and currentMinutes
        // included. The flag is read at this moment, so it can be changed until then.
        if (m == std::end(marks) || !(this->*(m->on))) continue;
        // Looked up again because the manager may have gone since the first check. Callbacks run
        // even when no event can be sent.
        if (auto analytics = ZuAnalysisManager::Instance; analytics && analytics->sendAnalytics)
            analytics->CustomEvent(SessionThresholdName(m->threshold));
        // Set before the callbacks so that they read the new minute count.
        currentMinutes = m->minutes;
        m->notify->Invoke();
    }
}

}  // namespace game
