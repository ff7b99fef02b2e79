#pragma once
// AdSimulation: the machinery shared by the two simulated ad SDKs (MaxSdk,
// AdmobSdk). One lives in each runtime (made on first use), so every test
// starts with fresh SDKs. It
// - delivers the SDKs' events on the main thread at the start of a frame,
//   after a delay on the runtime's unscaled clock (Post may be called from
//   any thread; the callback still runs on the main thread);
// - reads the controls from the settings tree ("sdk.ads.*", "sdk.admob.*",
//   read at each use, so a scenario's `sdk KEY VALUE` takes effect at once);
// - runs the one full-screen ad that can be up at a time: it pauses the
//   application while the ad is up (as a phone does when the ad's own screen
//   opens: AppLifecycle's cover, so game time and sound stop while frames go
//   on; on iOS only the direct network's ads, and only after the app asked
//   for it), counts down a rewarded ad's reward, closes the ad by itself after
//   "sdk.ads.autoClose" seconds (0: only the player or a scenario closes it);
// - keeps the on-screen frames of banners and MRECs;
// - draws both with the engine's UI on its own top-most canvas
//   ("AdSimulationView"), so in a window the player sees and closes them.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {
class GameObject;
}

namespace engine::sdk {

// A full-screen ad on screen. The callbacks belong to the SDK that showed it.
struct FullScreenAd {
    int id = 0;
    std::string network;  // "MAX" or "AdMob"
    std::string format;   // "INTER", "REWARDED" or "APPOPEN"
    std::string adUnitId;
    std::string placement;
    double shownAt = 0;
    double rewardAt = -1;  // unscaled time of the reward; -1: no reward in this ad
    bool rewardEarned = false;
    bool pausesApp = false;  // the app is paused while this one is up
    std::function<void()> onReward;
    std::function<void()> onClick;
    std::function<void()> onClosed;
};

// A banner or MREC frame in screen pixels, origin at the top-left (as phones place views).
struct AdFrame {
    std::string label;
    float x = 0, y = 0, width = 0, height = 0;
    bool visible = false;
    std::function<void()> onClick;
};

class AdSimulation : public EngineSystem {
public:
    ~AdSimulation() override;
    static AdSimulation& Get();

    double now() const;
    void After(double seconds, std::function<void()> fn);
    // Thread-safe: fn runs on the main thread at the start of the next frame.
    void Post(std::function<void()> fn);

    // Controls, with a fallback when unset or unreadable (unreadable ones log a warning once per read).
    static double Number(std::string_view key, double fallback);
    static std::string Text(std::string_view key, std::string_view fallback);
    static bool Flag(std::string_view key, bool fallback);
    // "sdk.<sdk>.<unit>.<name>", else "sdk.<sdk>.<name>", else the fallback.
    static double UnitNumber(std::string_view sdk, std::string_view unit, std::string_view name, double fallback);
    static std::string UnitText(std::string_view sdk, std::string_view unit, std::string_view name,
                                std::string_view fallback);
    // True with this probability (clamped to 0..1); its own generator, so the game's random stream stays put.
    bool Roll(double probability);

    // Screen density in pixels per point ("sdk.ads.density", default 2).
    static float Density();

    // Opens the ad; false (and nothing opens) while another one is up.
    bool OpenFullScreen(FullScreenAd ad);
    const FullScreenAd* fullScreen() const { return fullScreen_ ? &*fullScreen_ : nullptr; }
    // Closes the ad on screen. withReward: a rewarded ad watched to its
    // reward (given now if not yet), or closed before it (refused when the
    // reward was already given); nullopt closes as it stands. Returns an
    // error text, empty on success.
    std::string CloseFullScreen(std::optional<bool> withReward = std::nullopt);
    void ClickFullScreen();

    int AddFrame(AdFrame frame);
    AdFrame* frame(int id);
    void RemoveFrame(int id);
    const std::map<int, AdFrame>& frames() const { return frames_; }

    // Per-runtime state of one SDK, made on first use (events and units live
    // here, so listeners of an ended runtime never hear a new one).
    template <typename T>
    T& State() {
        auto& p = states_[std::type_index(typeid(T))];
        if (!p) p = std::make_shared<T>();
        return *static_cast<T*>(p.get());
    }

    void BeginFrame() override;

    // Set by the direct network's "pause the app while an ad shows on iOS" call.
    bool pauseOnIos = false;

private:
    bool PausesApp(std::string_view network) const;
    void Earn(int id);
    void SyncView();

    struct Timed {
        double due;
        uint64_t order;
        std::function<void()> fn;
    };
    std::vector<Timed> timed_;
    uint64_t order_ = 0;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::optional<FullScreenAd> fullScreen_;
    int covers_ = 0;  // covers this simulation holds on the app (an ad's close resumes a frame later)
    int nextId_ = 1;
    std::map<int, AdFrame> frames_;
    std::mt19937 rng_{20240611u};
    Ref<GameObject> view_;
    std::map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace engine::sdk
