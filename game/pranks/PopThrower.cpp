/*
 * Turns presses of one button into delayed throws of a spawned body. A press either starts the
 * throw at once or, at cycle position 1, waits for the ad callback, which resumes it a frame
 * later; both paths then run PlayThrowAnimation followed by Advance. The label and the ad choice
 * read the cycle position before Advance moves it, and the icon is set again after the move.
 */
#include "game/pranks/PopThrower.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/pranks/PrankCycle.h"

namespace game {

void PopThrower::Start() {
    if (popThrowButton) {
        // The listener tests its Ref on each click, so a click after the thrower is gone does
        // nothing.
        click_ = popThrowButton->onClick.AddListener([self = engine::Ref<PopThrower>(this)] {
            if (self) self->OnPopThrow();
        });
        popThrowButton->gameObject().SetActive(true);
    } else {
        engine::Log::Warning("PopThrower on {}: the pop button is not assigned", gameObject().name);
    }
    if (popCountText) popCountText->text = prank::LabelFor(0);
    if (watchVideoIcon) watchVideoIcon->SetActive(throwIndex_ == 1);
}

void PopThrower::OnDestroy() {
    click_.Disconnect();
}

void PopThrower::OnPopThrow() {
    engine::Log::Info("Throw index: {}", throwIndex_);
    // Presses at positions 0, 1, 2 and 3 show 1, 3, 2 and 1.
    if (popCountText) popCountText->text = prank::LabelFor(throwIndex_);
    if (throwIndex_ == 1) {
        if (watchVideoIcon) watchVideoIcon->SetActive(true);
        AdsManager::ShowRewardedAd("Pop_Watch_Video", [self = engine::Ref<PopThrower>(this)] {
            if (!self) return;
            if (self->watchVideoIcon) self->watchVideoIcon->SetActive(false);
            self->StartRoutine(self->AfterReward());
        });
        // The position stays 1 until the callback runs; without it, the next press asks for an ad
        // again.
        return;
    }
    PlayThrowAnimation();
    Advance();
}

engine::Routine PopThrower::AfterReward() {
    co_await engine::NextFrame();
    PlayThrowAnimation();
    Advance();
}

void PopThrower::Advance() {
    throwIndex_ = throwIndex_ + 1 >= cycleLength ? 0 : throwIndex_ + 1;
    if (watchVideoIcon) watchVideoIcon->SetActive(throwIndex_ == 1);
    // The stored number can differ from throwIndex_: going from 2 to 3 stores 1 and keeps 3 in
    // memory.
    engine::Prefs::SetInt("PopThrowIndex", prank::Stored(throwIndex_));
}

void PopThrower::PlayThrowAnimation() {
    StartRoutine(DelayedThrow());
}

engine::Routine PopThrower::DelayedThrow() {
    co_await engine::Seconds(0.5f);
    SpawnPoop();
}

void PopThrower::SpawnPoop() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !poopPrefab) return;
    const engine::Transform& view = cam->transform();
    const glm::vec3 start = view.position() + view.forward() * spawnDistance;
    // The last touch, else the mouse; the crosshair while the mouse looks around.
    glm::vec2 screen = engine::Input::mousePosition();
    if (engine::Input::touchCount() > 0) screen = engine::Input::GetTouch(engine::Input::touchCount() - 1).position;
    if (engine::Input::pointerCaptured()) screen = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    const glm::vec3 aim = cam->ScreenToWorldPoint({screen.x, screen.y, 10.f});
    glm::vec3 direction = aim - start;
    const float length = glm::length(direction);
    // Dividing by a near-zero length would give unusable numbers, so such an aim leaves the body
    // with zero velocity.
    direction = length > 0.00001f ? direction / length : glm::vec3(0.f);
    engine::GameObject* poop = engine::Instantiate(poopPrefab, start, glm::quat(1, 0, 0, 0));
    if (poop)
        if (auto* body = poop->GetComponent<engine::Rigidbody>()) body->SetVelocity(direction * poopSpeed);
}

}  // namespace game
