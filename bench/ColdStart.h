#pragma once
// Start-up as a player sees it happens once per process, before any cache
// is warm, so it is measured in a fresh copy of the benchmark program; so is
// the first load of "GameScene", which builds what later loads find cached.

namespace bench {

enum class Cold {
    Start,          // start to the splash's first frame
    GameSceneLoad,  // after that, "GameScene" loaded and its first frame
};

// Run in the child: the milliseconds it took (headless or offscreen);
// negative when it could not.
double ColdMs(Cold what, bool offscreen);
// Run in the parent: the child's figure, or negative on failure.
double ColdInChild(Cold what, bool offscreen);

}  // namespace bench
