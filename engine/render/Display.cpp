/*
 * Opens an SDL window or an off-screen surface with an OpenGL context, draws frames into it and
 * passes SDL's input on to Input. Open() starts SDL, the window, the context and the renderer in
 * that order, and the destructor takes them down in reverse. PumpEvents() drains the event queue
 * and reports whether to go on. Frames are drawn in the runtime's render phase through a small
 * attached system, or directly on request; both ways end in the same Frame(). The size in pixels
 * is shared by drawing, Screen and the pointer conversions, so it is refreshed before each frame.
 */
#include "engine/render/Display.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PrivateFile.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture2D.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

namespace {

// Mesa's driver start-up (context creation and the first draw) keeps a few
// allocations for the life of the process; the leak checker of sanitizer
// builds would report them on every run, so it looks away while the window
// and context are made and while they are shut down.
struct DriverStartupLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
    // The pair covers the whole scope of the object, early returns included. In Open() that means
    // whatever this thread allocates after it, the renderer too, is exempt from the leak check.
    DriverStartupLeaksIgnored() {
        __lsan_disable();
    }
    ~DriverStartupLeaksIgnored() {
        __lsan_enable();
    }
#endif
};

// The three ranges are mapped by offset, so KeyCode must keep A to Z, Alpha0 to Alpha9 and F1 to
// F12 consecutive, as SDL does: SDLK_c is 2 past SDLK_a and becomes A + 2. SDL keycodes follow the
// keyboard layout, not the physical position. Keys without a match give nothing and are not
// forwarded to Input.
std::optional<KeyCode> MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        // Both Enter keys arrive as Return, so the game cannot tell them apart.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return std::nullopt;
    }
}

// Face buttons become compass points. Buttons with no case here, such as the guide button, give
// nothing, and PumpEvents() drops them.
std::optional<GamepadButton> MapPadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The state behind Display, also reached by DisplaySystem through a raw pointer. It has no
// destructor of its own: the window, context, controllers and SDL subsystems are released in order
// by ~Display.
struct Display::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool offscreen = false;
    bool fullscreen = false;
    bool closed = false;
    // The mode last handed to SDL, compared in PumpEvents() so that SDL is called only on a
    // change.
    bool relativeMouse = false;
    bool vsync = false;
    bool mouseFinger = false;  // the left button held as a finger (touch controls)
    int width = 0, height = 0;  // drawable pixels
    std::string rendererName, glVersion;
    bool gles = false;
    // Kept because SDL counts subsystem starts, so the quit must name the same set; the controller
    // part is missing if it failed to start.
    Uint32 sdlSystems = 0;  // the SDL subsystems this display started
    std::unique_ptr<detail::GlRenderer> renderer = std::make_unique<detail::GlRenderer>();
    // The system added by Attach(), null when there is none. Its destructor clears this pointer,
    // so it does not dangle if the system goes first.
    EngineSystem* system = nullptr;
    std::vector<SDL_GameController*> pads;
    // Kept between events because each axis event carries only one coordinate of one stick.
    glm::vec2 leftStick{0.f}, rightStick{0.f};

    void UpdateSize();
    void Frame();
    void HandleKey(const SDL_KeyboardEvent& e);
    glm::vec2 ToPixels(float windowX, float windowY) const;
    void ScreenshotToDataDir();
    bool Save(const std::filesystem::path& path);
};

namespace {

// Joins the runtime's frame: draws and presents in the render phase.
class DisplaySystem final : public EngineSystem {
public:
    // The system and the display may be destroyed in either order. If the system goes first it
    // clears the display's pointer to it; if the display goes first it calls Detach(), after which
    // Render() does nothing.
    explicit DisplaySystem(Display::Impl* d) : display_(d) {}
    ~DisplaySystem() override {
        if (display_) display_->system = nullptr;
    }
    void Render() override {
        if (display_) display_->Frame();
    }
    void Detach() { display_ = nullptr; }

private:
    Display::Impl* display_;
};

}  // namespace

void Display::Impl::UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // The drawable size is in pixels and can exceed the window size on a high-DPI screen. The
    // window size only stands in when no drawable size is given.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window, &w, &h);
    // Screen is told only when the size changes.
    if (w == width && h == height) return;
    width = std::max(w, 1);
    height = std::max(h, 1);
    Screen::SetSize(width, height);
}

