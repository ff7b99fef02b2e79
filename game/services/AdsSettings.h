#pragma once
// AdsSettings: the device rules and the low-end device list, on a template
// object the scene builds; DeviceSettingsManager works on a live copy.
#include "engine/core/Engine.h"
#include "game/services/DeviceSettings.h"

namespace game {

class AdsSettings : public engine::Behaviour {
public:
    DeviceSettings deviceSettings;
    LowEndDevicesRoot lowEndDevices;

    // Authoring: the rules' JSON text, logged as "Json String: ...".
    std::string SaveJson(const DeviceSettings& settings);
};

}  // namespace game
