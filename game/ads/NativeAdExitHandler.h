#pragma once
// NativeAdExitHandler: re-arms the in-world native ad on its object 15 s
// after the player walks out of its trigger, so the next visit loads a
// fresh ad. Each exit re-arms on its own timer.
#include "engine/core/Engine.h"
#include "engine/sdk/InWorldNativeAd.h"

namespace game {

class NativeAdExitHandler : public engine::Behaviour {
public:
    engine::Ref<engine::sdk::InWorldNativeAd> nativeAdHolder;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine ReArm();
    engine::Connection impression_;
};

}  // namespace game
