#pragma once
// ElsaTriggerHandler: on the guide's ("TriggerElsa") and the monkey's
// ("Monkey Trigger") trigger objects. An item the player lets go inside the
// trigger is delivered: the rat, hat, glasses and headphones to the guide,
// the orange to the monkey. Each delivery unlocks its task, moves the step
// controller on and removes the item for good; a held item is not delivered
// until it is let go.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class ElsaTriggerHandler : public engine::Behaviour {
public:
    // Worn or shown after a delivery; hat, glasses and headphones (and the
    // orange) carry a PersistentEnableState.
    engine::Ref<engine::GameObject> hatProp;
    engine::Ref<engine::GameObject> glassesProp;
    engine::Ref<engine::GameObject> headphonesProp;
    engine::Ref<engine::GameObject> flowerProp;
    engine::Ref<engine::GameObject> crownProp;
    engine::Ref<engine::GameObject> orange;  // the orange shown at the monkey
    engine::Ref<engine::GameObject> monkeyArrow;

    void OnTriggerEnter(engine::Collider& other) override;
    // An item dropped while already inside (carried in, then let go) arrives too.
    void OnTriggerStay(engine::Collider& other) override;

    // For the scene: "Hat", "Flower" or "Crown"; any other name does nothing.
    void ActivatePropFor(const std::string& prop);

    // The delivery of one item, as a contact would make it.
    void Deliver(engine::GameObject& item);

private:
    void GuideReaction(const std::string& dialogueSet, int task);
    bool placeGlasses_ = false;  // kept for the scene; not read
};

}  // namespace game
