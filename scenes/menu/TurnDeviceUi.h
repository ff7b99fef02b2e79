#pragma once
// The "turn your device" screen that covers a scene while the window is
// portrait; every scene builds one.
namespace scenes::menu {

void BuildTurnDeviceScreen();

}  // namespace scenes::menu
