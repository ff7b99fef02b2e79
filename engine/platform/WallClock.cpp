/*
 * Computes the time as a stored base plus the runtime's unscaled time plus the seconds added by
 * Advance(). The base and zone offset are filled together, on first use or by SetBase(), and then
 * stay fixed.
 */
#include "engine/platform/WallClock.h"

#include <ctime>
#include <optional>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct State {
    std::optional<WallClock::TimePoint> base;
    std::chrono::seconds zoneOffset{0};
    double advanced = 0;
};

State& S() {
    static State s;
    return s;
}

// Local minus UTC, in seconds: two hours ahead of UTC gives 7200.
std::chrono::seconds ZoneOffsetAt(WallClock::TimePoint t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{}, utc{};
    localtime_r(&tt, &local);
    gmtime_r(&tt, &utc);
    // timegm of both broken-down times gives their difference without the
    // library's own idea of daylight saving.
    return std::chrono::seconds(timegm(&local) - timegm(&utc));
}

WallClock::TimePoint Base() {
    auto& s = S();
    if (!s.base) {
        s.base = std::chrono::system_clock::now();
        s.zoneOffset = ZoneOffsetAt(*s.base);
    }
    return *s.base;
}

double Elapsed() {
    return Runtime::HasCurrent() ? Runtime::Current().clock.unscaledTime : 0.0;
}

}  // namespace

WallClock::TimePoint WallClock::UtcNow() {
    // With a base of 12:00:00, 5 seconds elapsed and 60 advanced, this gives 12:01:05.
    return AddSeconds(Base(), Elapsed() + S().advanced);
}

WallClock::TimePoint WallClock::Now() {
    return UtcNow() + S().zoneOffset;
}

void WallClock::Advance(double seconds) {
    if (seconds > 0) S().advanced += seconds;
}

void WallClock::SetBase(TimePoint utc) {
    // Seconds already advanced are kept and count on top of the new base; only ResetForTests()
    // clears them.
    S().base = utc;
    S().zoneOffset = ZoneOffsetAt(utc);
}

void WallClock::ResetForTests() {
    S() = State{};
}

double SecondsBetween(WallClock::TimePoint a, WallClock::TimePoint b) {
    return std::chrono::duration<double>(b - a).count();
}

WallClock::TimePoint AddSeconds(WallClock::TimePoint t, double seconds) {
    // The cast drops any fraction smaller than one clock tick.
    return t + std::chrono::duration_cast<WallClock::TimePoint::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace engine