// Scales window units to drawable pixels and flips y. With an 800x600 window and a 1600x1200
// drawable, the event position (200, 150) becomes (400, 900). A window size of zero falls back to
// a scale of 1 instead of dividing by it.
glm::vec2 Display::Impl::ToPixels(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const float sx = ww > 0 ? float(width) / float(ww) : 1.f, sy = wh > 0 ? float(height) / float(wh) : 1.f;
    return {x * sx, float(height) - y * sy};  // Input's origin is the bottom-left corner
}

void Display::Impl::Frame() {
    // Once closed, nothing more is drawn, whether the call comes from the runtime, RenderNow() or
    // a screenshot.
    if (closed) return;
    // Asked again here so that a resize whose event has not been pumped yet is still drawn at the
    // right size.
    UpdateSize();
    // In the second frame: the first (the splash) needs none of it.
    if (renderer->framesDrawn() == 1) renderer->WarmUp();
    renderer->DrawFrame(width, height);
    renderer->Present(width, height);
    SDL_GL_SwapWindow(window);
}

bool Display::Impl::Save(const std::filesystem::path& path) {
    // A frame is drawn, and shown, only when there is none to read yet. On a closed display
    // Frame() does nothing, so the result then rests with ReadScreen().
    if (!renderer->hasFrame()) Frame();
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!renderer->ReadScreen(rgb, w, h)) {
        Log::Error("Display: no frame to save as a screenshot.");
        return false;
    }
    Texture2D tex(w, h, TextureFormat::RGB24);
    tex.data() = std::move(rgb);
    const auto png = tex.EncodeToPNG();
    if (png.empty()) return false;
    std::string error;
    // The PNG bytes are passed as a view, not copied, so png has to live until the call returns.
    // On failure a previous file at this path keeps its content.
    if (!WritePrivateFileAtomically(path, {reinterpret_cast<const char*>(png.data()), png.size()}, error)) {
        Log::Error("Display: cannot write the screenshot {}: {}", path.string(), error);
        return false;
    }
    return true;
}

void Display::Impl::ScreenshotToDataDir() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const auto path = DataDir::File(std::string("Screenshot-") + stamp + ".png");
    if (Save(path)) Log::Info("Screenshot saved: {}", path.string());
}

// Window shortcuts act on the first press only, since auto-repeat would toggle full screen over
// and over while F11 is held. The key then still goes to Input, so the game also sees F11, F12 and
// Escape, and repeats arrive there as further presses.
void Display::Impl::HandleKey(const SDL_KeyboardEvent& e) {
    const bool down = e.type == SDL_KEYDOWN;
    if (down && !e.repeat) {
        if (e.keysym.sym == SDLK_F11 && !offscreen) {
            fullscreen = !fullscreen;
            SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        } else if (e.keysym.sym == SDLK_F12) {
            ScreenshotToDataDir();
        } else if (e.keysym.sym == SDLK_ESCAPE && Input::pointerCaptured()) {
            // Desktop convenience: Escape always gives the mouse back.
            Input::SetPointerCaptured(false);
        }
    }
    if (auto k = MapKey(e.keysym.sym)) Input::InjectKey(*k, down);
}

// Looks through the drivers SDL was built with, without starting any, so it can be called before
// Open().
bool Display::OffscreenAvailable() {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (std::string_view(SDL_GetVideoDriver(i)) == "offscreen") return true;
    return false;
}

