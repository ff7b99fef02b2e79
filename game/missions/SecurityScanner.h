#pragma once
// SecurityScanner: the hand-held scanner of the security check. The scene
// binds ScannerPickedUp / ScannerDropped to the scanner's picked and dropped
// events; the first pickup completes the bar's first objective.
#include "engine/core/Behaviour.h"

namespace game {

class SecurityScanner : public engine::Behaviour {
public:
    bool IsScannerInHand() const { return isScannerInHand_; }
    bool firstTime = false;  // set by the first pickup

    void ScannerPickedUp();
    void ScannerDropped();
    void SetScannerState(bool state);

private:
    bool isScannerInHand_ = false;
};

}  // namespace game
