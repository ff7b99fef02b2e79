#pragma once
// StoreReview: the store's in-app review flow. First request the flow, then
// launch it; each step completes a few frames later on the main thread with
// an error code (NoError on success). Launching needs a successful request
// first. The store decides whether a dialog really shows; here a successful
// launch counts as one shown review. Outcomes are controllable for tests.
#include <functional>

namespace engine {

enum class ReviewErrorCode {
    NoError = 0,
    StoreNotFound = 1,
    ErrorRequestingFlow = 2,
    ErrorLaunchingFlow = 3
};
const char* ReviewErrorName(ReviewErrorCode code);

class StoreReview {
public:
    using Completion = std::function<void(ReviewErrorCode)>;

    static void RequestReviewFlow(Completion done);
    static void LaunchReviewFlow(Completion done);
    static int launchCount();

    // Simulation controls. The request error also fails launches; the launch
    // error fails launches only.
    static void SetRequestError(ReviewErrorCode code);
    static void SetLaunchError(ReviewErrorCode code);
    static void SetDelayFrames(int frames);
    static void Reset();
};

}  // namespace engine
