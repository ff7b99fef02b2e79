// The mission flow: set-up in registration order, beginning a mission,
// completion and failure with their panels, and the stage chain.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/MissionFlow.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using game::MissionFlow;
using game::MissionStage;
using game::SavedStage;

// A mission that records what the flow asks of it.
struct FakeMission : engine::Behaviour, game::MissionUnit {
    MissionStage stage = MissionStage::CabinService;
    // Each fake shares the fixture's journal, so the order of entries across missions is kept. The
    // hooks dereference this pointer unchecked, so Mission() has to set it before the flow calls
    // any of them.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    MissionStage Stage() const override { return stage; }
    void SetUpMission() override { journal->push_back(label + " set up"); }
    void SwitchOffMission() override { journal->push_back(label + " off"); }
    void BeginMission() override { journal->push_back(label + " begun"); }
};

// Builds a scene with one flow, one manager and two fake missions. Tests then drive the static
// MissionFlow calls and read the outcome from three places: the journal, the "Mission" preference
// and the two panels.
class MissionFlowTest : public testsupport::GameFixture {
protected:
    void Load(std::optional<int> stage) {
        // The stage goes into the preferences before the scene loads, because set-up picks the
        // mission from the saved value. An empty optional leaves the key untouched, so it does not
        // erase a stage that an earlier Load wrote.
        if (stage) engine::Prefs::SetInt("Mission", *stage);
        rt.LoadSceneNow("GameScene", [this](engine::Scene&) {
            // Created in the opposite order to their registration.
            angry = &Mission("Angry", MissionStage::AngryPassenger);
            cabin = &Mission("Cabin", MissionStage::CabinService);
            gm = &GameObject::Create("GameplayManager").AddComponent<game::GameplayManager>();
            complete = &GameObject::Create("levelCompleteUi");
            failed = &GameObject::Create("levelFailedUi");
            // Both panels start hidden, so a later activeSelf() of true can only come from the
            // flow's reaction to a completion or failure.
            complete->SetActive(false);
            failed->SetActive(false);
            gm->levelCompleteUi = complete;
            gm->levelFailedUi = failed;
            auto& flow = GameObject::Create("MissionFlow").AddComponent<MissionFlow>();
            // Registration runs cabin then angry, while creation ran angry then cabin. A journal
            // that starts with the cabin entry therefore shows that Register decides the order.
            flow.Register(*gm);
            flow.Register(*cabin);
            flow.Register(*angry);
        });
        Frames(1);
    }
    FakeMission& Mission(const std::string& label, MissionStage stage) {
        auto& m = GameObject::Create(label).AddComponent<FakeMission>();
        m.label = label;
        m.stage = stage;
        m.journal = &journal;
        return m;
    }
    // The fallback -99 is no stage used here, so a missing key cannot pass for a saved stage.
    int Stage() { return engine::Prefs::GetInt("Mission", -99); }

    // Load does not empty the journal. A test that loads twice, or that cares only about later
    // calls, has to clear it itself.
    std::vector<std::string> journal;
    game::GameplayManager* gm = nullptr;
    FakeMission* cabin = nullptr;
    FakeMission* angry = nullptr;
    GameObject* complete = nullptr;
    GameObject* failed = nullptr;
};

TEST_F(MissionFlowTest, SceneStartSetsUpTheSavedStageInRegistrationOrder) {
    Load(2);
    // Stage 2 is the angry passenger mission, so the cabin mission gets SwitchOffMission and the
    // angry one SetUpMission. Neither is begun by loading alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"Cabin off", "Angry set up"}));
    EXPECT_EQ(MissionFlow::instance->ActiveMission(), angry);
}

TEST_F(MissionFlowTest, CompletionWritesTheNextStageOnceAndFailureNeverChangesIt) {
    Load(1);
    MissionFlow::Completed(*cabin);
    EXPECT_EQ(Stage(), 2);
    EXPECT_TRUE(complete->activeSelf());
    EXPECT_TRUE(engine::Prefs::HasPendingChanges()) << "written, not flushed";
    // Failing the mission that has just completed checks that the first outcome stands: the
    // failure panel must stay hidden.
    MissionFlow::Failed(*cabin);
    EXPECT_FALSE(failed->activeSelf()) << "a completed mission does not fail afterwards";

    // A new scene is needed here because the first one already holds a completed mission, which
    // would refuse the failure.
    Load(2);
    MissionFlow::Failed(*angry);
    MissionFlow::Failed(*angry);
    EXPECT_TRUE(failed->activeSelf());
    EXPECT_EQ(Stage(), 2);
    // An accepted completion would move the stage on to Turbulence, as the chain test below shows.
    // Reading 2 afterwards means the earlier failure blocked the write as well as the panel.
    MissionFlow::Completed(*angry);
    EXPECT_EQ(Stage(), 2) << "a completion after the failure leaves the stage";
    EXPECT_FALSE(complete->activeSelf());
    EXPECT_TRUE(
        logs.Has(engine::LogLevel::Warning,
                 "MissionFlow: the angry passenger mission completed after it failed; the stage stays."));
}

TEST_F(MissionFlowTest, BeginSavesTheStageAndBeginsOnlyThatMission) {
    Load(std::nullopt);
    // Loading has already journalled set-up and switch-off entries; without this they would stand
    // in front of "Angry begun" and break the exact comparison.
    journal.clear();
    MissionFlow::Begin(MissionStage::AngryPassenger);
    EXPECT_EQ(journal, (std::vector<std::string>{"Angry begun"}));
    EXPECT_EQ(Stage(), 2);
    EXPECT_FALSE(engine::Prefs::HasPendingChanges()) << "Begin saves";
}

TEST(SavedStageTest, TheChainRunsThroughEveryMissionAndBackToBoarding) {
    struct Case {
        MissionStage done;
        std::optional<MissionStage> next;
    };
    // Two cases have no successor: the security check, and a stage made from the number 9. The
    // last mission wraps round, LostLuggage to Boarding, so from Boarding onwards the chain is a
    // loop.
    for (const Case& c : {Case{MissionStage::SecurityCheck, std::nullopt},
                          Case{MissionStage::Boarding, MissionStage::CabinService},
                          Case{MissionStage::CabinService, MissionStage::AngryPassenger},
                          Case{MissionStage::AngryPassenger, MissionStage::Turbulence},
                          Case{MissionStage::Turbulence, MissionStage::LostLuggage},
                          Case{MissionStage::LostLuggage, MissionStage::Boarding},
                          Case{game::StageFromNumber(9), std::nullopt}}) {
        SCOPED_TRACE(game::StageName(c.done));
        EXPECT_EQ(SavedStage::NextAfter(c.done), c.next);
    }
}

}  // namespace
