#pragma once
// The services of the persistent service object: analytics and the remote
// configuration with the device rules, attribution, play-time milestones,
// the notification request, the connectivity watch with its no-internet
// panel, and (when the setting "services.debugConsole" is on) the debug console.
namespace engine {
class GameObject;
}

namespace scenes {

void AddServiceComponents(engine::GameObject& services);

}  // namespace scenes
