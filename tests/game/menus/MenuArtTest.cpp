#include <gtest/gtest.h>
#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "scenes/menu/MenuArt.h"

namespace {

// The menu pictures are painted in code at two sizes; each must fill its own texture
// (a painter that clipped to the small size left the large airliner blank).
TEST(MenuArtTest, PicturesOfEitherSizeAreDrawnAcrossTheirTexture) {
    for (const char* name : {"airliner", "monkeyFace0", "planeJumbo"}) {
        SCOPED_TRACE(name);
        const auto& tex = *scenes::menu::Picture(name)->texture;
        int minX = tex.width(), maxX = -1;
        for (int y = 0; y < tex.height(); ++y)
            for (int x = 0; x < tex.width(); ++x)
                if (tex.GetPixel(x, y).a > 0.5f) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        ASSERT_GE(maxX, 0) << "nothing drawn";
        EXPECT_GT(maxX - minX, tex.width() / 2) << "the drawing spans most of the texture";
    }
}

}  // namespace
