#pragma once
// HttpProbe: asynchronous HTTP HEAD requests with a time-out, for
// connectivity checks. The request runs on a worker thread (libcurl); the
// completion always runs on the main thread at the start of a frame, never
// inside Head(). A completion is dropped when its token was cancelled, when
// the owner object given to Head is gone, or when the runtime that asked has
// been destroyed.
//
// The outcome can be forced for tests and offline runs (SetMode): "ok"
// answers 200 on the next frame, "error" fails on the next frame, "timeout"
// fails once the time-out has passed in unscaled game time.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace engine {

struct HttpResult {
    bool networkError = false;  // no answer at all: connection failure, time-out, bad address
    long status = 0;            // HTTP status of the answer; 0 without one
    std::string error;          // empty on success
    // An answer with a 2xx or 3xx status.
    bool succeeded() const { return !networkError && status >= 200 && status < 400; }
};

// Shared handle to one request. Copies refer to the same request.
class HttpRequestToken {
public:
    HttpRequestToken() = default;
    void Cancel();
    bool cancelled() const;
    // The completion has run (or was dropped because of a cancel).
    bool done() const;
    bool valid() const { return bool(state_); }

    struct State {
        std::atomic<bool> cancelled{false};
        std::atomic<bool> done{false};
    };
    explicit HttpRequestToken(std::shared_ptr<State> s) : state_(std::move(s)) {}

private:
    std::shared_ptr<State> state_;
};

enum class HttpProbeMode { Real, ForceOk, ForceError, ForceTimeout };

class HttpProbe {
public:
    using Completion = std::function<void(const HttpResult&)>;

    static HttpRequestToken Head(const std::string& url, double timeoutSeconds, Completion done);
    // As above; the completion is dropped when `owner` is gone by then.
    static HttpRequestToken Head(const std::string& url, double timeoutSeconds, Ref<Object> owner,
                                 Completion done);

    static void SetMode(HttpProbeMode mode);
    static HttpProbeMode mode();
    // Requests whose worker has not finished yet (all runtimes).
    static int inFlight();
};

// A HEAD probe of one address sent again and again (a connectivity watch):
// one worker thread for the probe's life, and the main thread polls the
// answer, so a repeat allocates nothing on the main thread. Honours the forced
// modes like Head does. Destroying the probe abandons a request in flight.
class HttpHeadProbe {
public:
    HttpHeadProbe();
    ~HttpHeadProbe();
    HttpHeadProbe(const HttpHeadProbe&) = delete;
    HttpHeadProbe& operator=(const HttpHeadProbe&) = delete;

    // Sends a request; false, and nothing sent, while the last one is unanswered.
    bool Start(const std::string& url, double timeoutSeconds);
    // The request sent last has its answer (main thread; false before any Start).
    bool answered() const;
    // Whether that answer was a success (a 2xx or 3xx status).
    bool succeeded() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    bool started_ = false;
    bool workerStarted_ = false;
    // A forced outcome instead of the network: due at a frame or an unscaled time.
    HttpProbeMode forced_ = HttpProbeMode::Real;
    int dueFrame_ = 0;
    double dueTime_ = 0;
};

}  // namespace engine
