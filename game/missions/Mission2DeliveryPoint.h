#pragma once
// Mission2DeliveryPoint: the trigger volume at one passenger's seat in the
// cabin service mission. While the player stands in it carrying this
// passenger's item, the item is served: it is placed at the point and the
// player's hands are freed. Its highlight is the passenger's outline and
// waypoint marker.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/render/Outline.h"
#include "engine/render/WaypointMarker.h"

namespace engine {
class Collider;
}

namespace game {

// The player's body is what carries an item into a volume. Props resting
// inside one (a drink on the cart, a served tray) must not hand over what
// the player holds somewhere else in the cabin.
bool IsPlayerBody(const engine::Collider& other);

class PickableObject;

class Mission2DeliveryPoint : public engine::Behaviour {
public:
    enum class DeliveryType { Food = 0, Drink = 1 };

    DeliveryType deliveryType = DeliveryType::Food;
    engine::Ref<PickableObject> requiredObject;
    engine::Ref<engine::Outline> passengerOutline;
    engine::Ref<engine::WaypointMarker> waypointIndicator;

    // Run-time state.
    bool completed = false;  // the item sits at this passenger
    glm::vec4 originalOutlineColor{1.f};
    float originalOutlineWidth = 0.f;

    void Awake() override;
    void Start() override { SetPassengerOutline(false); }
    void OnTriggerEnter(engine::Collider& other) override {
        if (IsPlayerBody(other)) TryDeliver();
    }
    void OnTriggerStay(engine::Collider& other) override {
        if (IsPlayerBody(other)) TryDeliver();
    }

    void SetPassengerOutline(bool value);
    bool CanTakeEmptyTray() const;
    // For scene events: the empty tray comes off the passenger's table.
    void TakeEmptyTray();

private:
    void TryDeliver();
    void DeliverObject(PickableObject& obj);
};

}  // namespace game
