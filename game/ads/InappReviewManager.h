#pragma once
// InappReviewManager: runs the store's in-app review flow for the ad
// controller's rating prompt. The store decides whether a dialog shows;
// nothing here writes "RATE_KEY".
#include "engine/core/Engine.h"

namespace game {

class InappReviewManager : public engine::Behaviour {
public:
    // The review routine: request the flow, then launch it; errors are logged in orange.
    engine::Routine requireRate();
    void showRateMenu();
};

}  // namespace game
