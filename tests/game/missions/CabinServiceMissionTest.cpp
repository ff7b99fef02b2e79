// The cabin service mission on a small rig: trays to the food passengers,
// drinks to the drink passengers, the empty trays back to the cart.
#include <gtest/gtest.h>

#include "BoardingRig.h"
#include "game/interaction/MissionHooks.h"
#include "game/missions/Mission2CartReturnPoint.h"
#include "game/missions/Mission2DeliveryPoint.h"
#include "game/missions/Mission2Manager.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using game::Mission2DeliveryPoint;
using game::PickableObject;

// Every Load builds a new scene, so the pointers kept here are good only until the next one. The
// tests move no bodies: they pick an item through the rig's hands and then call a volume's
// OnTriggerStay with the player's collider, which makes each step happen at a known moment.
class CabinServiceTest : public testsupport::GameFixture {
protected:
    static constexpr int kItems = 3;

    // The stage is written before the scene is loaded, so whatever reads it at scene start sees
    // the wanted value. An absent key is a case of its own, not the same as a stored 0, hence the
    // optional.
    void Load(std::optional<int> stage) {
        if (stage)
            engine::Prefs::SetInt("Mission", *stage);
        else
            engine::Prefs::DeleteKey("Mission");
        rt.LoadSceneNow("GameScene", [this](engine::Scene&) { Build(); });
        Frames(1);
    }
    // rig.Build comes first because the hands, the message text and the flow used later belong to
    // it. Register comes last, when the manager has all its lists and the cart.
    void Build() {
        rig.Build();
        // One test loads seven scenes with the same fixture. Without the clearing, trays[0] would
        // still point into the first scene and the lists would grow to 21 entries.
        trays.clear();
        drinks.clear();
        foodPoints.clear();
        drinkPoints.clear();
        m2 = &GameObject::Create("Mission2Manager").AddComponent<game::Mission2Manager>();
        auto& cart = GameObject::Create("otherFoodCart");
        cart.AddComponent<engine::Outline>();
        m2->foodCart = cart.GetComponent<engine::Outline>();
        for (int i = 0; i < kItems; ++i) {
            trays.push_back(&Item("foodTrays" + std::to_string(i)));
            drinks.push_back(&Item("drinks" + std::to_string(i)));
            m2->foodTrays.emplace_back(trays.back());
            m2->drinks.emplace_back(drinks.back());
            // The food is a child of its tray, so it travels along and can still be hidden alone:
            // later stages show the tray active with the food on it inactive.
            auto& food =
                GameObject::Create("traysFoodInside" + std::to_string(i), &trays.back()->transform());
            m2->traysFoodInside.emplace_back(&food);
            // Tray i is the required object of food point i, and drink i that of drink point i.
            // The tests rely on this pairing by index.
            foodPoints.push_back(&Point("foodPassengers" + std::to_string(i),
                                        Mission2DeliveryPoint::DeliveryType::Food, *trays.back()));
            drinkPoints.push_back(&Point("drinkPassengers" + std::to_string(i),
                                         Mission2DeliveryPoint::DeliveryType::Drink, *drinks.back()));
            m2->foodPassengers.emplace_back(foodPoints.back());
            m2->drinkPassengers.emplace_back(drinkPoints.back());
        }
        auto& back = GameObject::Create("Mission2CartReturnPoint", &cart.transform());
        back.AddComponent<engine::BoxCollider>().isTrigger = true;
        returnPoint = &back.AddComponent<game::Mission2CartReturnPoint>();
        // A returned tray is expected to become a child of this point, which itself hangs on the
        // cart.
        returnPoint->trayPoint = &GameObject::Create("trayPoint", &cart.transform()).transform();
        rig.flow->Register(*m2);
    }
    static PickableObject& Item(const std::string& name) { return testsupport::BoardingRig::MakeItem(name); }
    // The outline and the marker sit on a separate figure, not on the volume, so Highlighted reads
    // the passenger's glow and not anything on the trigger object.
    Mission2DeliveryPoint& Point(const std::string& name, Mission2DeliveryPoint::DeliveryType type,
                                 PickableObject& item) {
        auto& go = GameObject::Create(name);
        go.AddComponent<engine::BoxCollider>().isTrigger = true;
        auto& passenger = GameObject::Create(name + "Figure");
        auto& p = go.AddComponent<Mission2DeliveryPoint>();
        p.deliveryType = type;
        p.requiredObject = &item;
        p.passengerOutline = &passenger.AddComponent<engine::Outline>();
        p.waypointIndicator = &passenger.AddComponent<engine::WaypointMarker>();
        return p;
    }
    // The player carries `item` into the volume of `point`.
    void Carry(PickableObject& item, Mission2DeliveryPoint& point) {
        // A fatal assertion leaves only this helper. If the pick is refused, the volume is not
        // touched, but the calling test runs on and its own checks fail after it.
        ASSERT_TRUE(rig.hands->TryPick(&item)) << item.name();
        point.OnTriggerStay(*rig.playerCollider);
    }
    // Unlike Carry, this has one target for all trays, so the order in which trays come back is
    // free.
    void ReturnTray(PickableObject& tray) {
        ASSERT_TRUE(rig.hands->TryPick(&tray)) << tray.name();
        returnPoint->OnTriggerStay(*rig.playerCollider);
    }
    static bool Highlighted(const Mission2DeliveryPoint& p) { return p.passengerOutline->enabled(); }
    std::string Message() const { return rig.msgText->text; }

