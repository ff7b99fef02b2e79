/*
 * Takes a photo through a scene camera, shows it in two UI frames and keeps the latest one on
 * disk. Start resolves the save path and reloads the previous photo. CaptureToUI starts a routine
 * that grabs the pixels, shows them, writes them and then runs the flash and the panel timer side
 * by side. The save path is set only in Start, so a capture relies on Start having run.
 */
#include "game/pranks/CameraCaptureDisplay.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PrivateFile.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"

namespace game {

void CameraCaptureDisplay::Start() {
    savedImagePath_ = engine::DataDir::File(FileName);
    engine::Log::Info("📂 Screenshot save path: " + savedImagePath_.string());
    std::error_code ec;
    // Having no photo yet is normal, so this returns without logging. With the error_code
    // overloads a failed lookup gives false instead of throwing.
    if (!std::filesystem::exists(savedImagePath_, ec)) return;
    if (!std::filesystem::is_regular_file(savedImagePath_, ec)) {
        engine::Log::Error("❌ The last screenshot at " + savedImagePath_.string() +
                           " is not a file; the frames keep their picture.");
        return;
    }
    std::ifstream in(savedImagePath_, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto picture = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGB24);
    // A file that could not be opened has its fail bit set without the end-of-file bit, so it is
    // reported here, apart from an empty or undecodable one below.
    if (!in.good() && !in.eof()) {
        engine::Log::Error("❌ Could not read the last screenshot at " + savedImagePath_.string() +
                           "; the frames keep their picture.");
        return;
    }
    if (bytes.empty() || !picture->LoadImage(bytes)) {
        engine::Log::Error("❌ The last screenshot at " + savedImagePath_.string() +
                           " is not a picture; the frames keep theirs.");
        return;
    }
    Show(picture);
    engine::Log::Info("✅ Loaded last saved screenshot at startup!");
}

void CameraCaptureDisplay::CaptureToUI() {
    StartRoutine(CaptureRoutine());
}

void CameraCaptureDisplay::Show(const std::shared_ptr<engine::Texture2D>& picture) {
    if (displayImage) displayImage->texture = picture;
    if (displayImage1) displayImage1->texture = picture;
}

engine::Routine CameraCaptureDisplay::CaptureRoutine() {
    co_await engine::EndOfFrame{};
    if (!engine::Graphics::available()) {
        engine::Log::Warning("📷 No picture taken: nothing is drawn without a display (headless).");
        co_return;
    }
    if (!targetCamera) {
        engine::Log::Error("❌ The photo camera has no camera to take the picture with.");
        co_return;
    }
    // Once the panel is up, each way out of this routine must start PanelRoutine, or the panel
    // would stay open.
    if (displayImage1Canvas) displayImage1Canvas->SetActive(true);
    if (cameraPanel) cameraPanel->SetActive(true);
    // An off-screen target of the screen's size, released as soon as the pixels are copied.
    auto picture = engine::Graphics::CaptureCamera(*targetCamera, engine::Screen::width(), engine::Screen::height());
    if (!picture) {
        engine::Log::Error("❌ The picture could not be taken.");
        StartRoutine(PanelRoutine());
        co_return;
    }
    Show(picture);
    // FlashRoutine also plays the shutter sound, so a failed save skips both, while the photo is
    // already in the frames.
    if (!Save(*picture)) {
        StartRoutine(PanelRoutine());
        co_return;
    }
    engine::Log::Info("📸 Picture captured and saved at: " + savedImagePath_.string());
    StartRoutine(FlashRoutine());
    StartRoutine(PanelRoutine());
}

// A failed write never leaves half a picture behind, and the photo is the player's alone.
bool CameraCaptureDisplay::Save(const engine::Texture2D& picture) {
    const std::vector<uint8_t> png = picture.EncodeToPNG();
    // Stands for the empty-encoding case: the || then stops before the writer runs, so nothing
    // overwrites this text.
    std::string error = "the picture could not be encoded";
    if (png.empty() ||
        !engine::WritePrivateFileAtomically(savedImagePath_, {reinterpret_cast<const char*>(png.data()), png.size()},
                                            error)) {
        engine::Log::Error("❌ Could not save the picture at " + savedImagePath_.string() + ": " + error);
        return false;
    }
    return true;
}

engine::Routine CameraCaptureDisplay::FlashRoutine() {
    if (shutterSound) shutterSound->Play();
    if (!flashImage) co_return;
    float alpha = 0.f;
    // Tests the image on each call, because it can go away while the routine waits between frames.
    auto apply = [this](float a) {
        if (flashImage) flashImage->color = {1.f, 1.f, 1.f, a};
    };
    apply(alpha);
    // Activated only after alpha is set to 0, so the colour left by an earlier flash never shows.
    flashImage->gameObject().SetActive(true);
    // In fast (about 1/6 s), out slower (about 1/2 s).
    for (;;) {
        co_await engine::NextFrame{};
        // Steps scale with frame time: at 60 frames a second this adds 0.1 a frame, and the fade
        // out below takes off about 0.033.
        alpha += 6.f * engine::Time::deltaTime();
        if (alpha > 1.f) {
            apply(1.f);
            alpha = 1.f;
            break;
        }
        apply(alpha);
    }
    for (;;) {
        co_await engine::NextFrame{};
        alpha -= 2.f * engine::Time::deltaTime();
        // Leaves before a negative alpha is applied; hiding the image finishes the fade.
        if (alpha < 0.f) break;
        apply(alpha);
    }
    if (flashImage) flashImage->gameObject().SetActive(false);
}

engine::Routine CameraCaptureDisplay::PanelRoutine() {
    co_await engine::Seconds(5.f);
    if (cameraPanel) cameraPanel->SetActive(false);
}

}  // namespace game
