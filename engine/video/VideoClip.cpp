/*
 * Builds clips whose pictures are computed on demand, and paints single frames of them. Create
 * brings length, rate and size into usable ranges, and TestPattern goes through it with a
 * generator of its own. Render turns a frame number into a time, hands the generator a buffer
 * already sized for the picture and checks that size again afterwards.
 */
#include "engine/video/VideoClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<VideoClip> VideoClip::Create(std::string name, double lengthSeconds, double frameRate,
                                             int width, int height, Generator generator) {
    auto c = std::make_shared<VideoClip>();
    c->name = std::move(name);
    c->length = std::max(0.0, lengthSeconds);
    c->frameRate = frameRate > 0 ? frameRate : 30;
    c->width = std::max(1, width);
    c->height = std::max(1, height);
    c->generator = std::move(generator);
    return c;
}

std::shared_ptr<VideoClip> VideoClip::TestPattern(std::string name, double lengthSeconds, int width,
                                                  int height, double frameRate) {
    static const uint8_t bars[7][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                       {235, 16, 235},  {235, 16, 16},  {16, 16, 235}};
    const double len = lengthSeconds;
    return Create(std::move(name), lengthSeconds, frameRate, width, height,
                  [len](double t, int w, int h, std::vector<uint8_t>& px) {
                      // The line crosses the picture once per clip length: with len 4 and w 160, t
                      // 1 gives column 40 and t 4 wraps to 0.
                      const int line = len > 0 ? int(std::fmod(t / len, 1.0) * w) : 0;
                      for (int y = 0; y < h; ++y)
                          for (int x = 0; x < w; ++x) {
                              uint8_t* p = &px[(size_t(y) * w + x) * 4];
                              const uint8_t* c = bars[std::min(6, x * 7 / w)];
                              const bool mark = x == line;
                              p[0] = mark ? 0 : c[0];
                              p[1] = mark ? 0 : c[1];
                              p[2] = mark ? 0 : c[2];
                              p[3] = 255;
                          }
                  });
}

int64_t VideoClip::frameCount() const {
    if (length <= 0) return 1;
    // A partial last frame counts, so 30.3 becomes 31; the small subtraction keeps rounding noise
    // such as 90.0000000001 at 90.
    return std::max<int64_t>(1, int64_t(std::ceil(length * frameRate - 1e-9)));
}

void VideoClip::Render(int64_t index, VideoFrame& out) const {
    out.width = width;
    out.height = height;
    out.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    out.index = index;
    if (!generator) return;
    generator(double(index) / frameRate, width, height, out.rgba);
    // The generator gets the vector by reference and may resize it, so the size is checked before
    // anyone indexes it by width and height.
    if (out.rgba.size() != size_t(width) * size_t(height) * 4) {
        Log::Error("VideoClip '{}': generator returned {} bytes for a {}x{} frame; showing black", name,
                   out.rgba.size(), width, height);
        out.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    }
}

}  // namespace engine
