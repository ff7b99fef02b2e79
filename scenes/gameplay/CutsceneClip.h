#pragma once
// The story clip of the missions, drawn by code: 40 seconds in eight shots
// of five seconds. The first half (0-20 s) brings the monkey from the
// airport through the security check onto the airliner; the second half
// (20-40 s) is the flight and its trouble. Captions go with the shots.
#include <memory>
#include <string>
#include <vector>

#include "engine/video/VideoClip.h"

namespace scenes::level {

inline constexpr double kCutsceneLength = 40.0;

std::shared_ptr<engine::VideoClip> MakeCutsceneClip(int width = 640, int height = 360, double frameRate = 15);

struct CutsceneCaption {
    double start;
    std::string text;
};
const std::vector<CutsceneCaption>& CutsceneCaptionTrack();

}  // namespace scenes::level
