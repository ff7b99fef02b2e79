#pragma once
// AutoplayInput: the bot's hands on the same devices a player uses. It walks
// and turns with a game controller's two sticks and presses on-screen
// buttons with a finger tap at their centre, so every action goes through
// the input frame, the interface's hit test and the buttons' own handlers.
// It never touches the keyboard or the mouse: those stay the player's, and
// any use of them tells the bot to hand control back.
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Button;
class FirstPersonController;
}  // namespace engine

namespace game {

class AutoplayInput {
public:
    // The finger the bot taps with; a player's fingers start from 0.
    static constexpr int kFinger = 9;

    // Plugs the controller in (once) and leaves both sticks centred.
    void Connect();
    // Lets go of everything and unplugs the controller.
    void Release();

    void Move(glm::vec2 axis);  // x right, y forward, -1..1
    // Holds the left stick in (run) or lets it go.
    void Run(bool run);
    // Turns the view by about these degrees this frame (x right, y up),
    // through the right stick at `degreesPerSecond` for a full push.
    void Turn(glm::vec2 degrees, float frameSeconds, float degreesPerSecond, float deadZone);
    void StopLooking();

    // Taps the button's centre with a finger, lifted on the next frame.
    // Empty when the tap went out; otherwise why not (hidden, covered by
    // another element, off screen).
    std::string Tap(const engine::Button& button);
    // A tap in the middle of the screen, where the crosshair is (world taps).
    void TapCentre();
    bool tapping() const { return fingerDown_; }
    // Call once per frame before the runtime steps: lifts a finger put down
    // the frame before.
    void Tick();

private:
    bool connected_ = false;
    bool running_ = false;
    bool fingerDown_ = false;
    glm::vec2 fingerAt_{0.f};
};

}  // namespace game