    testsupport::BoardingRig rig;
    game::Mission2Manager* m2 = nullptr;
    std::vector<PickableObject*> trays, drinks;
    std::vector<Mission2DeliveryPoint*> foodPoints, drinkPoints;
    game::Mission2CartReturnPoint* returnPoint = nullptr;
};

// Plays the whole mission through its three objectives with three items each: trays out, drinks
// out, trays back. Each part starts from the state the part before it left, so the steps can't be
// reordered.
TEST_F(CabinServiceTest, EachItemGoesToItsOwnPassengerInOrder) {
    Load(1);
    EXPECT_TRUE(trays[0]->outline->enabled());
    EXPECT_FALSE(m2->CanPickMissionObject(drinks[0])) << "drinks wait for the trays";

    // Tray 0 lights up passenger 0; carried to passenger 1 it stays in hand.
    Carry(*trays[0], *foodPoints[1]);
    EXPECT_TRUE(Highlighted(*foodPoints[0]));
    EXPECT_FALSE(Highlighted(*foodPoints[1]));
    EXPECT_TRUE(rig.hands->isHolding);
    EXPECT_FALSE(foodPoints[1]->completed);
    // The tray is still in hand from the refused delivery, so only the volume is called. Carry
    // would try to pick it a second time.
    foodPoints[0]->OnTriggerStay(*rig.playerCollider);
    EXPECT_EQ(Message(), "1 FOOD TRAY SUCCESSFULLY DELIVERED. NOW SERVE THE REMAINING TRAYS.");
    // The served tray is parked under the passenger's volume, and the hands are free again for the
    // next pick.
    EXPECT_EQ(trays[0]->transform().parent(), &foodPoints[0]->transform());
    EXPECT_FALSE(rig.hands->isHolding);
    EXPECT_FALSE(Highlighted(*foodPoints[0]));

    // The second and third deliveries complete the count of three, and only then do the message
    // and the objective change.
    Carry(*trays[1], *foodPoints[1]);
    Carry(*trays[2], *foodPoints[2]);
    EXPECT_EQ(Message(), "ALL FOOD TRAYS DELIVERED. NOW SERVE THE DRINKS.");
    EXPECT_EQ(m2->CurrentObjective(), 1);
    EXPECT_TRUE(rig.tickUi[0]->activeSelf());

    // Objective 1: no tray can be picked; a drink in a food passenger's volume is ignored.
    EXPECT_FALSE(m2->CanPickMissionObject(trays[0]));
    // The same refusal is asked for through the hook registry, the way in that doesn't name the
    // manager.
    EXPECT_EQ(game::MissionHookRegistry::Targeting(*trays[0]), game::TargetAnswer::Cleared);
    // The pick itself works now, although the same drink was refused during objective 0. What
    // fails is the delivery, because this volume takes food.
    Carry(*drinks[0], *foodPoints[0]);
    EXPECT_TRUE(rig.hands->isHolding);
    drinkPoints[0]->OnTriggerStay(*rig.playerCollider);
    EXPECT_EQ(Message(), "1 DRINKS SUCCESSFULLY DELIVERED. NOW SERVE THE REMAINING DRINKS.");
    Carry(*drinks[1], *drinkPoints[1]);
    Carry(*drinks[2], *drinkPoints[2]);
    EXPECT_EQ(Message(), "DRINKS DELIVERED. NOW COLLECT THE EMPTY TRAYS.");
    // The food disappears when the last drink is served, not when a tray is delivered, and this
    // marks the start of the collecting.
    EXPECT_FALSE(m2->traysFoodInside[0]->activeSelf()) << "the trays are empty now";
    // foodCart is an Outline, so this reads the cart's glow and not whether the cart is active.
    EXPECT_FALSE(m2->foodCart->enabled());

    // Objective 2: the served trays, and only they, can be picked.
    EXPECT_TRUE(m2->CanPickMissionObject(trays[0]));
    EXPECT_FALSE(m2->CanPickMissionObject(drinks[0]));
    ReturnTray(*trays[0]);
    EXPECT_EQ(Message(), "1 EMPTY TRAYS COLLECTED. NOW COLLECT THE REMAINING TRAYS.");
    EXPECT_EQ(trays[0]->transform().parent(), returnPoint->trayPoint.get());
    ReturnTray(*trays[1]);
    // The third return finishes the mission: the stored stage goes from 1 to 2, and the level
    // complete panel and the third tick appear.
    ReturnTray(*trays[2]);
    EXPECT_EQ(Message(), "ALL EMPTY TRAYS RETURNED. MISSION COMPLETE.");
    EXPECT_TRUE(logs.Has("MISSION 2 COMPLETE"));
    EXPECT_EQ(engine::Prefs::GetInt("Mission"), 2);
    EXPECT_TRUE(rig.levelComplete->activeSelf());
    EXPECT_TRUE(rig.tickUi[2]->activeSelf());
}

