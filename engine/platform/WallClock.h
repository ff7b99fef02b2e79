#pragma once
// WallClock: the device's date and time, for rules that count in calendar
// time (ad capping, the age of a loaded ad). It runs with the runtime's
// unscaled clock from a base taken once (the system time at first use), so
// on the virtual clock of tests and scenarios it is as deterministic as the
// frames, and Advance() jumps it forward as if the device's clock had moved
// on (a phone left in a pocket). Main thread only.
#include <chrono>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    // Local time of the device. The zone offset is taken once with the base,
    // so a daylight-saving switch never makes the clock jump mid-run.
    static TimePoint Now();
    // Moves both clocks on by this many seconds (negative values are ignored).
    static void Advance(double seconds);
    // Fixes the base (tests that need a known date).
    static void SetBase(TimePoint utc);
    static void ResetForTests();
};

// Seconds from a to b (negative when b is earlier).
double SecondsBetween(WallClock::TimePoint a, WallClock::TimePoint b);
WallClock::TimePoint AddSeconds(WallClock::TimePoint t, double seconds);

}  // namespace engine
