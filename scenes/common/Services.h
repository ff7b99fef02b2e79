#pragma once
// The objects every launch starts with, made by the first scene: the
// persistent service object (ads gateway, analytics) and the AudioManager.
namespace scenes {

void BuildPersistentServices();
// A camera that only clears the screen, for scenes without a 3D view.
void BuildBackdropCamera(float r, float g, float b);

}  // namespace scenes
