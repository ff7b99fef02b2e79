/*
 * Passes draw requests to the active render backend and fails when there is none. For a picture it
 * points the camera at a temporary off-screen target, draws through RenderCamera, reads the pixels
 * back into a texture and then restores the state it changed.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

bool Graphics::available() {
    return ActiveRenderBackend() != nullptr;
}

bool Graphics::RenderCamera(Camera& camera) {
    RenderBackend* b = ActiveRenderBackend();
    if (!b) {
        Log::Warning("Graphics.RenderCamera: no renderer is active; nothing drawn.");
        return false;
    }
    return b->RenderCamera(camera);
}

std::shared_ptr<Texture2D> Graphics::CaptureCamera(Camera& camera, int width, int height) {
    if (!ActiveRenderBackend()) {
        Log::Warning("Graphics.CaptureCamera: no renderer is active; no picture taken.");
        return nullptr;
    }
    RenderTexture target(width, height, 24);
    RenderTexture* previousTarget = camera.targetTexture;
    RenderTexture* previousActive = RenderTexture::active();
    camera.targetTexture = &target;
    bool ok = RenderCamera(camera);
    auto tex = Texture2D::Create(width, height, TextureFormat::RGB24);
    if (ok) {
        RenderTexture::SetActive(&target);
        ok = tex->ReadPixels(Rect(0, 0, float(width), float(height)), 0, 0);
        tex->Apply();
    }
    // Runs after a failed draw too: the target is a local, so neither the camera nor the active
    // slot may still point at it once this returns.
    RenderTexture::SetActive(previousActive);
    camera.targetTexture = previousTarget;
    return ok ? tex : nullptr;
}

}  // namespace engine
