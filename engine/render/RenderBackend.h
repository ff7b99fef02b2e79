#pragma once
// RenderBackend: what the engine's model types ask of the GPU renderer when
// one exists (a Display is open). Without one every request answers false and
// nothing is drawn, which is how headless runs work.
#include <cstdint>

namespace engine {

class Camera;
class RenderTexture;
class Texture2D;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws one camera now into its target texture (or the screen target).
    virtual bool RenderCamera(Camera& camera) = 0;
    // Copies pixels from `source` (null: the screen target) into dst at (dx, dy).
    virtual bool ReadPixels(RenderTexture* source, int x, int y, int w, int h, Texture2D& dst, int dx,
                            int dy) = 0;
    // GPU copies of model objects that are going away.
    virtual void ForgetTexture(uint64_t id) = 0;
    virtual void ForgetRenderTexture(uint64_t id) = 0;
    virtual void ForgetMesh(uint64_t id) = 0;
};

RenderBackend* ActiveRenderBackend();
void SetActiveRenderBackend(RenderBackend* backend);

// Process-unique ids for GPU-backed model objects (never 0).
uint64_t NextGpuObjectId();

}  // namespace engine
