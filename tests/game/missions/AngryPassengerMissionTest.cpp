// The angry passenger mission on a small rig: the countdown text, failing
// once without changing the stage, the delivery order, the trash, the tint.
#include <gtest/gtest.h>

#include "BoardingRig.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/interaction/MissionHooks.h"
#include "game/missions/Mission3DeliveryPoint.h"
#include "game/missions/Mission3Manager.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using game::Mission3DeliveryPoint;
using game::Mission3Manager;
using game::PickableObject;

// Adds the passenger mission to the boarding rig. The pointers refer to objects of the loaded
// scene and Build replaces them, so a pointer a test took before a second Load must not be used
// after it.
class AngryPassengerTest : public testsupport::GameFixture {
protected:
    // The trash test expects the literal text 5/5 in the log, so changing this count means
    // changing that text too.
    static constexpr int kTrash = 5;

    // Saves the stage before the scene is built, so the managers start from it, then steps one
    // frame to run Start. The builder lambda copies the arguments. With outlineSet false the
    // outline field stays empty and the mission has to find the outline itself.
    void Load(int stage, float duration = 180.f, std::string hex = "C56060", bool outlineSet = true) {
        engine::Prefs::SetInt("Mission", stage);
        rt.LoadSceneNow("GameScene", [=, this](engine::Scene&) { Build(duration, hex, outlineSet); });
        Frames(1);
    }
    void Build(float duration, const std::string& hex, bool outlineSet) {
        rig.Build();
        // A test may load twice. The rig empties its own lists in Build, but this list belongs to
        // the fixture and would otherwise keep pointers from the earlier scene.
        trash.clear();
        failedUi = &GameObject::Create("levelFailedUi");
        failedUi->SetActive(false);
        rig.gm->levelFailedUi = failedUi;
        m3 = &GameObject::Create("Mission3Manager").AddComponent<Mission3Manager>();
        m3->angerDuration = duration;
        m3->hexColor = hex;
        passenger = &GameObject::Create("angryPassenger");
        // The outline and the body's renderer share the passenger's root here.
        body = &passenger->AddComponent<engine::SkinnedMeshRenderer>();
        auto& outline = passenger->AddComponent<engine::Outline>();
        m3->angryPassenger = passenger;
        if (outlineSet) m3->angryPassengerOutline = &outline;
        auto& meter = GameObject::Create("angryMeter");
        // Starts hidden, so a visible meter later proves that the mission turned it on.
        meter.SetActive(false);
        m3->angryMeter = &meter;
        m3->angerMeter = &GameObject::Create("angerMeter", &meter.transform()).AddComponent<engine::Image>();
        m3->timerText = &GameObject::Create("timerText", &meter.transform()).AddComponent<engine::Text>();
        m3->missionDrink = &Item("missionDrink");
        m3->missionFood = &Item("missionFood");
        for (int i = 0; i < kTrash; ++i) {
            trash.push_back(&Item("trashObjects" + std::to_string(i)));
            m3->trashObjects.emplace_back(trash.back());
        }
        drinkPoint = &PointOf(Mission3DeliveryPoint::DeliveryType::Drink);
        foodPoint = &PointOf(Mission3DeliveryPoint::DeliveryType::Food);
        // Comes last, when the mission's fields are already filled in.
        rig.flow->Register(*m3);
    }
    static PickableObject& Item(const std::string& name) { return testsupport::BoardingRig::MakeItem(name); }
    Mission3DeliveryPoint& PointOf(Mission3DeliveryPoint::DeliveryType type) {
        auto& p = GameObject::Create("deliveryPoint").AddComponent<Mission3DeliveryPoint>();
        p.deliveryType = type;
        return p;
    }
    // Picks the item up and then calls the trigger handler directly, because the rig's player
    // collider is disabled. A refused pick ends this helper with a test failure, but the calling
    // test goes on.
    void Bring(PickableObject& item, Mission3DeliveryPoint& point) {
        ASSERT_TRUE(rig.hands->TryPick(&item)) << item.name();
        point.OnTriggerEnter(*rig.playerCollider);
    }
    std::string Timer() const { return m3->timerText->text; }

    testsupport::BoardingRig rig;
    Mission3Manager* m3 = nullptr;
    GameObject* passenger = nullptr;
    engine::SkinnedMeshRenderer* body = nullptr;
    GameObject* failedUi = nullptr;
    std::vector<PickableObject*> trash;
    Mission3DeliveryPoint* drinkPoint = nullptr;
    Mission3DeliveryPoint* foodPoint = nullptr;
};

