/*
 * Ties a render texture's lifetime to the backend's storage through its id; the destructor also
 * clears the active pointer, which is not owned, so it cannot be left pointing at a destroyed
 * target.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/RenderBackend.h"

namespace engine {

namespace {
RenderTexture* gActive = nullptr;
}

RenderTexture::RenderTexture(int w, int h, int depthBits)
    : width(std::max(w, 1)), height(std::max(h, 1)), depth(depthBits), id_(NextGpuObjectId()) {}

RenderTexture::~RenderTexture() {
    if (gActive == this) gActive = nullptr;
    Release();
}

void RenderTexture::Release() {
    if (auto* b = ActiveRenderBackend()) b->ForgetRenderTexture(id_);
}

RenderTexture* RenderTexture::active() {
    return gActive;
}
void RenderTexture::SetActive(RenderTexture* target) {
    gActive = target;
}

}  // namespace engine
