#pragma once
// ZuSessionAnalyticsManager: reports play-time milestones (1, 2, 3, 4, 5, 10,
// 15, ... 50 minutes of this run, in real time, so pauses and a time scale of
// 0 do not hold them back) as analytics events, each only when the scene
// switched it on. Every milestone also has a static notification list that
// any thread may subscribe to; lists are swapped whole, never edited in place.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace game {

enum class SessionThreshold {
    Session_1_Minutes,
    Session_2_Minutes,
    Session_3_Minutes,
    Session_4_Minutes,
    Session_5_Minutes,
    Session_10_Minutes,
    Session_15_Minutes,
    Session_20_Minutes,
    Session_25_Minutes,
    Session_30_Minutes,
    Session_35_Minutes,
    Session_40_Minutes,
    Session_45_Minutes,
    Session_50_Minutes,
};
const char* SessionThresholdName(SessionThreshold t);

// A notification list whose add and remove are one compare-and-swap of the whole list.
class MilestoneNotification {
public:
    using Callback = std::function<void()>;
    using Id = std::uint64_t;
    Id Add(Callback fn);
    void Remove(Id id);
    void Invoke() const;
    bool empty() const;
    void Clear();

private:
    using List = std::vector<std::pair<Id, Callback>>;
    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
    inline static std::atomic<Id> next_{1};
};

class ZuSessionAnalyticsManager : public engine::Behaviour {
public:
    inline static engine::Ref<ZuSessionAnalyticsManager> Instance;

    // Which milestones are reported; false unless the scene sets them.
    bool for1minutes = false, for2minutes = false, for3minutes = false, for4minutes = false,
         for5minutes = false, for10minutes = false, for15inutes = false, for20inutes = false,
         for25inutes = false, for30inutes = false, for35inutes = false, for40inutes = false,
         for45inutes = false, for50inutes = false;

    static MilestoneNotification on1minuteMethod, on2minuteMethod, on3minuteMethod, on4minuteMethod,
        on5minuteMethod, on10minuteMethod, on15minuteMethod, on20minuteMethod, on25minuteMethod,
        on30minuteMethod, on35minuteMethod, on40minuteMethod, on45minuteMethod, on50minuteMethod;

    // Minutes of the last milestone reported; 0 until the first.
    std::int32_t currentMinutes = 0;

    void Awake() override;
    void Start() override;

private:
    engine::Routine MilestoneRoutine();
};

}  // namespace game
