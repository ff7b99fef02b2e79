#pragma once
// The saved mission stage: which mission of the chain the gameplay scene
// runs. The only code that reads or writes "Mission" and "Level".
//
// The chain: security check -> boarding -> cabin service -> angry passenger
// -> turbulence -> lost luggage -> boarding again. The security check saves
// nothing when it completes; the boarding start trigger writes Boarding.
//
// A read names what an absent key means. The callers do not agree (a fresh
// game is "before boarding" for some, "boarding" for others), so each passes
// a named constant that says which it means.
#include <optional>
#include <string>

namespace game {

enum class MissionStage : int {
    SecurityCheck = -1,
    Boarding = 0,
    CabinService = 1,
    AngryPassenger = 2,
    Turbulence = 3,
    LostLuggage = 4,
};

constexpr int StageNumber(MissionStage s) {
    return int(s);
}
// Any saved number, also one outside the chain (it then matches no mission).
constexpr MissionStage StageFromNumber(int n) {
    return MissionStage(n);
}
std::string StageName(MissionStage s);

class SavedStage {
public:
    SavedStage() = delete;

    // The stage in the store; `whenAbsent` on a fresh game.
    static MissionStage Read(MissionStage whenAbsent);
    static bool Has();
    // Writes the stage; the store keeps it pending unless `save`.
    enum class Flush { Pending, Save };
    static void Write(MissionStage stage, Flush flush);

    // The stage a completed mission leads to; none for the security check,
    // which hands over to the boarding trigger instead.
    static std::optional<MissionStage> NextAfter(MissionStage completed);

    // "Level": set once boarding has been started from its trigger.
    static bool BoardingStartedFromTrigger();
    static void MarkBoardingStartedFromTrigger();
};

}  // namespace game
