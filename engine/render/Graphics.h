#pragma once
// Graphics: drawing on request, for game code that takes pictures. Every call
// needs an open Display; without one (headless) it logs a warning and fails,
// and nothing is drawn.
#include <memory>

namespace engine {

class Camera;
class Texture2D;

class Graphics {
public:
    // True while a Display renders frames.
    static bool available();
    // Draws `camera` once now into its targetTexture (or the screen target).
    static bool RenderCamera(Camera& camera);
    // Draws `camera` into an off-screen target of width x height with a depth
    // buffer and returns its pixels as an RGB texture; null without a Display.
    static std::shared_ptr<Texture2D> CaptureCamera(Camera& camera, int width, int height);
};

}  // namespace engine
