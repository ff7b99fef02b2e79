#pragma once
// CutsceneCaptions: the subtitle line under the cutscene, following the
// video's playback time. Each caption shows from its start time until the
// next one starts; before the first one the line is empty.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
class VideoPlayer;
}  // namespace engine

namespace game {

class CutsceneCaptions : public engine::Behaviour {
public:
    struct Caption {
        double start = 0;  // seconds into the clip
        std::string text;
    };

    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::Text> captionText;
    std::vector<Caption> captions;  // in order of start time

    // The caption on show at `time` seconds into the clip ("" before the first).
    const std::string& CaptionAt(double time) const;

    void LateUpdate() override;
};

}  // namespace game