std::unique_ptr<Display> Display::Open(const DisplayOptions& options, std::string* error) {
    // The failing exits below go through here: the reason reaches both the caller, if it asked for
    // it, and the log, and the result is null.
    auto fail = [&](const std::string& why) -> std::unique_ptr<Display> {
        if (error) *error = why;
        Log::Warning("Display: {}", why);
        return nullptr;
    };
    // With neither variable set there is no desktop to open a window on, so the display goes
    // off-screen even if the options did not ask for it. One of the two is enough for a window.
    const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    const bool offscreen = options.offscreen || noDisplay;
    // Hints last for the whole process and are read when video starts. The reset undoes the choice
    // of an earlier off-screen Open(), which would otherwise keep this one off-screen too.
    if (offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Touch screens send finger events; mouse events are not synthesised
    // from them (nor the other way round) so the interface sees one pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    [[maybe_unused]] DriverStartupLeaksIgnored driverStartup;
    Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
    if (SDL_InitSubSystem(systems) != 0) {
        // Controllers are optional; try again without them.
        systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
        if (SDL_InitSubSystem(systems) != 0)
            return fail(std::string("cannot start video: ") + SDL_GetError());
    }
    // SDL applies these attributes when it creates the window and the context, so they must be set
    // before both. Both kinds share major version 3; the minor one is 0 for ES and 3 for desktop.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    const char* contextName = options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3";
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Allowing high DPI is what lets the drawable be larger than the window, hence the conversions
    // in UpdateSize() and ToPixels().
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen && !offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window) {
        // The error text is copied before the clean-up, because later SDL calls may replace it.
        std::string why = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(systems);
        return fail(why);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::string why = std::string("cannot create an ") + contextName + " context: " + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(systems);
        return fail(why);
    }
    // The swap interval, the GL queries and the renderer's set-up below all act on the current
    // context.
    SDL_GL_MakeCurrent(window, context);
    // Adaptive vsync first (a late frame tears instead of waiting a whole refresh), then plain.
    bool vsync = false;
    // Asking for -1 fails where adaptive vsync is not supported, and only then is 1 tried.
    // Off-screen frames have no refresh to wait for.
    if (options.vsync && !offscreen)
        vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);

    auto impl = std::make_unique<Impl>();
    impl->sdlSystems = systems;
    impl->window = window;
    impl->context = context;
    impl->offscreen = offscreen;
    // A successful request is not proof enough: the interval is read back, and vsync() reports
    // false if it is 0.
    impl->vsync = vsync && SDL_GL_GetSwapInterval() != 0;
    impl->fullscreen = options.fullscreen && !offscreen;
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, which must not be used to build a std::string.
    impl->rendererName = name ? name : "unknown";
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    impl->glVersion = version ? version : "unknown";
    // The driver may give more than asked, never the other kind.
    impl->gles = !epoxy_is_desktop_gl();
    // epoxy gives the version as ten times the major plus the minor, so 3.0 is 30 and 3.3 is 33.
    // Asking for ES and getting desktop 4.6 is refused by the first test although 46 passes the
    // second.
    if (impl->gles != options.gles || epoxy_gl_version() < 30) {
        std::string why = std::string("asked for an ") + contextName + " context, got " + impl->glVersion;
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(systems);
        return fail(why);
    }
    std::string why;
    if (!impl->renderer->Init(&why)) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(systems);
        return fail("renderer set-up failed: " + why);
    }
    // Sets Screen before the first frame, so a camera's aspect is already right for code that runs
    // earlier.
    impl->UpdateSize();
    std::unique_ptr<Display> d(new Display(std::move(impl)));
    SetActiveRenderBackend(d->impl_->renderer.get());
    // Without a current runtime the display stays unattached, and frames come only from
    // RenderNow() until Attach() is called.
    if (Runtime::HasCurrent()) d->Attach(Runtime::Current());
    Log::Info("Display: {}x{} {} on {} ({})", d->width(), d->height(), offscreen ? "off-screen" : "window",
              d->rendererName(), d->glVersion());
    return d;
}

Display::Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Display::~Display() {
    [[maybe_unused]] DriverStartupLeaksIgnored driverShutdown;
    // Must come before impl_ goes away, since the system may live on and its Render() would follow
    // a dangling pointer.
    if (impl_->system) static_cast<DisplaySystem*>(impl_->system)->Detach();
    // Cleared only if it is still this display's renderer; another display may have taken its
    // place since.
    if (ActiveRenderBackend() == impl_->renderer.get()) SetActiveRenderBackend(nullptr);
    // Controllers have to be closed while their SDL subsystem is still running.
    for (auto* p : impl_->pads) SDL_GameControllerClose(p);
    if (impl_->relativeMouse) SDL_SetRelativeMouseMode(SDL_FALSE);
    // Another context may be current by now, and the renderer's GL objects must be deleted in the
    // one they belong to.
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    impl_->renderer.reset();  // GL objects go while the context lives
    SDL_GL_DeleteContext(impl_->context);
    SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(impl_->sdlSystems);
}

