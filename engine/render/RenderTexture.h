#pragma once
// RenderTexture: an off-screen colour target with an optional depth buffer,
// for cameras (Camera::targetTexture) and raw images. The GPU storage is
// made on first use at the current width and height (changing them remakes
// it) and released with the object. active() is the read source for
// Texture2D::ReadPixels (null: the screen).
#include <cstdint>
#include <string>

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width = 0;
    int height = 0;
    int depth = 24;  // bits of depth buffer; 0 for none
    std::string name;

    uint64_t id() const { return id_; }
    // Drops the GPU storage now (it is remade if the texture is used again).
    void Release();

    static RenderTexture* active();
    static void SetActive(RenderTexture* target);

private:
    uint64_t id_ = 0;
};

}  // namespace engine
