#pragma once
// Dropdown: picks one of a list of options. Its caption Text shows the
// chosen option (RefreshShownValue). Clicking it opens a list of the options
// in front of its canvas (objects "Dropdown List" and "Blocker" under the
// root canvas; a scroll view when there are more than maxVisibleItems);
// clicking an item chooses it and closes the list, clicking elsewhere just
// closes it. value is kept inside the options; onValueChanged carries the new
// index and is raised only on a change.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    Event<int> onValueChanged;
    // The list's look.
    float itemHeight = 64.f;
    int maxVisibleItems = 6;
    int itemFontSize = 0;  // 0: the caption's size
    glm::vec4 listColor{1.f, 1.f, 1.f, 1.f};
    glm::vec4 itemColor{1.f, 1.f, 1.f, 1.f};
    glm::vec4 selectedItemColor{0.78f, 0.87f, 1.f, 1.f};
    glm::vec4 itemTextColor{0.12f, 0.12f, 0.12f, 1.f};

    int value() const { return value_; }
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return bool(list_); }
    // The open list's item buttons' objects, in option order (empty when closed).
    std::vector<GameObject*> listItems() const;

    void OnPointerClick(const PointerEventData&) override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override { Hide(); }

private:
    int Clamp(int v) const;
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    std::vector<Ref<GameObject>> items_;
};

}  // namespace engine