// An inactive mission must not get in the way of the others, so its pick rule allows everything,
// even the drinks that are refused at the start of stage 1.
TEST_F(CabinServiceTest, OutsideItsStageTheMissionStaysDarkAndLetsEverythingBePicked) {
    Load(std::nullopt);  // absent reads as 0 here
    EXPECT_FALSE(m2->IsMissionActive());
    for (int i = 0; i < kItems; ++i) {
        EXPECT_FALSE(trays[size_t(i)]->outline->enabled());
        EXPECT_FALSE(Highlighted(*foodPoints[size_t(i)]));
        EXPECT_TRUE(m2->CanPickMissionObject(drinks[size_t(i)]));
    }
    // The right tray at the right passenger would be served in stage 1. Here it stays in hand,
    // which shows that the volume itself also depends on the mission being active.
    Carry(*trays[0], *foodPoints[0]);
    EXPECT_TRUE(rig.hands->isHolding) << "nothing is served";
}

// Until the service is done the cart carries full trays and the drinks; after
// it, in every later mission, the trays on it are empty and the drinks gone.
TEST_F(CabinServiceTest, TheCartShowsTheServiceDoneOnlyInTheMissionsAfterIt) {
    struct Case {
        std::optional<int> stage;
        bool served;
    };
    // The change lies between 1 and 2. Stage 1 is the service still going on, so the food and
    // drinks are there at its start; an absent key and -1 count as before it.
    const Case cases[] = {{std::nullopt, false}, {-1, false}, {0, false}, {1, false},
                          {2, true},             {3, true},   {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage ? std::to_string(*c.stage) : "absent");
        Load(c.stage);
        for (int i = 0; i < kItems; ++i) {
            // The expectation is the reverse of served: at stage 1 the food and the drinks must be
            // active, at stage 2 both must be hidden.
            EXPECT_EQ(m2->traysFoodInside[size_t(i)]->activeSelf(), !c.served) << "food on tray " << i;
            EXPECT_EQ(drinks[size_t(i)]->gameObject().activeSelf(), !c.served) << "drink " << i;
            EXPECT_TRUE(trays[size_t(i)]->gameObject().activeSelf()) << "tray " << i;
        }
    }
}

// Build sets m2->foodCart itself but creates no Mission4Manager, the source the warning names. The
// lack of it must not stop the mission: the first test plays the same scene to its end.
TEST_F(CabinServiceTest, AMissingFoodCartIsReportedNotDereferenced) {
    Load(1);
    EXPECT_TRUE(
        logs.Has(engine::LogLevel::Warning,
                 "Mission2Manager: no food cart (Mission4Manager.otherFoodCart) in the scene; its marker "
                 "stays as it is."));
}

}  // namespace
