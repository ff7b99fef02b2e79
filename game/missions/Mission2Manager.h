#pragma once
// Mission2Manager: the cabin service mission (saved stage "Mission" equal to
// missionNumber, 1). The player serves each food passenger its tray from the
// food cart, then each drink passenger its drink, then brings the empty trays
// back to the cart. The passenger an item belongs to is highlighted while the
// player carries it. No timer; it cannot fail.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneInstance.h"
#include "engine/render/Outline.h"
#include "game/missions/MissionUnit.h"

namespace game {

class Mission2DeliveryPoint;
class PickableObject;

class Mission2Manager : public engine::Behaviour, public MissionUnit {
public:
    static inline engine::SceneInstance<Mission2Manager> instance;

    int missionNumber = 1;
    std::vector<engine::Ref<PickableObject>> foodTrays;  // tray i belongs to food passenger i
    std::vector<engine::Ref<engine::GameObject>> traysFoodInside;
    std::vector<engine::Ref<Mission2DeliveryPoint>> foodPassengers;
    std::vector<engine::Ref<PickableObject>> drinks;  // drink i belongs to drink passenger i
    std::vector<engine::Ref<Mission2DeliveryPoint>> drinkPassengers;
    engine::Ref<engine::Outline> foodCart;

    // Run-time state.
    std::vector<bool> foodDelivered;
    std::vector<bool> drinksDelivered;
    int returnedTrayCount = 0;
    // 0 serve food, 1 serve drinks, 2 collect the empty trays, 3 complete.
    int CurrentObjective() const { return currentObjective_; }
    bool IsObjectiveActive(int objective) const {
        return IsMissionActive() && currentObjective_ == objective;
    }

    void Awake() override { instance.Claim(*this); }

    // ---- its unit on the mission flow ----
    MissionStage Stage() const override { return StageFromNumber(missionNumber); }
    std::optional<MissionHookOrder> HookOrder() const override { return MissionHookOrder::CabinService; }
    void SetUpMission() override;
    // Past its stage the cart shows the service done: empty trays, no drinks.
    void SwitchOffMission() override;
    bool AllowsTarget(PickableObject& t) override { return CanPickMissionObject(&t); }
    std::optional<bool> RestingOutline(PickableObject& t) override;
    PickOutcome OnPicked(PickableObject& t) override;

    // ---- asked and told by the pick/drop controller ----
    bool CanPickMissionObject(const PickableObject* obj) const;
    void OnObjectPicked(PickableObject& obj);
    bool IsMission2Object(const PickableObject* obj) const;

    // ---- the delivery and return points ----
    bool CanDeliverFood(const PickableObject* obj) const;
    void FoodDelivered(PickableObject& obj);
    bool CanDeliverDrink(const PickableObject* obj) const;
    void DrinkDelivered(PickableObject& obj);
    bool CanReturnEmptyTray(const PickableObject* obj) const;
    void EmptyTrayReturned(PickableObject& obj);

    // The shared message bar on this manager's own 2.5 s clock.
    void ShowMessage(const std::string& text);

protected:
    // "Mission" absent reads as 0 here.
    MissionStage StageWhenAbsent() const override { return MissionStage::Boarding; }

private:
    void InitializeMission();
    void DisableMission1BagOutlines();
    void DisableAllMission2Outlines();
    void DisableAllPassengerOutlines();
    int GetFoodIndex(const PickableObject* obj) const;
    int GetDrinkIndex(const PickableObject* obj) const;
    int GetDeliveredFoodCount() const;
    int GetDeliveredDrinkCount() const;
    void CompleteFoodObjective();
    void CompleteDrinkObjective();
    // The trays' food is eaten once the drinks are served.
    void HideTrayFood();
    void CompleteMission();
    void SetObjectiveTick(int index);
    void SetCartMarker(bool enabled);

    int currentObjective_ = 0;
};

}  // namespace game