TEST(AngryPassengerFormatTest, CountdownRoundsUpToWholeSeconds) {
    // Part seconds count as a whole one: 179.2 becomes 180 and reads 03:00, 59.01 becomes 60 and
    // reads 01:00, and 0.4 still reads 00:01. Just an exact zero gives 00:00 here.
    const std::pair<float, const char*> cases[] = {{180.f, "03:00"},  {179.2f, "03:00"}, {61.f, "01:01"},
                                                   {59.01f, "01:00"}, {0.4f, "00:01"},   {0.f, "00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(Mission3Manager::FormatTime(seconds), text) << seconds;
}

TEST_F(AngryPassengerTest, AFullMeterFailsOnceAndKeepsTheStage) {
    Load(2);
    EXPECT_TRUE(m3->angryMeter->activeSelf());
    EXPECT_EQ(Timer(), "03:00");
    // Leaves half a second of the 180, which rounds up to 00:01 while the meter is about 0.997
    // full. The tolerance of 0.002 allows roughly a third of a second of frame error.
    RunFor(179.5f);
    EXPECT_EQ(Timer(), "00:01");
    EXPECT_NEAR(m3->angerMeter->fillAmount(), 179.5f / 180.f, 0.002f);
    // Brings the total to 180.5 seconds, just past the limit. An objective of -1 then means that
    // no step is current.
    RunFor(1.f);
    EXPECT_EQ(Timer(), "00:00");
    EXPECT_EQ(m3->CurrentObjective(), -1);
    EXPECT_TRUE(failedUi->activeSelf());
    EXPECT_EQ(logs.Count("MISSION 3 FAILED - PASSENGER BECAME TOO ANGRY."), 1u);
    RunFor(2.f);
    EXPECT_EQ(logs.Count("MISSION 3 FAILED - PASSENGER BECAME TOO ANGRY."), 1u) << "failed once";
    EXPECT_EQ(engine::Prefs::GetInt("Mission"), 2);
    // Nothing can be targeted any more; a delivery after the failure does nothing.
    EXPECT_EQ(game::MissionHookRegistry::Targeting(*m3->missionDrink), game::TargetAnswer::Cleared);
}

TEST_F(AngryPassengerTest, PauseFreezesTheMeterAndAZeroDurationNeverFails) {
    Load(2);
    RunFor(10.f);
    rig.gm->PauseGame();
    // Counts frames instead of game seconds, because game time stands still during the pause. The
    // ten seconds played before it leave 170, which reads 02:50.
    rt.RunFrames(600);
    EXPECT_EQ(Timer(), "02:50");
    rig.gm->ResumeGame();

    // With a duration of zero the meter must stay at 0 instead of dividing by it, and even 300
    // seconds must not end the mission.
    Load(2, 0.f);
    RunFor(300.f);
    EXPECT_EQ(m3->angerMeter->fillAmount(), 0.f);
    EXPECT_EQ(m3->CurrentObjective(), 0);
    EXPECT_FALSE(failedUi->activeSelf());
}

TEST_F(AngryPassengerTest, DrinkThenFoodThenTrashCalmsThePassenger) {
    Load(2);
    // The drink is the current objective, so the food is not yet a valid target.
    EXPECT_EQ(game::MissionHookRegistry::Targeting(*m3->missionFood), game::TargetAnswer::Cleared);
    // The food first: refused before it is even picked.
    EXPECT_FALSE(rig.hands->TryPick(m3->missionFood.get()));
    Bring(*m3->missionDrink, *foodPoint);
    EXPECT_TRUE(rig.hands->isHolding) << "the drink does not go to the food point";
    // The drink is still in the hands after the refusal, so the trigger is called directly; Bring
    // would try to pick it up a second time.
    drinkPoint->OnTriggerEnter(*rig.playerCollider);
    EXPECT_EQ(rig.msgText->text, "DRINK DELIVERED. NOW BRING THEIR FOOD.");
    EXPECT_EQ(m3->missionDrink->transform().parent(), &drinkPoint->transform());
    Bring(*m3->missionFood, *foodPoint);
    EXPECT_EQ(rig.msgText->text, "FOOD DELIVERED. NOW CLEAN UP THE TRASH AROUND THEIR SEAT.");

    // Pick on trash hands it to the mission; nothing is held.
    for (int i = 0; i < kTrash; ++i) {
        // Sets the target by hand in place of aiming, then goes through the same handler as the
        // pick button.
        rig.hands->targetedObject = trash[size_t(i)];
        rig.hands->OnPickButtonPressed();
        EXPECT_FALSE(rig.hands->isHolding);
        EXPECT_FALSE(trash[size_t(i)]->gameObject().activeSelf());
    }
    EXPECT_TRUE(logs.Has("Trash collected: 5/5"));
    EXPECT_EQ(rig.msgText->text, "PASSENGER CALMED DOWN. MISSION COMPLETE.");
    EXPECT_TRUE(logs.Has("MISSION 3 COMPLETE"));
    // Hardly any game time has passed, so this full meter comes from completing the mission and
    // not from the countdown.
    EXPECT_EQ(m3->angerMeter->fillAmount(), 1.f);
    EXPECT_EQ(engine::Prefs::GetInt("Mission"), 3);
    EXPECT_TRUE(rig.levelComplete->activeSelf());
    // Five more seconds would change the whole-second text if the countdown were still running.
    const std::string shown = Timer();
    RunFor(5.f);
    EXPECT_EQ(Timer(), shown) << "the meter stops";
}

TEST_F(AngryPassengerTest, TheTintUsesTheOutlineFoundByTheFallbackAndBadColoursOnlyWarn) {
    Load(2, 180.f, "C56060", /*outlineSet=*/false);
    // The outline field was left empty, so a tinted body shows that the fallback worked. The hex
    // pairs are divided by 255: C5 is 197, giving 0.7725, and 60 is 96, giving 0.3765.
    const glm::vec4 tint = body->sharedMaterials().at(0)->color;
    EXPECT_NEAR(tint.r, 0.7725f, 1e-3f);
    EXPECT_NEAR(tint.g, 0.3765f, 1e-3f);
    EXPECT_NEAR(tint.b, 0.3765f, 1e-3f);

    Load(2, 180.f, "nothex");
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "Invalid HEX color: nothex"));
    EXPECT_EQ(m3->CurrentObjective(), 0) << "the mission still runs";
}

}  // namespace
