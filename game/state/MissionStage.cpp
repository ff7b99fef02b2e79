/*
 * Keeps the mission stage in the preference store as a plain int and works out which stage follows
 * a completed one. Moving on takes two steps by the caller: NextAfter only computes the next
 * stage, and Write stores it. A stored number is turned into a stage without a range check, so
 * both switches have a fallback for values outside the chain.
 */
#include "game/state/MissionStage.h"

#include "engine/prefs/Prefs.h"

namespace game {

namespace {
constexpr const char* kStageKey = "Mission";
constexpr const char* kLevelKey = "Level";
}  // namespace

std::string StageName(MissionStage s) {
    switch (s) {
        case MissionStage::SecurityCheck:
            return "security check";
        case MissionStage::Boarding:
            return "boarding";
        case MissionStage::CabinService:
            return "cabin service";
        case MissionStage::AngryPassenger:
            return "angry passenger";
        case MissionStage::Turbulence:
            return "turbulence";
        case MissionStage::LostLuggage:
            return "lost luggage";
    }
    // Reached for a number outside the chain: a stored 7 gives "stage 7".
    return "stage " + std::to_string(StageNumber(s));
}

MissionStage SavedStage::Read(MissionStage whenAbsent) {
    return StageFromNumber(engine::Prefs::GetInt(kStageKey, StageNumber(whenAbsent)));
}

bool SavedStage::Has() {
    return engine::Prefs::HasKey(kStageKey);
}

void SavedStage::Write(MissionStage stage, Flush flush) {
    engine::Prefs::SetInt(kStageKey, StageNumber(stage));
    if (flush == Flush::Save) engine::Prefs::Save();
}

std::optional<MissionStage> SavedStage::NextAfter(MissionStage completed) {
    switch (completed) {
        case MissionStage::SecurityCheck:
            return std::nullopt;
        case MissionStage::Boarding:
            return MissionStage::CabinService;
        case MissionStage::CabinService:
            return MissionStage::AngryPassenger;
        case MissionStage::AngryPassenger:
            return MissionStage::Turbulence;
        case MissionStage::Turbulence:
            return MissionStage::LostLuggage;
        case MissionStage::LostLuggage:
            return MissionStage::Boarding;
    }
    // A stage outside the chain, such as 7, has no successor.
    return std::nullopt;
}

bool SavedStage::BoardingStartedFromTrigger() {
    return engine::Prefs::GetInt(kLevelKey, 0) != 0;
}

void SavedStage::MarkBoardingStartedFromTrigger() {
    // Leaves the write pending; it does not call Prefs::Save itself.
    engine::Prefs::SetInt(kLevelKey, 1);
}

}  // namespace game
