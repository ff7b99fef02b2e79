// The same view of "GameScene" rendered through desktop GL 3.3 and through
// OpenGL ES 3.0 (the phone's context): the two screenshots match region by
// region, and the ES run logs no GL error (a call outside the subset would).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/render/Texture2D.h"
#include "support/ScopedTempDir.h"

namespace {

// Runs the game on a scenario; returns its exit status (-1 when it did not exit).
int RunGame(const std::vector<std::string>& args) {
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(SKYMONKEY_EXE)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stdout)) _exit(126);
        execv(SKYMONKEY_EXE, argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::shared_ptr<engine::Texture2D> Load(const std::filesystem::path& png) {
    std::ifstream in(png, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tex = engine::Texture2D::Create(2, 2);
    if (!tex->LoadImage(bytes)) return nullptr;
    return tex;
}

glm::vec3 Mean(const engine::Texture2D& t, int x0, int y0, int w, int h) {
    glm::vec3 sum(0.f);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) sum += glm::vec3(t.GetPixel(x, y));
    return sum / float(w * h);
}

TEST(GlesScreenshotTest, GameSceneLooksTheSameOnDesktopGlAndOnGles) {
    testsupport::ScopedTempDir dir;
    // Boarding, in the cabin: meshes, lights, sky through the door, the HUD.
    const auto script = dir / "view.scn";
    std::ofstream(script) << "mark\n"
                             "pref-set int Mission 0\n"
                             "load GameScene\n"
                             "wait 1\n"
                             "screenshot shot.png\n"
                             "expect-no-errors\n";
    struct Run {
        const char* name;
        std::vector<std::string> extra;
    } runs[] = {{"gl", {}}, {"gles", {"--gles"}}};
    std::shared_ptr<engine::Texture2D> shots[2];
    for (int i = 0; i < 2; ++i) {
        const auto data = dir / runs[i].name;
        std::filesystem::create_directories(data);
        std::vector<std::string> args{"--offscreen", "--window", "640x360", "--seed", "1", "--data-dir",
                                      data.string(), "--scenario", script.string()};
        args.insert(args.end(), runs[i].extra.begin(), runs[i].extra.end());
        // The screenshot path is relative: the run's own folder.
        ASSERT_EQ(chdir(data.c_str()), 0);
        EXPECT_EQ(RunGame(args), 0) << runs[i].name << " run failed (a GL error fails it too)";
        shots[i] = Load(data / "shot.png");
        ASSERT_NE(shots[i], nullptr) << runs[i].name << ": no screenshot";
    }
    ASSERT_EQ(chdir("/"), 0);
    ASSERT_EQ(shots[0]->width(), shots[1]->width());
    ASSERT_EQ(shots[0]->height(), shots[1]->height());

    // 8 x 6 regions; each region's mean colour may differ a little (rounding,
    // precision), never by a missing or wrongly coloured draw.
    const int w = shots[0]->width(), h = shots[0]->height(), cols = 8, rows = 6;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int x = c * w / cols, y = r * h / rows, rw = w / cols, rh = h / rows;
            const glm::vec3 a = Mean(*shots[0], x, y, rw, rh), b = Mean(*shots[1], x, y, rw, rh);
            const glm::vec3 d = glm::abs(a - b);
            EXPECT_LT(std::max({d.r, d.g, d.b}), 0.04f) << "region " << c << "," << r;
        }
}

}  // namespace
