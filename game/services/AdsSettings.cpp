/*
 * Writes the rules passed in, not the deviceSettings member, as JSON text.
 */
#include "game/services/AdsSettings.h"

namespace game {

std::string AdsSettings::SaveJson(const DeviceSettings& settings) {
    std::string json = ToJsonText(settings);
    engine::Log::Info("Json String: " + json);
    return json;
}

}  // namespace game
