/*
 * Drives the interface widgets through their setters and through taps at screen points, then
 * checks the value, the visible parts and the notifications. Most tests build a canvas, an element
 * with a widget and, where taps are needed, an event system. Listeners append to a list, so one
 * comparison covers the number, order and content of the calls. The last two tests cover pictures:
 * copying video frames into a texture, and sizing an element from its image.
 */
#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using uitest::UiTest;

namespace {

class WidgetsTest : public UiTest {};

// set goes to SetValue, and expected is what value() must return afterwards. min may be larger
// than max.
struct SliderCase {
    float min, max;
    bool whole;
    float set, expected;
};

TEST_F(WidgetsTest, SliderValueIsClampedAndRounded) {
    // Whole numbers round to the nearest, so 3.6 gives 4. In the reversed range from 5 to 1,
    // setting 7 stops at 5, the larger end. NaN has its own row because comparisons with it are
    // false, so a clamp built only on comparisons could let it through; it must give the minimum.
    const SliderCase cases[] = {
        {0, 1, false, -1.f, 0.f},
        {0, 1, false, 2.f, 1.f},
        {0, 1, false, 0.25f, 0.25f},
        {0, 10, true, 3.6f, 4.f},
        {0, 10, true, 11.f, 10.f},
        {5, 1, false, 7.f, 5.f},  // reversed range
        {0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0.f},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    for (const auto& c : cases) {
        auto& s = MakeElement("Slider", canvas.transform(), {0, 0}, {400, 40}).AddComponent<Slider>();
        s.minValue = c.min;
        s.maxValue = c.max;
        s.wholeNumbers = c.whole;
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected) << "set " << c.set << " in [" << c.min << ", " << c.max << "]";
    }
}

TEST_F(WidgetsTest, SliderNotifiesOnlyRealChangesAndNeverWithoutNotify) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& go = MakeElement("Music", canvas.transform(), {0, 0}, {400, 40});
    auto& s = go.AddComponent<Slider>();
    // The fill has no size of its own, so its width comes entirely from the anchors: at value 0.2
    // it is 0.2 of the slider's 400, which is 80.
    auto& fill = MakeElement("Fill", go.transform(), {0, 0}, {0, 0}).GetOrAddComponent<RectTransform>();
    s.fillRect = Ref<RectTransform>(&fill);
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s.SetValue(0.5f);
    s.SetValue(0.5f);
    s.SetValue(3.f);  // clamps to 1
    s.SetValue(7.f);  // still 1: no change
    s.SetValueWithoutNotify(0.2f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.f}));
    EXPECT_FLOAT_EQ(s.value(), 0.2f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.2f) << "the fill follows silent changes too";
    EXPECT_NEAR(fill.rect().width, 80.f, 1e-3f);
}

TEST_F(WidgetsTest, SliderTakesTheValueUnderThePointer) {
    Canvas& canvas = MakeCanvas("Canvas");
    EventSystem& es = MakeEventSystem();
    auto& go = MakeElement("Volume", canvas.transform(), {0, 0}, {400, 40});
    go.AddComponent<Image>();
    auto& s = go.AddComponent<Slider>();
    // The slider runs from -200 to 200, so -100 is 100 of 400 along.
    es.Tap(At({-100, 0}));  // a quarter of the way along
    EXPECT_NEAR(s.value(), 0.25f, 1e-4f);
    s.interactable = false;
    // This point would give 0.75, so an unchanged 0.25 shows that the tap was ignored.
    es.Tap(At({100, 0}));
    EXPECT_NEAR(s.value(), 0.25f, 1e-4f);
}

