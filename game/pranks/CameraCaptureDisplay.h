#pragma once
// CameraCaptureDisplay: the sandbox's photo camera. A press takes what
// `targetCamera` sees at screen size, shows it in both picture frames with a
// shutter sound and a white flash, and keeps it as "LastScreenshot.png" in the
// data dir (only the latest), so the frames show it again at the next start.
// Headless nothing is drawn, so nothing is taken: one line says so. A picture
// that cannot be written is still shown, but neither saved nor flashed.
#include <filesystem>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace engine {
class Texture2D;
}

namespace game {

class CameraCaptureDisplay : public engine::Behaviour {
public:
    static constexpr const char* FileName = "LastScreenshot.png";

    engine::Ref<engine::Camera> targetCamera;
    engine::Ref<engine::RawImage> displayImage;
    engine::Ref<engine::RawImage> displayImage1;
    engine::Ref<engine::GameObject> displayImage1Canvas;
    engine::Ref<engine::GameObject> cameraPanel;  // shown at each capture, hidden 5 s later
    engine::Ref<engine::Image> flashImage;        // full-screen white; hidden when idle
    engine::Ref<engine::AudioSource> shutterSound;

    void Start() override;
    // Bound to the camera button.
    void CaptureToUI();

    const std::filesystem::path& savedImagePath() const { return savedImagePath_; }

private:
    engine::Routine CaptureRoutine();
    engine::Routine FlashRoutine();
    engine::Routine PanelRoutine();
    void Show(const std::shared_ptr<engine::Texture2D>& picture);
    bool Save(const engine::Texture2D& picture);

    std::filesystem::path savedImagePath_;
};

}  // namespace game
