/*
 * Sends HEAD requests through libcurl on detached worker threads and brings the answers back to
 * the main thread in two ways. HttpProbe::Head starts a thread per real request and posts the
 * completion through the platform's gate; HttpHeadProbe keeps one worker, wakes it for each
 * request and lets the caller poll atomics. Both share Perform, the process-wide forced mode and
 * the in-flight count. Workers hold shared pointers to their state, so a token or probe may go
 * away while a transfer is still running.
 */
#include "engine/platform/HttpProbe.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformSystem.h"

namespace engine {

namespace {

std::atomic<HttpProbeMode> gMode{HttpProbeMode::Real};
// Counts transfers of both kinds of probe; atomic because workers lower it while other threads may
// read it.
std::atomic<int> gInFlight{0};

// libcurl's global set-up has to be finished before workers use it, so both senders call this
// before starting a thread. A failure is logged and not tried again.
void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] {
        const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) Log::Error("HttpProbe: curl_global_init failed: {}", curl_easy_strerror(rc));
    });
}

// libcurl calls this during a transfer, and a nonzero result aborts it. Perform then reports the
// abort as a network error, so cancelling takes effect at the next call rather than at once.
int AbortWhenCancelled(void* clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* state = static_cast<HttpRequestToken::State*>(clientp);
    return state->cancelled.load() ? 1 : 0;
}

// Runs on the worker thread.
HttpResult Perform(const std::string& url, double timeoutSeconds, HttpRequestToken::State* state) {
    HttpResult r;
    CURL* h = curl_easy_init();
    if (!h) {
        r.networkError = true;
        r.error = "cannot create a request";
        return r;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    // 2.5 seconds become 2500 ms. The lower bound matters because libcurl takes 0 as no time-out
    // at all; here 0 becomes 1 ms.
    const long ms = long(std::clamp(timeoutSeconds, 0.001, 3600.0) * 1000.0);
    const std::string agent = "skymonkey/" + Application::version();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    // Asking for no body is what turns the request into a HEAD.
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // required with threads: no SIGALRM for time-outs
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    // Loopback addresses bypass a proxy set in the environment, which could not reach this
    // machine's own servers.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#endif
    // The progress function is called only while NOPROGRESS is off, so cancelling depends on this
    // line.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, AbortWhenCancelled);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, state);
    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        r.networkError = true;
        // The buffer starts empty and libcurl may leave it so; the general text for the code then
        // stands in.
        r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    } else {
        // Any HTTP answer counts as reaching the network: a 404 gives networkError false, status
        // 404 and the error "HTTP 404".
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
        if (r.status >= 400) r.error = "HTTP " + std::to_string(r.status);
    }
    curl_easy_cleanup(h);
    return r;
}

}  // namespace

// Only raises a flag. done() stays false until the answer comes back and is dropped.
void HttpRequestToken::Cancel() {
    if (state_) state_->cancelled = true;
}
bool HttpRequestToken::cancelled() const {
    return state_ && state_->cancelled;
}
bool HttpRequestToken::done() const {
    return state_ && state_->done;
}

void HttpProbe::SetMode(HttpProbeMode mode) {
    gMode = mode;
}
HttpProbeMode HttpProbe::mode() {
    return gMode;
}
int HttpProbe::inFlight() {
    return gInFlight;
}

HttpRequestToken HttpProbe::Head(const std::string& url, double timeoutSeconds, Completion done) {
    return Head(url, timeoutSeconds, Ref<Object>(), std::move(done));
}

HttpRequestToken HttpProbe::Head(const std::string& url, double timeoutSeconds, Ref<Object> owner,
                                 Completion done) {
    auto state = std::make_shared<HttpRequestToken::State>();
    HttpRequestToken token(state);
    if (!Runtime::HasCurrent()) {
        Log::Error("HttpProbe.Head('{}'): no running game to deliver the answer to", url);
        // The completion is not called on this path; the token is marked done so that a caller
        // waiting on it does not wait forever.
        state->done = true;
        return token;
    }
    // An empty owner reference means either that none was given or that it has died since.
    // Recording the difference now keeps requests without an owner from being dropped.
    const bool hadOwner = bool(owner);
    // Runs on the main thread with the result.
    auto finish = [state, owner, hadOwner, done = std::move(done)](const HttpResult& r) {
        // An owner already marked for destruction is gone too: its removal waits for the
        // frame's end, and an answer may arrive in between.
        const bool drop = state->cancelled || (hadOwner && (!owner || owner->isPendingDestroy()));
        // Set before the completion runs, so the completion already sees its token as done, and
        // set for dropped answers as well.
        state->done = true;
        if (!drop && done) done(r);
    };

    PlatformSystem& platform = PlatformSystem::Ensure();
    // The mode is read once per request; a later SetMode does not change one already sent.
    switch (gMode.load()) {
        case HttpProbeMode::ForceOk:
            platform.AfterFrames(1, [finish] { finish(HttpResult{false, 200, ""}); });
            return token;
        case HttpProbeMode::ForceError:
            platform.AfterFrames(1, [finish] {
                finish(HttpResult{true, 0, "Could not connect (simulated)"});
            });
            return token;
        case HttpProbeMode::ForceTimeout:
            platform.AfterUnscaledSeconds(std::max(0.0, timeoutSeconds), [finish] {
                finish(HttpResult{true, 0, "Request timeout (simulated)"});
            });
            return token;
        case HttpProbeMode::Real:
            break;
    }

    EnsureCurl();
    // Raised before the thread exists, so inFlight() includes the request by the time Head
    // returns.
    ++gInFlight;
    // Detached: the worker holds only shared state and the gate, both of which
    // outlive the runtime as long as the worker needs them.
    std::thread([url, timeoutSeconds, state, gate = platform.gate(), finish = std::move(finish)]() mutable {
        HttpResult r = Perform(url, timeoutSeconds, state.get());
        // When Post returns false, the token is marked done here, as finish would otherwise have
        // done it. The count falls once the result is posted, possibly before the completion has
        // run.
        if (!gate->Post([finish = std::move(finish), r] { finish(r); })) state->done = true;
        --gInFlight;
    }).detach();
    return token;
}