TEST_F(WidgetsTest, FillAmountIsClamped) {
    // Pairs of the amount set and the amount expected. NaN counts as empty, not full.
    const std::pair<float, float> cases[] = {
        {-0.5f, 0.f}, {0.3f, 0.3f}, {1.7f, 1.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    Canvas& canvas = MakeCanvas("Canvas");
    auto& img = MakeElement("Bar", canvas.transform(), {0, 0}, {100, 10}).AddComponent<Image>();
    for (auto [set, expected] : cases) {
        img.SetFillAmount(set);
        EXPECT_FLOAT_EQ(img.fillAmount(), expected) << set;
    }
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndNotifiesChangesOnly) {
    Canvas& canvas = MakeCanvas("Canvas");
    EventSystem& es = MakeEventSystem();
    auto& go = MakeElement("Sound", canvas.transform(), {0, 0}, {80, 80});
    go.AddComponent<Image>();
    auto& t = go.AddComponent<Toggle>();
    auto& check = MakeElement("Check", go.transform(), {0, 0}, {60, 60}).AddComponent<Image>();
    t.graphic = Ref<Graphic>(&check);
    std::vector<bool> seen;
    t.onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    // The toggle starts on, so the first tap turns it off and hides the check mark.
    es.Tap(At({0, 0}));
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(check.enabled());
    // Neither call may notify: the first sets the value it already has, the second is silent but
    // must still show the check mark. Only the tap is left in the list.
    t.SetIsOn(false);
    t.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check.enabled());
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

// Shares one dropdown with a caption, centred 200 above the middle of the canvas. Its options
// start empty; each test adds its own, and seen collects the values notified.
class DropdownTest : public UiTest {
protected:
    DropdownTest() {
        canvas = &MakeCanvas("Canvas");
        es = &MakeEventSystem();
        auto& go = MakeElement("genderDropdown", canvas->transform(), {0, 200}, {400, 80});
        go.AddComponent<Image>();
        dd = &go.AddComponent<Dropdown>();
        caption = &MakeElement("Label", go.transform(), {0, 0}, {400, 80}).AddComponent<Text>();
        // The caption covers the whole dropdown, so it must let the pointer through for taps to
        // reach the dropdown.
        caption->raycastTarget = false;
        dd->captionText = Ref<Text>(caption);
        dd->onValueChanged.AddListener([this](int v) { seen.push_back(v); });
    }
    Canvas* canvas;
    EventSystem* es;
    Dropdown* dd;
    Text* caption;
    std::vector<int> seen;
};

TEST_F(DropdownTest, OptionsValueAndCaption) {
    // Adding options to an empty list shows the first one at once, without a notification.
    dd->AddOptions({"Male", "Female", "Other"});
    EXPECT_EQ(caption->text, "Male");
    dd->SetValue(2);
    EXPECT_EQ(caption->text, "Other");
    dd->SetValue(9);  // beyond the list: stays at the last option, no change
    EXPECT_EQ(dd->value(), 2);
    dd->SetValueWithoutNotify(0);
    EXPECT_EQ(caption->text, "Male");
    dd->options[0].text = "Man";
    EXPECT_EQ(caption->text, "Male") << "edits of options show after a refresh";
    dd->RefreshShownValue();
    EXPECT_EQ(caption->text, "Man");
    dd->ClearOptions();
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(caption->text, "");
    // Only SetValue(2) notified. The index 9 was held at 2, which was already the value, and the
    // silent set, the refresh and the clearing report nothing.
    EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST_F(DropdownTest, OpenListChoosesTheTappedItemOrClosesOnATapElsewhere) {
    dd->AddOptions({"18-24", "25-34", "35-44"});
    es->Tap(At({0, 200}));
    ASSERT_TRUE(dd->isExpanded());
    auto items = dd->listItems();
    ASSERT_EQ(items.size(), 3u);
    // The rectangle is copied while the list is open, since the tap on it closes the list.
    const Rect third = items[2]->GetComponent<RectTransform>()->screenRect();
    // Screen y grows upwards. The dropdown's centre is at 540 + 200 and half its height is 40, so
    // its lower edge is at 700 and the third item must lie wholly below that.
    EXPECT_LT(third.yMax(), 200.f + 540.f - 40.f) << "the list opens below the dropdown";
    es->Tap(third.center());
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(caption->text, "35-44");

    es->Tap(At({0, 200}));
    ASSERT_TRUE(dd->isExpanded());
    es->Tap(At({800, -450}));  // nowhere near the list
    EXPECT_FALSE(dd->isExpanded());
    // Closing by a tap elsewhere keeps the earlier choice and adds no second notification.
    EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST_F(WidgetsTest, InputFieldTypesWithinItsLimitAndEndsEditWhenFocusLeaves) {
    Canvas& canvas = MakeCanvas("Canvas");
    EventSystem& es = MakeEventSystem();
    auto& go = MakeElement("nameField", canvas.transform(), {0, 0}, {400, 80});
    go.AddComponent<Image>();
    auto& field = go.AddComponent<InputField>();
    auto& shown = MakeElement("Text", go.transform(), {0, 0}, {400, 80}).AddComponent<Text>();
    auto& hint = MakeElement("Placeholder", go.transform(), {0, 0}, {400, 80}).AddComponent<Text>();
    // Both texts cover the field and would otherwise catch the tap meant to focus it.
    shown.raycastTarget = hint.raycastTarget = false;
    field.textComponent = Ref<Text>(&shown);
    field.placeholder = Ref<Graphic>(&hint);
    field.characterLimit = 5;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    field.AppendTyped("ignored");
    EXPECT_EQ(field.text(), "") << "typing needs focus";
    es.Tap(At({0, 0}));
    ASSERT_TRUE(field.isFocused());
    // In UTF-8 this is five characters but six bytes, as ë takes two. It fills the limit exactly,
    // so the next append adds nothing.
    field.AppendTyped("Zoë M");
    field.AppendTyped("onkey");
    EXPECT_EQ(field.text(), "Zoë M") << "five characters, not five bytes";
    // Each backspace removes one character, first the M and then the space.
    field.AppendTyped("\b\b");
    EXPECT_EQ(shown.text, "Zoë");
    EXPECT_FALSE(hint.enabled());
    // A tap away from the field takes its focus, and that ends the edit: one call, with the final
    // text and not the steps before it.
    es.Tap(At({800, 400}));
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Zoë"}));
}

}  // namespace

namespace {

TEST_F(WidgetsTest, RawImageShowsTheVideoFrameRightSideUp) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& screenGo = MakeElement("AdVideo", canvas.transform(), {0, 0}, {320, 180});
    auto& raw = screenGo.AddComponent<RawImage>();
    auto& player = screenGo.AddComponent<VideoPlayer>();
    player.SetClip(VideoClip::TestPattern("Bars", 2.0, 32, 18));
    raw.videoPlayer = Ref<VideoPlayer>(&player);
    EXPECT_EQ(raw.currentTexture(), nullptr) << "nothing to show before the clip is prepared";
    player.Play();
    // Gives the player a few frames to prepare the clip and deliver a picture.
    rt.RunFrames(4);
    auto tex = raw.currentTexture();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 32);
    const VideoFrame& f = player.CurrentFrame();
    // The video's first row is the top of the picture.
    const glm::vec4 topLeft(f.rgba[0] / 255.f, f.rgba[1] / 255.f, f.rgba[2] / 255.f, f.rgba[3] / 255.f);
    // Texture rows count from the bottom, so the video's first row lands in row 17 of 18. A copy
    // without the flip would put it in row 0.
    EXPECT_EQ(tex->GetPixel(0, 17), topLeft);
    const uint64_t version = tex->version();
    EXPECT_EQ(raw.currentTexture()->version(), version) << "the same frame is not copied again";
    // Half a second brings a later video frame, which must be copied and so raise the version.
    rt.RunFor(0.5f);
    EXPECT_GT(raw.currentTexture()->version(), version);
}

TEST_F(WidgetsTest, NativeSizeTakesThePicturesPixelsAndPointAnchors) {
    auto texture = Texture2D::Create(64, 32);
    const struct {
        const char* what;
        void (*show)(GameObject& go, const std::shared_ptr<Texture2D>& tex);
        // The expected size; zero marks the case where nothing may change.
        glm::vec2 size;
    } cases[] = {
        {"sprite over the whole texture",
         [](GameObject& go, const std::shared_ptr<Texture2D>& tex) {
             go.AddComponent<Image>().sprite = Sprite::Create(tex);
             go.GetComponent<Image>()->SetNativeSize();
         },
         {64, 32}},
        {"sprite cut from the texture",
         [](GameObject& go, const std::shared_ptr<Texture2D>& tex) {
             go.AddComponent<Image>().sprite = Sprite::Create(tex, Rect(8, 4, 20, 10));
             go.GetComponent<Image>()->SetNativeSize();
         },
         {20, 10}},
        {"image without a sprite keeps its size",
         [](GameObject& go, const std::shared_ptr<Texture2D>&) { go.AddComponent<Image>().SetNativeSize(); },
         {0, 0}},
        {"raw image shows half of the texture",
         [](GameObject& go, const std::shared_ptr<Texture2D>& tex) {
             auto& raw = go.AddComponent<RawImage>();
             raw.texture = tex;
             // Half the width and the full height of a 64x32 texture: 64 * 0.5 by 32 * 1 gives
             // 32x32.
             raw.uvRect = Rect(0.f, 0.f, 0.5f, 1.f);
             raw.SetNativeSize();
         },
         {32, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case a Runtime of its own, which ends with the loop pass.
        Runtime local;
        Canvas& canvas = MakeCanvas("Canvas");
        auto& go = MakeElement("picture", canvas.transform(), {0, 0}, {0, 0});
        auto& rect = *go.GetComponent<RectTransform>();
        // Stretched first, so the anchors start apart. That makes it visible whether SetNativeSize
        // draws them together or leaves them alone.
        rect.Stretch();
        const bool changes = c.size != glm::vec2(0.f);
        c.show(go, texture);
        if (!changes) {
            EXPECT_EQ(rect.anchorMax, glm::vec2(1.f)) << "left stretched";
            continue;
        }
        EXPECT_EQ(rect.anchorMax, rect.anchorMin);
        EXPECT_EQ(rect.sizeDelta, c.size);
        // Once the anchors meet, the parent's size adds nothing, so the rectangle is exactly
        // sizeDelta.
        EXPECT_EQ(rect.rect().size(), c.size);
    }
}

}  // namespace
