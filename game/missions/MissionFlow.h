#pragma once
// MissionFlow: the one owner of mission flow in the gameplay scene. The
// level builder registers each mission manager (a MissionUnit) with it; at
// scene start it runs each unit's set-up in registration order (the
// gameplay manager first: its set-up is the scene's shared one); it begins
// a mission during the scene; it hears completion and failure, writes the
// next stage and shows the level-complete or level-failed panel, once.
// Failing never changes the stage, so a retry replays the mission.
//
// Missions call it through the static helpers, which do the stage work even
// in a scene without a flow (small test scenes).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneInstance.h"
#include "game/missions/MissionUnit.h"

namespace game {

class MissionFlow : public engine::Behaviour {
public:
    static inline engine::SceneInstance<MissionFlow> instance;

    // The registration line of a mission: `flow.Register(manager);`.
    template <typename T>
    void Register(T& manager) {
        RegisterUnit(manager, manager);
    }

    void Awake() override;
    void Start() override;

    // The first registered unit whose stage is saved, or none.
    MissionUnit* ActiveMission() const;
    bool failed() const { return failed_; }
    bool completed() const { return completed_; }

    // Writes the stage (and saves it), then begins the units of that stage.
    static void Begin(MissionStage stage);
    // A mission finished: the next stage is written (pending until the next
    // save) and the level-complete panel opens. Ignored after a failure.
    static void Completed(MissionUnit& unit);
    // A mission failed: the level-failed panel opens, once; the stage stays.
    static void Failed(MissionUnit& unit);
    // Reloads the gameplay scene at the saved stage (retry, restart, next).
    static void Reload();

private:
    void RegisterUnit(engine::Behaviour& owner, MissionUnit& unit);

    struct Entry {
        engine::Ref<engine::Behaviour> owner;
        MissionUnit* unit = nullptr;
    };
    std::vector<Entry> units_;
    bool failed_ = false;
    bool completed_ = false;
};

}  // namespace game
