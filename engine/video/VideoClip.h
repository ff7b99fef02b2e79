#pragma once
// VideoClip: a video made by code. A generator paints the RGBA picture for
// any time, so cutscenes exist without binary assets. Shared by players; the
// generator must be deterministic for a given time and size.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture in memory: width x height pixels of 8-bit RGBA, rows top to bottom.
struct VideoFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    int64_t index = -1;  // frame number within its clip; -1 when empty
};

class VideoClip {
public:
    using Generator = std::function<void(double time, int width, int height, std::vector<uint8_t>& rgba)>;

    static std::shared_ptr<VideoClip> Create(std::string name, double lengthSeconds, double frameRate,
                                             int width, int height, Generator generator);
    // Moving colour bars with a sweeping line: a stand-in picture for tests and tools.
    static std::shared_ptr<VideoClip> TestPattern(std::string name, double lengthSeconds, int width = 160,
                                                  int height = 90, double frameRate = 30);

    std::string name;
    double length = 0;  // seconds
    double frameRate = 30;
    int width = 0;
    int height = 0;
    Generator generator;

    int64_t frameCount() const;
    // Paints the frame shown at `index` (its start time is index / frameRate).
    void Render(int64_t index, VideoFrame& out) const;
};

}  // namespace engine
