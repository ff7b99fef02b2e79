/*
 * Checks which camera counts as the main one, the order in which cameras are listed, and the
 * conversions between world, screen and viewport, all by calculation without drawing a frame. The
 * fixture fixes the screen at 1920 x 1080, and expected numbers such as 960 and 540 follow from
 * that size. Tests build cameras through MakeCamera and then change tags, switches, poses or
 * targets before asking the Camera functions again.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1920, 1080); }
    Camera& MakeCamera(const std::string& name, const std::string& tag = "MainCamera") {
        GameObject& go = GameObject::Create(name);
        go.tag = tag;
        return go.AddComponent<Camera>();
    }
    Runtime rt;
};

// Walks through three ways a camera stops counting: its component disabled, its object inactive,
// or its tag changed. Undoing one while applying another makes the answer move between first and
// second.
TEST_F(CameraTest, MainIsTheFirstUsableTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& untagged = MakeCamera("overlay", "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera("first");
    Camera& second = MakeCamera("second");
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    first.SetEnabled(true);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
    first.gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
    second.gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), &second);
    // Destroyed, it is forgotten at the end of the frame: never a dangling pointer.
    Destroy(second.gameObject());
    rt.Step(1.f / 60.f);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
}

TEST_F(CameraTest, LooksDownMinusZWithOpenGLClipConventions) {
    Camera& cam = MakeCamera("cam");
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 100.f;
    const glm::mat4 vp = cam.projectionMatrix() * cam.viewMatrix();
    // Dividing by w turns clip coordinates into the -1 to 1 range: the near plane at 0.5 has to
    // give z = -1 and the far plane at 100 has to give +1.
    auto clip = [&](glm::vec3 p) {
        const glm::vec4 c = vp * glm::vec4(p, 1.f);
        return glm::vec3(c) / c.w;
    };
    EXPECT_NEAR(clip({0, 0, -0.5f}).z, -1.f, 1e-4f);
    EXPECT_NEAR(clip({0, 0, -100.f}).z, 1.f, 1e-4f);
    EXPECT_NEAR(cam.aspect(), 1920.f / 1080.f, 1e-6f);
    const Ray centre = cam.ScreenPointToRay({960, 540});
    EXPECT_NEAR(centre.direction.z, -1.f, 1e-5f);
    EXPECT_NEAR(centre.origin.z, -0.5f, 1e-5f);  // starts on the near plane
    // A point up and to the right lands up and to the right on screen.
    const glm::vec3 s = cam.WorldToScreenPoint({1, 1, -10});
    EXPECT_GT(s.x, 960.f);
    EXPECT_GT(s.y, 540.f);
    // Screen z is the depth along the view axis, not the straight distance, which for (1, 1, -10)
    // would be about 10.1.
    EXPECT_NEAR(s.z, 10.f, 1e-4f);
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, 5}).z, 0.f);  // behind
}

TEST_F(CameraTest, ScreenAndWorldConversionsRoundTrip) {
    const struct {
        const char* what;
        glm::vec3 pos;
        glm::vec3 euler;
        float fov;
        int targetW, targetH;  // 0: the screen
    } poses[] = {
        {"at the origin", {0, 0, 0}, {0, 0, 0}, 60.f, 0, 0},
        {"moved and turned", {3, 1.6f, -2}, {-20, 135, 0}, 60.f, 0, 0},
        {"rolled, wide", {-5, 2, 7}, {10, -30, 15}, 90.f, 0, 0},
        {"into a square texture", {1, 1, 1}, {0, 45, 0}, 40.f, 512, 512},
    };
    const glm::vec3 points[] = {{0.f, 0.f, 0.f}, {1.f, 2.f, -3.f}, {-4.f, 0.5f, 6.f}};
    for (const auto& p : poses) {
        SCOPED_TRACE(p.what);
        Runtime local;
        Camera& cam = MakeCamera("cam");
        cam.transform().localPosition = p.pos;
        cam.transform().SetLocalEulerAngles(p.euler);
        cam.fieldOfView = p.fov;
        // Poses on the screen give size 0, so they get a 1 x 1 texture that is never attached to
        // the camera.
        RenderTexture target(p.targetW > 0 ? p.targetW : 1, p.targetH > 0 ? p.targetH : 1);
        if (p.targetW > 0) {
            cam.targetTexture = &target;
            EXPECT_EQ(cam.pixelWidth(), p.targetW);
            EXPECT_FLOAT_EQ(cam.aspect(), 1.f);
        }
        // Screen points (with depth) to world and back.
        for (glm::vec3 s : {glm::vec3(0, 0, 1), glm::vec3(100, 700, 5), glm::vec3(500, 300, 42)}) {
            // For the 512 x 512 target the point (100, 700) lies outside the picture, so the
            // conversions must not clamp to its edges.
            const glm::vec3 back = cam.WorldToScreenPoint(cam.ScreenToWorldPoint(s));
            EXPECT_NEAR(back.x, s.x, 1e-2f);
            EXPECT_NEAR(back.y, s.y, 1e-2f);
            EXPECT_NEAR(back.z, s.z, 1e-3f);
        }
        for (const glm::vec3& w : points) {
            const glm::vec3 s = cam.WorldToScreenPoint(w);
            if (s.z <= cam.nearClipPlane) continue;  // behind: no ray reaches it
            const glm::vec3 back = cam.ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::distance(back, w), 0.f, 1e-3f);
            // The pick ray through that pixel passes through the point.
            const Ray r = cam.ScreenPointToRay(glm::vec2(s));
            // The dot product is the distance along the ray to the point nearest w, which holds
            // only if the direction has length one.
            const glm::vec3 along = r.GetPoint(glm::dot(w - r.origin, r.direction));
            EXPECT_NEAR(glm::distance(along, w), 0.f, 1e-3f);
            const glm::vec3 v = cam.WorldToViewportPoint(w);
            const glm::vec2 vs = cam.ViewportToScreenPoint(glm::vec2(v));
            EXPECT_NEAR(vs.x, s.x, 1e-2f);
            EXPECT_NEAR(cam.ScreenToViewportPoint(vs).y, v.y, 1e-5f);
        }
    }
}

TEST_F(CameraTest, AllCamerasInDrawOrder) {
    Camera& a = MakeCamera("a");
    Camera& b = MakeCamera("b", "Untagged");
    Camera& c = MakeCamera("c", "Untagged");
    a.depth = 5;
    b.depth = -1;
    c.depth = 5;
    // Lower depth comes first, so b at -1 leads; a and c tie at 5 and keep the order in which they
    // were created. Tags play no part here, unlike in Camera::main().
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&b, &a, &c}));
    b.SetEnabled(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&a, &c}));
}

}  // namespace
