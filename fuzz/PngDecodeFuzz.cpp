// PNG decoding of any bytes: a picture or a reason, never a crash; a decoded
// picture encodes and decodes back to the same pixels.
#include "engine/render/Png.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PngImage image;
    std::string error;
    if (!engine::DecodePng({data, size}, image, &error)) {
        if (error.empty()) fuzzsupport::Fail("a refused picture gave no reason");
        return 0;
    }
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * size_t(image.channels))
        fuzzsupport::Fail("decoded picture has an inconsistent shape");
    const auto encoded = engine::EncodePng(image.pixels.data(), image.width, image.height, image.channels);
    engine::PngImage again;
    if (encoded.empty() || !engine::DecodePng(encoded, again) || again.pixels != image.pixels)
        fuzzsupport::Fail("a decoded picture does not survive encode and decode");
    return 0;
}