// Shared by the probe and its worker, which may outlive the probe by one request.
struct HttpHeadProbe::Shared {
    // Guards the address, time-out, pending and quit. The two answer flags are atomic, so polling
    // takes no lock.
    std::mutex lock;
    std::condition_variable wake;
    std::string url;
    double timeoutSeconds = 5;
    bool pending = false;
    bool quit = false;
    HttpRequestToken::State cancel;  // aborts a transfer in flight when the probe goes
    std::atomic<bool> answered{false};
    std::atomic<bool> ok{false};
};

HttpHeadProbe::HttpHeadProbe() : shared_(std::make_shared<Shared>()) {}

// Does not wait for the worker. An idle one wakes and returns; a busy one has its transfer
// aborted, then sees quit on its next round.
HttpHeadProbe::~HttpHeadProbe() {
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->quit = true;
        shared_->cancel.cancelled = true;
    }
    shared_->wake.notify_all();
}

bool HttpHeadProbe::Start(const std::string& url, double timeoutSeconds) {
    if (started_ && !answered()) return false;
    started_ = true;
    forced_ = gMode.load();
    if (forced_ != HttpProbeMode::Real) {
        const bool haveClock = Runtime::HasCurrent();
        // At frame 100 a forced answer is due at frame 101; a forced time-out of 5 seconds started
        // at 12.0 is due at 17.0.
        dueFrame_ = (haveClock ? Runtime::Current().clock.frameCount : 0) + 1;
        dueTime_ = (haveClock ? Runtime::Current().clock.unscaledTime : 0) + std::max(0.0, timeoutSeconds);
        return true;
    }
    EnsureCurl();
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->url.assign(url);  // same address each time: the string keeps its storage
        shared_->timeoutSeconds = timeoutSeconds;
        // Cleared before the worker is woken, or a poll right after Start would take the previous
        // answer for the new one.
        shared_->answered = false;
        shared_->pending = true;
    }
    if (!workerStarted_) {
        workerStarted_ = true;
        // Detached: it holds the shared part and ends after the probe has gone.
        std::thread([shared = shared_] {
            std::string url;
            for (;;) {
                double timeout = 5;
                {
                    std::unique_lock<std::mutex> hold(shared->lock);
                    // Testing the flags covers spurious wake-ups and a notify sent before the
                    // worker began to wait.
                    shared->wake.wait(hold, [&] { return shared->pending || shared->quit; });
                    if (shared->quit) return;
                    url = shared->url;
                    timeout = shared->timeoutSeconds;
                }
                ++gInFlight;
                // Runs without the lock, so the destructor is not held up by a slow transfer.
                const HttpResult r = Perform(url, timeout, &shared->cancel);
                --gInFlight;
                std::lock_guard<std::mutex> hold(shared->lock);
                shared->pending = false;
                // ok is written before answered, so a poll that sees the answer also reads its own
                // outcome.
                shared->ok = r.succeeded();
                shared->answered = true;
            }
        }).detach();
    }
    shared_->wake.notify_one();
    return true;
}

bool HttpHeadProbe::answered() const {
    if (!started_) return false;
    // Uses the mode stored by Start, so changing the global mode does not affect a request under
    // way.
    switch (forced_) {
        case HttpProbeMode::Real:
            return shared_->answered;
        case HttpProbeMode::ForceOk:
        case HttpProbeMode::ForceError:
            return Runtime::HasCurrent() && Runtime::Current().clock.frameCount >= dueFrame_;
        case HttpProbeMode::ForceTimeout:
            return Runtime::HasCurrent() && Runtime::Current().clock.unscaledTime >= dueTime_;
    }
    return false;
}

bool HttpHeadProbe::succeeded() const {
    if (!answered()) return false;
    return forced_ == HttpProbeMode::Real ? shared_->ok.load() : forced_ == HttpProbeMode::ForceOk;
}

}  // namespace engine
