#pragma once
// LocalRemoteConfig: stands in for the remote-configuration fetch until the
// real service is wired: when the game starts it "completes" a fetch at once
// with the local remote-configuration values of the settings file, so the
// switch table holds what the settings say.
#include "engine/core/Behaviour.h"

namespace game {

class LocalRemoteConfig : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace game
