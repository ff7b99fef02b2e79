#pragma once
// MissionUnit: what a mission manager is to the mission flow. A unit runs at
// one saved stage, is set up or switched off when the gameplay scene starts,
// can be begun during the scene (the boarding trigger, tests), and may add
// rows to the pick/drop hook table (it is a MissionHooks: override the rows
// it has and name its place in the table with HookOrder).
//
// A manager derives from engine::Behaviour and MissionUnit, and the level
// builder registers it with the scene's MissionFlow (one line). It reports
// back through MissionFlow::Completed / Failed; the flow writes the stage
// and opens the panels.
#include <optional>

#include "game/interaction/MissionHooks.h"
#include "game/state/MissionStage.h"

namespace game {

class MissionUnit : public MissionHooks {
public:
    // The stage this mission runs at (its missionNumber).
    virtual MissionStage Stage() const = 0;
    // Its place in the hook table; none: it has no rows.
    virtual std::optional<MissionHookOrder> HookOrder() const { return std::nullopt; }

    // Scene start. The default sets the mission up when its stage is saved
    // and switches its objects off otherwise.
    virtual void OnSceneStart() {
        if (IsMissionActive())
            SetUpMission();
        else
            SwitchOffMission();
    }
    virtual void SetUpMission() {}
    virtual void SwitchOffMission() {}
    // Begun during the scene, after the flow wrote its stage.
    virtual void BeginMission() { SetUpMission(); }

    // The saved stage equals this unit's.
    bool IsMissionActive() const { return SavedStage::Read(StageWhenAbsent()) == Stage(); }
    // Its rows answer while the mission is active.
    bool IsActive() const override { return IsMissionActive(); }

protected:
    // What an absent "Mission" key means to this mission: a fresh game is
    // the security check unless a mission says otherwise.
    virtual MissionStage StageWhenAbsent() const { return MissionStage::SecurityCheck; }

private:
    friend class MissionFlow;
    MissionHookRegistry::Registration rows_;  // removed with the manager
};

}  // namespace game
