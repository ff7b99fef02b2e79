/*
 * Moves the empty tray in the player's hands onto the cart, provided the mission is at objective 2
 * and accepts that tray. TryReturn freezes the tray, parents it to trayPoint, empties the hands
 * and then tells the manager.
 */
#include "game/missions/Mission2CartReturnPoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/Mission2Manager.h"

namespace game {

void Mission2CartReturnPoint::TryReturn() {
    auto& manager = Mission2Manager::instance;
    // Runs while the player stays in the trigger as well as on entry, so an unmet condition just
    // ends this attempt.
    if (!manager || !manager->IsMissionActive() || manager->CurrentObjective() != 2) return;
    auto& hands = PickDropController::Instance;
    if (!hands || !hands->isHolding || !trayPoint) return;
    PickableObject* tray = hands->GetHeldObject();
    if (!tray || !manager->CanReturnEmptyTray(tray)) return;
    if (auto* rb = tray->GetComponent<engine::Rigidbody>()) {
        rb->SetVelocity(glm::vec3(0.f));
        rb->SetAngularVelocity(glm::vec3(0.f));
        rb->isKinematic = true;
    }
    auto& t = tray->transform();
    // The height uses returnedTrayCount before EmptyTrayReturned hears of this tray: with two
    // already back, it sits at 2 * 0.035 = 0.07 above trayPoint.
    t.SetParent(trayPoint.get(), false);
    // Returned trays stack on the cart.
    t.localPosition = {0.f, 0.035f * float(manager->returnedTrayCount), 0.f};
    t.localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    t.localScale = tray->originalScaleValue;
    tray->isPicked = false;
    tray->SetOutline(false);
    hands->ClearHeldObjectAfterMissionDrop();
    manager->EmptyTrayReturned(*tray);
}

}  // namespace game
