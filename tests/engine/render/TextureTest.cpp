/*
 * Checks texture pixels held in memory and their trip through PNG. Textures count rows from the
 * bottom and PNG files from the top, so encoding and decoding must each flip them. A failed
 * LoadImage or ReadPixels leaves the pixels as they were and logs the reason.
 */
#include <gtest/gtest.h>

#include "engine/render/Png.h"
#include "engine/render/Texture2D.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Every pixel distinct so a flipped or shifted row shows up.
std::shared_ptr<Texture2D> Pattern(int w, int h, TextureFormat f) {
    // Both sizes must be at least 2, since the red and green ramps divide by w - 1 and h - 1.
    auto t = Texture2D::Create(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y,
                        {x / float(w - 1), y / float(h - 1), float((x * 7 + y * 3) % 11) / 10.f,
                         f == TextureFormat::RGBA32 ? float((x + y) % 4) / 3.f : 1.f});
    return t;
}

TEST(TextureTest, PngRoundTripKeepsEveryPixelAndTheFormat) {
    for (TextureFormat f : {TextureFormat::RGB24, TextureFormat::RGBA32}) {
        auto src = Pattern(17, 9, f);  // odd sizes catch row padding mistakes
        const auto bytes = src->EncodeToPNG();
        ASSERT_FALSE(bytes.empty());
        // Starts at another size, so LoadImage has to replace the dimensions as well as the
        // pixels.
        auto back = Texture2D::Create(2, 2);
        ASSERT_TRUE(back->LoadImage(bytes));
        EXPECT_EQ(back->width(), 17);
        EXPECT_EQ(back->height(), 9);
        EXPECT_EQ(back->format(), f);
        EXPECT_EQ(back->data(), src->data());
    }
}

TEST(TextureTest, PngFileRowsAreTopFirst) {
    auto t = Texture2D::Create(1, 2, TextureFormat::RGB24);
    t->SetPixel(0, 0, {1, 0, 0, 1});  // bottom: red
    t->SetPixel(0, 1, {0, 0, 1, 1});  // top: blue
    PngImage img;
    ASSERT_TRUE(DecodePng(t->EncodeToPNG(), img));
    // Six bytes for two pixels: RGB24 comes back without alpha, the blue top row first.
    EXPECT_EQ(img.pixels, (std::vector<uint8_t>{0, 0, 255, 255, 0, 0}));
}

TEST(TextureTest, BadImageDataFailsWithALogLineAndKeepsTheTexture) {
    auto good = Pattern(8, 8, TextureFormat::RGBA32)->EncodeToPNG();
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> corrupt = good;
    // A PNG opens with 33 bytes of signature and IHDR and closes with a 12-byte IEND, so both
    // survive here.
    for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;  // header kept, data mangled
    const std::vector<uint8_t> notPng{'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'};
    // The null entry stands for an empty span, which must fail like the others.
    const std::vector<const std::vector<uint8_t>*> inputs{&truncated, &corrupt, &notPng, nullptr};
    for (const auto* bytes : inputs) {
        // A new capture and texture for each input, so the single expected log line belongs to
        // that input alone.
        testsupport::LogCapture log;
        auto t = Pattern(3, 2, TextureFormat::RGB24);
        const auto before = t->data();
        const auto version = t->version();
        EXPECT_FALSE(t->LoadImage(bytes ? std::span<const uint8_t>(*bytes) : std::span<const uint8_t>()));
        EXPECT_EQ(t->width(), 3);
        EXPECT_EQ(t->data(), before);
        EXPECT_EQ(t->version(), version);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, LogLevel::Error);
        EXPECT_NE(log.lines[0].text.find("Texture2D.LoadImage"), std::string::npos);
    }
}

TEST(TextureTest, PixelsClampAtEdgesAndReadPixelsNeedsARenderer) {
    auto t = Texture2D::Create(4, 4, TextureFormat::RGBA32);
    t->SetPixel(3, 3, {0, 1, 0, 1});
    t->SetPixel(9, 9, {1, 0, 0, 1});  // outside: ignored
    // Reads clamp, so (7, 7) gives the corner (3, 3). Had the write to (9, 9) been clamped too,
    // the corner would now be red.
    EXPECT_EQ(t->GetPixel(7, 7), glm::vec4(0, 1, 0, 1));
    testsupport::LogCapture log;
    EXPECT_FALSE(t->ReadPixels(Rect(0, 0, 4, 4), 0, 0));
    EXPECT_TRUE(log.Contains("no renderer"));
    EXPECT_EQ(t->GetPixel(3, 3), glm::vec4(0, 1, 0, 1));
}

}  // namespace
