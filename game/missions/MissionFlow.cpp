#include "game/missions/MissionFlow.h"

#include <algorithm>

#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/missions/GameplayManager.h"
#include "game/state/AudioManager.h"

namespace game {

namespace {
// Sound effect 2 of the content's list.
constexpr int kFailSound = 2;
}  // namespace

SKYMONKEY_FIELDS(MissionFlow, .Field("failed", [](const MissionFlow& f) {
                                  return f.failed();
                              }).Field("completed", [](const MissionFlow& f) {
                                    return f.completed();
                                }).Field("activeStage", [](const MissionFlow& f) {
    auto* m = f.ActiveMission();
    return m ? StageName(m->Stage()) : std::string("<none>");
}))

namespace {
bool Live(const engine::Ref<engine::Behaviour>& owner) {
    // A duplicate removed in its Awake still answers until the end of the frame.
    return owner && !owner->isPendingDestroy() && !owner->gameObject().isPendingDestroy();
}

void ShowPanel(engine::Ref<engine::GameObject> GameplayManager::*panel) {
    auto& gm = GameplayManager::instance;
    if (gm && (gm.get()->*panel)) (gm.get()->*panel)->SetActive(true);
}
}  // namespace

void MissionFlow::Awake() {
    instance.Claim(*this);
}

void MissionFlow::RegisterUnit(engine::Behaviour& owner, MissionUnit& unit) {
    const bool known =
        std::any_of(units_.begin(), units_.end(), [&](const Entry& e) { return e.unit == &unit; });
    if (known) return;
    units_.push_back({engine::Ref<engine::Behaviour>(&owner), &unit});
    if (auto order = unit.HookOrder()) unit.rows_ = MissionHookRegistry::AddRows(*order, unit);
}

void MissionFlow::Start() {
    if (!instance.Is(*this)) return;
    // One pass in registration order: no unit's set-up depends on which
    // component the engine happens to start first.
    for (auto& e : units_)
        if (Live(e.owner)) e.unit->OnSceneStart();
}

MissionUnit* MissionFlow::ActiveMission() const {
    for (auto& e : units_)
        if (Live(e.owner) && e.unit->IsMissionActive()) return e.unit;
    return nullptr;
}

void MissionFlow::Begin(MissionStage stage) {
    SavedStage::Write(stage, SavedStage::Flush::Save);
    if (!instance) return;
    instance->failed_ = false;
    instance->completed_ = false;
    for (auto& e : instance->units_)
        if (Live(e.owner) && e.unit->Stage() == stage) e.unit->BeginMission();
}

void MissionFlow::Completed(MissionUnit& unit) {
    const auto next = SavedStage::NextAfter(unit.Stage());
    if (!next) return;
    if (instance) {
        if (instance->failed_) {
            engine::Log::Warning("MissionFlow: the {} mission completed after it failed; the stage stays.",
                                 StageName(unit.Stage()));
            return;
        }
        if (instance->completed_) return;
        instance->completed_ = true;
    }
    // No explicit save: the store writes it with the next save or the orderly quit.
    SavedStage::Write(*next, SavedStage::Flush::Pending);
    if (auto& gm = GameplayManager::instance) gm->FillResultText(unit.Stage(), false);
    ShowPanel(&GameplayManager::levelCompleteUi);
}

void MissionFlow::Failed(MissionUnit& unit) {
    if (instance) {
        if (instance->failed_ || instance->completed_) return;
        instance->failed_ = true;
    }
    if (auto& gm = GameplayManager::instance) gm->FillResultText(unit.Stage(), true);
    // A completion already sounds with its last objective; a failure had nothing.
    if (AudioManager::instance) AudioManager::instance->PlaySoundEffect(kFailSound);
    ShowPanel(&GameplayManager::levelFailedUi);
}

void MissionFlow::Reload() {
    engine::Time::SetTimeScale(1.f);
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

}  // namespace game
