#pragma once
// CanvasOrder: the sortingOrder of every screen canvas the game and the
// engine build, back to front, in one list. A canvas that must sit above
// another names it here rather than copying its number from another file.
namespace engine::CanvasOrder {

// The menu's own panels and the splash.
inline constexpr int Base = 0;
// The first-play key hints, under every HUD.
inline constexpr int DesktopHints = 4;
// The player's controls and the mission HUD.
inline constexpr int Hud = 5;
// The menu's handler panels, over its own.
inline constexpr int MenuPanels = 5;
// The mission countdowns and the prank buttons, over the HUD they sit beside.
inline constexpr int HudPanels = Hud + 1;
// The photo preview, over the prank buttons.
inline constexpr int PhotoPreview = HudPanels + 1;
// Pause, tools, tasks and the other shell panels cover the HUD.
inline constexpr int Shell = 10;
// The rating request, over the shell.
inline constexpr int RateUs = 20;
// A mission's result comes up as a countdown runs out, perhaps over a rating
// request: its buttons must stay on top.
inline constexpr int MissionResults = RateUs + 1;
inline constexpr int Cutscene = 30;
// The "Ad in 3" count before a timed ad.
inline constexpr int TimedAdCount = 40;
// The photo flash and the ad test buttons.
inline constexpr int Flash = 60;
inline constexpr int AdTestPanel = 60;
inline constexpr int NoInternet = 90;
// The system's message box, over everything but the debug console and the
// turn-the-phone screen.
inline constexpr int Alert = 95;
inline constexpr int DebugConsole = 100;
inline constexpr int TurnDevice = 100;
// The simulated ad networks' own screen: above every canvas the game builds.
inline constexpr int AdView = 30000;
inline constexpr int FrameStats = 31000;
// The emulated notch's black bars cover everything.
inline constexpr int SafeAreaBars = 32000;

}  // namespace engine::CanvasOrder