// Moves the display to a runtime. The old system is detached first, so it neither draws a second
// time nor clears the new pointer when it is destroyed later.
void Display::Attach(Runtime& runtime) {
    if (impl_->system) static_cast<DisplaySystem*>(impl_->system)->Detach();
    impl_->system = &runtime.AddSystem<DisplaySystem>(impl_.get());
}

bool Display::PumpEvents() {
    Impl& d = *impl_;
    SDL_Event e;
    // Runs until the queue is empty. A close request only sets a flag, so events queued behind it
    // are still handled.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                d.closed = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) d.UpdateSize();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys released while another window has the focus send no event here; without
                    // the reset they would stay held down.
                    Input::ResetAll();
                    Input::SetPointerCaptured(false);
                }
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) d.closed = true;
                // A minimised window is a game in the background, as on a phone.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) AppLifecycle::EnterBackground();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) AppLifecycle::EnterForeground();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                AppLifecycle::EnterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                AppLifecycle::EnterForeground();
                break;
            case SDL_APP_TERMINATING:
                // The system ends the app: quit in order, saving on the way out.
                d.closed = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                d.HandleKey(e.key);
                break;
            case SDL_TEXTINPUT:
                Input::InjectText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                // Skips mouse events that SDL made from touches. The hints set in Open() turn
                // these off already; this check keeps one touch from counting twice if they still
                // come.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // While the left button plays the finger, motion drags that finger and the mouse
                // position stays put. With the button up, motion is handled as ordinary mouse
                // movement even in touch play.
                if (Input::touchControls() && d.mouseFinger) {
                    Input::InjectTouch(Input::kMouseFingerId, d.ToPixels(float(e.motion.x), float(e.motion.y)), true);
                    break;
                }
                Input::InjectMousePosition(d.ToPixels(float(e.motion.x), float(e.motion.y)));
                {
                    // Converting two points and subtracting cancels the offset and leaves the
                    // scale and the flip. At scale 2 and height 1200, a movement of (3, 5) gives
                    // (6, 1190) - (0, 1200) = (6, -10): downwards is negative.
                    const glm::vec2 a = d.ToPixels(0, 0),
                                    b = d.ToPixels(float(e.motion.xrel), float(e.motion.yrel));
                    Input::InjectMouseMotion(b - a);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // In touch play the other buttons still go through the mouse path below.
                if (Input::touchControls() && e.button.button == SDL_BUTTON_LEFT) {
                    // Touch play on desktop: the left button is one finger, down to up.
                    d.mouseFinger = down;
                    Input::InjectTouch(Input::kMouseFingerId, d.ToPixels(float(e.button.x), float(e.button.y)), down);
                    break;
                }
                // The position goes first, so the click lands where it happened even if no motion
                // event came before it.
                Input::InjectMousePosition(d.ToPixels(float(e.button.x), float(e.button.y)));
                if (e.button.button == SDL_BUTTON_LEFT) Input::InjectMouseButton(MouseButton::Left, down);
                if (e.button.button == SDL_BUTTON_RIGHT) Input::InjectMouseButton(MouseButton::Right, down);
                if (e.button.button == SDL_BUTTON_MIDDLE) Input::InjectMouseButton(MouseButton::Middle, down);
                break;
            }
            case SDL_MOUSEWHEEL:
                // The precise value keeps the fractions of a notch that smooth wheels and
                // touchpads send.
                Input::InjectScroll(e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window with y downwards, so they
                // scale straight to pixels: (0.25, 0.25) on 1600x1200 is (400, 900).
                const glm::vec2 p(e.tfinger.x * float(d.width), (1.f - e.tfinger.y) * float(d.height));
                // SDL's finger id has 64 bits; the mask keeps the low 31, so the int is not
                // negative. Down and motion both report a finger that is touching, and only up
                // ends it.
                Input::InjectTouch(int(e.tfinger.fingerId & 0x7fffffff), p, e.type != SDL_FINGERUP);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // For this event "which" is a device index, while in the removal event it is an
                // instance id. That is why the removal below looks up each pad's instance id. A
                // pad that fails to open is ignored.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    d.pads.push_back(pad);
                    Input::InjectGamepad(true);
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                std::erase_if(d.pads, [&](SDL_GameController* p) {
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != e.cdevice.which)
                        return false;
                    SDL_GameControllerClose(p);
                    return true;
                });
                // Input is told that the gamepad is gone only when the last one leaves.
                if (d.pads.empty()) Input::InjectGamepad(false);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                // The axis runs from -32768 to 32767, so the lowest value would give slightly less
                // than -1 without the clamp.
                const float v = std::max(float(e.caxis.value) / 32767.f, -1.f);
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX:
                        d.leftStick.x = v;
                        break;
                    case SDL_CONTROLLER_AXIS_LEFTY:
                        d.leftStick.y = -v;
                        break;  // up is positive for us
                    case SDL_CONTROLLER_AXIS_RIGHTX:
                        d.rightStick.x = v;
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTY:
                        d.rightStick.y = -v;
                        break;
                    default:
                        break;
                }
                // Both sticks are sent after any axis event, trigger axes included, which change
                // neither. All pads share this one pair of sticks, so the last one moved sets the
                // value.
                Input::InjectGamepadStick(true, d.leftStick);
                Input::InjectGamepadStick(false, d.rightStick);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (auto b = MapPadButton(e.cbutton.button))
                    Input::InjectGamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default:
                break;
        }
    }
    // The game decides when it holds the pointer; the window follows.
    const bool want = Input::pointerCaptured() && !d.offscreen;
    // Escape and a lost focus only clear Input's flag; this step then frees the real mouse in the
    // same call. Off-screen displays never ask for relative mode.
    if (want != d.relativeMouse) {
        d.relativeMouse = want;
        SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
    }
    return !d.closed;
}

