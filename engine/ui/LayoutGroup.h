#pragma once
// Automatic layout: VerticalLayoutGroup / HorizontalLayoutGroup stack their
// active children (top to bottom / left to right) inside their padding with
// `spacing` between them, aligned by childAlignment. With childControlWidth /
// childControlHeight a child's size on that axis is set by the group: along
// the stacking axis to its preferred size (LayoutElement, else the graphic's
// own, e.g. a text's height), across it to the group's inner size.
// ContentSizeFitter sizes its own object to its preferred size (a group's
// children plus padding, or a text's extent). Layout runs once a frame
// before drawing and pointer handling; LayoutRebuilder runs it at once.
#include "engine/core/Behaviour.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
};

class HorizontalOrVerticalLayoutGroup : public Behaviour {
public:
    RectOffset padding;
    float spacing = 0.f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;

    virtual bool vertical() const = 0;
};

// Defaults: children fill the width, keep their heights.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() { childControlWidth = true; }
    bool vertical() const override { return true; }
};

// Defaults: children fill the height, keep their widths.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() { childControlHeight = true; }
    bool vertical() const override { return false; }
};

// Overrides what a layout group reads from an element; negative: unset.
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1.f, minHeight = -1.f;
    float preferredWidth = -1.f, preferredHeight = -1.f;
};

enum class FitMode : uint8_t { Unconstrained, PreferredSize };

class ContentSizeFitter : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

class LayoutRebuilder {
public:
    // Lays out the subtree of `root` now (groups and fitters).
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // The size `element` would like (see above).
    static glm::vec2 PreferredSize(RectTransform& element);
};

namespace detail {
// One layout pass over the subtree of `root`; true when another pass may
// still move things: it resized an element (a fitted size, a size set by a
// group) after laying out what is inside it.
bool RunLayout(RectTransform& root);
}  // namespace detail

}  // namespace engine
