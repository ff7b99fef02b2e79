#include "game/ads/InappReviewManager.h"

#include <memory>
#include <optional>

#include "engine/platform/StoreReview.h"
#include "game/ads/AdConstants.h"

namespace game {

using engine::ReviewErrorCode;

engine::Routine InappReviewManager::requireRate() {
    co_await engine::Realtime{0.1f};
    // The completions may outlive this routine; they only write into shared slots.
    auto requested = std::make_shared<std::optional<ReviewErrorCode>>();
    engine::StoreReview::RequestReviewFlow([requested](ReviewErrorCode e) { *requested = e; });
    // Named waits: a temporary built in the co_await expression is destroyed twice by this compiler.
    const engine::Until requestDone{[requested] { return requested->has_value(); }};
    co_await requestDone;
    if (**requested != ReviewErrorCode::NoError) {
        engine::Log::Info(AdConstants::Colorize(engine::ReviewErrorName(**requested), "orange", false));
        co_return;
    }
    auto launched = std::make_shared<std::optional<ReviewErrorCode>>();
    engine::StoreReview::LaunchReviewFlow([launched](ReviewErrorCode e) { *launched = e; });
    const engine::Until launchDone{[launched] { return launched->has_value(); }};
    co_await launchDone;
    if (**launched != ReviewErrorCode::NoError)
        engine::Log::Info(AdConstants::Colorize(engine::ReviewErrorName(**launched), "orange", false));
    else
        engine::Log::Info(AdConstants::Colorize("Rate Us operation successfull", "green", false));
}

void InappReviewManager::showRateMenu() {
    StartRoutine(requireRate());
}

}  // namespace game
