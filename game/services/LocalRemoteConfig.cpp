/*
 * Starts the fetch of the remote variables when the component starts.
 */
#include "game/services/LocalRemoteConfig.h"

#include "game/ads/ZuRemoteConfig.h"

namespace game {

void LocalRemoteConfig::Start() { ZuRemoteConfig::FetchRemoteVariables(); }

}  // namespace game
