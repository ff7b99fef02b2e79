/*
 * Looks up the caption for the video's present time and writes it to the text only when it
 * changed.
 */
#include "game/missions/CutsceneCaptions.h"

#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

namespace game {

const std::string& CutsceneCaptions::CaptionAt(double time) const {
    static const std::string kNone;
    const std::string* shown = &kNone;
    for (const auto& c : captions) {
        // Relies on ascending starts: with captions at 2 and 5, time 4 stops at the second and
        // keeps the first.
        if (c.start > time) break;
        shown = &c.text;
    }
    return *shown;
}

void CutsceneCaptions::LateUpdate() {
    if (!videoPlayer || !captionText) return;
    const std::string& line = CaptionAt(videoPlayer->time());
    if (captionText->text != line) captionText->text = line;
}

}  // namespace game
