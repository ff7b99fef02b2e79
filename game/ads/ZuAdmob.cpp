#include "game/ads/ZuAdmob.h"

namespace game {

void ZuAdmob::ShowBanner() {}
void ZuAdmob::HideBanner() {}

void ZuAdmob::Awake() {
    if (!Instance) Instance = this;
}

}  // namespace game
