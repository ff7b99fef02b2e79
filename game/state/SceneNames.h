#pragma once
// The scenes the game loads by name; the build list (scenes/BuildList.cpp)
// gives each its place in the build order.
namespace game::scene_names {

inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kGameScene = "GameScene";

}  // namespace game::scene_names
