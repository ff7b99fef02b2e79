// The photo camera: the picture file's round trip through the frames, a
// corrupt file at start, headless captures, and captures drawn off-screen
// (saved, flashed, the panel hidden 5 s after each), one of them unwritable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/prefs/DataDir.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Png.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/pranks/CameraCaptureDisplay.h"
#include "support/GameFixture.h"

using engine::GameObject;
using game::CameraCaptureDisplay;

namespace {

// Runs the photo camera against a data directory of the test's own, so that pictures are read and
// written there. Camera() wires up a component with its frames, panel and flash, the first frame
// makes it load the last picture, and CaptureToUI followed by two frames takes a new one. This
// fixture has no display, which gives the headless case; the derived one attaches an off-screen
// display for captures that really draw. Results are read from the textures, the log and the file
// itself.
class CameraCaptureTest : public testsupport::GameFixture {
protected:
    // The override is in place before a test creates a component, so the startup load already
    // looks in this directory. The destructor clears it while the directory object, a member of
    // the base class, still exists.
    CameraCaptureTest() { engine::DataDir::SetOverride(dir.path()); }
    ~CameraCaptureTest() override { engine::DataDir::ClearOverride(); }

    CameraCaptureDisplay& Camera() {
        auto& go = GameObject::Create("cameraCaptureDisplay");
        auto& c = go.AddComponent<CameraCaptureDisplay>();
        auto& camGo = GameObject::Create("Main Camera");
        c.targetCamera = &camGo.AddComponent<engine::Camera>();
        c.displayImage = &GameObject::Create("displayImage").AddComponent<engine::RawImage>();
        c.displayImage1 = &GameObject::Create("displayImage1").AddComponent<engine::RawImage>();
        c.cameraPanel = &GameObject::Create("cameraPanel");
        // Panel and flash start hidden, so finding them active later proves that a capture
        // switched them on.
        c.cameraPanel->SetActive(false);
        c.flashImage = &GameObject::Create("flashImage").AddComponent<engine::Image>();
        c.flashImage->gameObject().SetActive(false);
        return c;
    }
    std::filesystem::path File() const { return dir.path() / CameraCaptureDisplay::FileName; }
};

TEST_F(CameraCaptureTest, TheSavedPictureComesBackAndABrokenOneLeavesTheFramesAlone) {
    {
        // Six RGB pixels, 3 x 2 x 3 = 18 bytes. Width and height differ, so a mix-up of the two
        // would show in the size checks below.
        const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 1, 2, 3, 4, 5, 6};
        const auto png = engine::EncodePng(rgb, 3, 2, 3);
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the camera looks for it.
        std::ofstream(File(), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        auto& c = Camera();
        Frames(1);
        EXPECT_TRUE(logs.Has("📂 Screenshot save path: " + File().string()));
        ASSERT_TRUE(c.displayImage->texture);
        EXPECT_EQ(c.displayImage->texture, c.displayImage1->texture);
        EXPECT_EQ(c.displayImage->texture->width(), 3);
        EXPECT_EQ(c.displayImage->texture->height(), 2);
        EXPECT_TRUE(logs.Has("✅ Loaded last saved screenshot at startup!"));
    }
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << "not a picture at all";
    // A second runtime stands for the next launch of the game. The log is cleared as well, since
    // the success line of the first start would otherwise still be found by the last check.
    engine::Runtime next;
    logs.Clear();
    auto& c = Camera();
    next.RunFrames(1);
    EXPECT_FALSE(c.displayImage->texture);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Error,
                         "❌ The last screenshot at " + File().string() + " is not a picture; the frames keep theirs."));
    EXPECT_FALSE(logs.Has("✅ Loaded last saved screenshot at startup!"));
}