// With no event buffer SDL leaves the event in the queue, so PumpEvents() still gets it. A
// negative timeout becomes 0, which only checks and does not wait.
bool Display::WaitForEvents(int timeoutMs) {
    return SDL_WaitEventTimeout(nullptr, std::max(timeoutMs, 0)) == 1;
}

// Draws and presents at once, outside the runtime's render phase, and needs no attached runtime.
void Display::RenderNow() {
    impl_->Frame();
}

bool Display::SaveScreenshot(const std::filesystem::path& path) {
    return impl_->Save(path);
}

int Display::width() const {
    return impl_->width;
}
int Display::height() const {
    return impl_->height;
}

void Display::Resize(int w, int h) {
    // A full-screen window takes its size from the desktop, so the request is dropped, not
    // remembered.
    if (impl_->fullscreen) return;
    SDL_SetWindowSize(impl_->window, std::max(w, 1), std::max(h, 1));
    // Updates width(), height() and Screen without waiting for the size event. If the window
    // system applies the change later, that event or the next frame picks it up.
    impl_->UpdateSize();
}

bool Display::fullscreen() const {
    return impl_->fullscreen;
}

// Shares its flag with the F11 shortcut, so the two stay in step. Off-screen displays ignore the
// request, and so does one already in the wanted mode.
void Display::SetFullscreen(bool on) {
    if (impl_->offscreen || on == impl_->fullscreen) return;
    impl_->fullscreen = on;
    SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    impl_->UpdateSize();
}

bool Display::offscreen() const {
    return impl_->offscreen;
}
bool Display::closed() const {
    return impl_->closed;
}
int Display::framesDrawn() const {
    return impl_->renderer->framesDrawn();
}
int Display::drawCalls() const {
    return impl_->renderer->drawCalls();
}
int Display::meshTriangles() const {
    return impl_->renderer->meshTriangles();
}
int Display::pointLitDraws() const {
    return impl_->renderer->pointLitDraws();
}
// The state read back from the driver when the display was opened, not the option that was asked
// for.
bool Display::vsync() const {
    return impl_->vsync;
}
const std::string& Display::rendererName() const {
    return impl_->rendererName;
}
const std::string& Display::glVersion() const {
    return impl_->glVersion;
}
bool Display::gles() const {
    return impl_->gles;
}

}  // namespace engine
