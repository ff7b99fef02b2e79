/*
 * Simulates the two-step review flow with one shared state. A successful request sets haveInfo,
 * and a launch consumes it; both steps go through Later(), which supplies the delay. Codes are
 * read when a step completes, so a change made while it is waiting still counts.
 */
#include "engine/platform/StoreReview.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlatformSystem.h"

namespace engine {

namespace {
struct ReviewState {
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    int delayFrames = 3;
    bool haveInfo = false;
    int launches = 0;
};
ReviewState& S() {
    static ReviewState s;
    return s;
}

// Without a current runtime there are no frames to wait for, so fn runs before this returns, and
// callers must expect their completion inside the call.
void Later(std::function<void()> fn) {
    if (Runtime::HasCurrent())
        PlatformSystem::Ensure().AfterFrames(S().delayFrames, std::move(fn));
    else
        fn();
}
}  // namespace

const char* ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::StoreNotFound:
            return "StoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
    }
    return "Unknown";
}

void StoreReview::RequestReviewFlow(Completion done) {
    Later([done = std::move(done)] {
        const ReviewErrorCode e = S().requestError;
        S().haveInfo = e == ReviewErrorCode::NoError;
        if (done) done(e);
    });
}

void StoreReview::LaunchReviewFlow(Completion done) {
    Later([done = std::move(done)] {
        // The request error wins: with request error 1 and launch error 3, the launch reports 1.
        ReviewErrorCode e = S().requestError != ReviewErrorCode::NoError ? S().requestError : S().launchError;
        if (e == ReviewErrorCode::NoError && !S().haveInfo) e = ReviewErrorCode::ErrorLaunchingFlow;
        // Cleared after failed launches too, so each retry needs a new request.
        S().haveInfo = false;  // the review information is good for one launch
        if (e == ReviewErrorCode::NoError) {
            S().launches++;
            Log::Info("Store review dialog shown");
        }
        if (done) done(e);
    });
}

int StoreReview::launchCount() {
    return S().launches;
}
void StoreReview::SetRequestError(ReviewErrorCode code) {
    S().requestError = code;
}
void StoreReview::SetLaunchError(ReviewErrorCode code) {
    S().launchError = code;
}
void StoreReview::SetDelayFrames(int frames) {
    S().delayFrames = std::max(1, frames);
}
// Also zeroes the launch count, but steps already waiting still complete, using the fresh state.
void StoreReview::Reset() {
    S() = ReviewState{};
}

}  // namespace engine
