#pragma once
// Start-up as a player sees it happens once per process, before any cache
// is warm, so it is measured in a fresh copy of the benchmark program.

namespace bench {

// Run in the child: starts the game (headless or offscreen) up to its first
// frame and returns the milliseconds it took; negative when it could not.
double ColdStartMs(bool offscreen);
// Run in the parent: the child's figure, or negative on failure.
double ColdStartInChild(bool offscreen);

}  // namespace bench