TEST_F(CameraCaptureTest, HeadlessACaptureSaysSoAndWritesNothing) {
    auto& c = Camera();
    Frames(1);
    c.CaptureToUI();
    // Gives the capture frames in which to do its work, so the missing file is not just a matter
    // of looking too early.
    Frames(2);
    EXPECT_TRUE(logs.Has("📷 No picture taken: nothing is drawn without a display (headless)."));
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_FALSE(c.cameraPanel->activeSelf());
    EXPECT_FALSE(c.flashImage->gameObject().activeSelf());
}

class CameraCaptureDrawnTest : public CameraCaptureTest {
protected:
    void SetUp() override {
        // A skip or a failed assertion in SetUp keeps the test body from running, but TearDown
        // still follows; resetting an empty pointer there does nothing.
        if (!engine::Display::OffscreenAvailable()) GTEST_SKIP() << "this SDL build has no off-screen video driver";
        engine::DisplayOptions o;
        o.offscreen = true;
        o.width = 160;
        o.height = 90;
        std::string error;
        display = engine::Display::Open(o, &error);
        ASSERT_TRUE(display) << error;
        display->Attach(rt);
    }
    // Lets go of the display while the runtime it was attached to still exists.
    void TearDown() override { display.reset(); }
    std::unique_ptr<engine::Display> display;
};

TEST_F(CameraCaptureDrawnTest, ACaptureIsSavedFlashedAndItsPanelHiddenFiveSecondsLater) {
    auto& c = Camera();
    Frames(1);
    c.CaptureToUI();
    Frames(2);
    ASSERT_TRUE(logs.Has("📸 Picture captured and saved at: " + File().string()));
    EXPECT_TRUE(c.cameraPanel->activeSelf());
    EXPECT_TRUE(c.flashImage->gameObject().activeSelf());
    ASSERT_TRUE(c.displayImage->texture);
    EXPECT_EQ(c.displayImage->texture, c.displayImage1->texture);
    std::ifstream in(File(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::PngImage png;
    ASSERT_TRUE(engine::DecodePng(bytes, png));
    // The saved picture has the size of the off-screen display opened in SetUp.
    EXPECT_EQ(png.width, 160);
    EXPECT_EQ(png.height, 90);
    EXPECT_EQ(png.channels, 3);
    // The mask keeps just the nine read, write and execute bits, so special mode bits do not
    // affect the comparison. What remains must be exactly read and write for the owner.
    EXPECT_EQ(std::filesystem::status(File()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "a photo is the player's alone";

    RunFor(1.f);
    EXPECT_FALSE(c.flashImage->gameObject().activeSelf()) << "the flash is over in about 2/3 s";
    RunFor(2.f);
    c.CaptureToUI();  // 3 s after the first
    // The clock now stands at about 5.1 s after the first capture and 2.1 s after the second. The
    // panel is hidden all the same: a new capture does not push back the hide that is already due.
    RunFor(2.1f);
    EXPECT_FALSE(c.cameraPanel->activeSelf()) << "the first capture's hide comes 5 s after it";
}

TEST_F(CameraCaptureDrawnTest, APictureThatCannotBeWrittenIsShownButNotSavedOrFlashed) {
    // The inner folder keeps the outer one from being empty, so a plain remove could not clear it
    // out of the way either.
    std::filesystem::create_directories(File() / "in-the-way");  // a folder where the file should go
    auto& c = Camera();
    Frames(1);
    c.CaptureToUI();
    Frames(2);
    EXPECT_TRUE(c.displayImage->texture);
    EXPECT_FALSE(logs.Has("📸 Picture captured and saved at: " + File().string()));
    EXPECT_TRUE(std::any_of(logs.lines.begin(), logs.lines.end(), [&](const testsupport::LogLine& l) {
        // rfind with position 0 tests for a prefix, so whatever the message says after the path is
        // left out of the comparison.
        return l.level == engine::LogLevel::Error && l.text.rfind("❌ Could not save the picture at " + File().string(), 0) == 0;
    }));
    EXPECT_FALSE(c.flashImage->gameObject().activeSelf());
    EXPECT_TRUE(std::filesystem::is_directory(File()));
}

}  // namespace
