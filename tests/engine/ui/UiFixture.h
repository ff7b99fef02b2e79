/*
 * The fixture sets the shared screen size and safe area before a test and restores them after it,
 * so a test that resizes the screen does not affect the next. Tests make a canvas first, hang
 * elements from its transform, and add an event system only when they need taps. The builders
 * return references to parts of the live scene, which the test does not own.
 */
#pragma once
// Small builders for interface tests: a 1920x1080 screen, canvases and
// elements placed by centre and size in reference pixels.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    // rt is a member, so the Runtime already exists when this body runs, and it still exists while
    // the destructor body restores the screen.
    UiTest() {
        engine::Screen::SetSize(1920, 1080);
        engine::Screen::SetSafeArea({0, 0, 1920, 1080});
    }
    ~UiTest() override {
        engine::Screen::SetSize(1920, 1080);
        engine::Screen::SetSafeArea({0, 0, 1920, 1080});
    }

    engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto& go = engine::GameObject::Create(name);
        go.layer = 5;
        auto& c = go.AddComponent<engine::Canvas>();
        c.sortingOrder = sortingOrder;
        return c;
    }

    // An element with a point anchor at the parent's centre.
    engine::GameObject& MakeElement(const std::string& name, engine::Transform& parent, glm::vec2 centre,
                                    glm::vec2 size) {
        auto& go = engine::GameObject::Create(name, &parent);
        go.layer = 5;
        auto& r = go.AddComponent<engine::RectTransform>();
        // With both anchors on one point, sizeDelta is the whole size. A test that later stretches
        // the element gives these two values another meaning.
        r.anchoredPosition = centre;
        r.sizeDelta = size;
        return go;
    }

    engine::Button& MakeButton(const std::string& name, engine::Transform& parent, glm::vec2 centre,
                               glm::vec2 size, int* clicks) {
        auto& go = MakeElement(name, parent, centre, size);
        go.AddComponent<engine::Image>();
        auto& b = go.AddComponent<engine::Button>();
        // The pointer is captured by value, so the counter must outlive every click on the button.
        // Passing null leaves the button without a listener.
        if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    engine::EventSystem& MakeEventSystem() {
        return engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    }

    // Canvas centre is screen centre at scale 1.
    static glm::vec2 At(glm::vec2 canvasOffset) { return glm::vec2(960.f, 540.f) + canvasOffset; }

    engine::Runtime rt;
};

}  // namespace uitest
