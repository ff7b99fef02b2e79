/*
 * Keeps the chosen index within the options and builds the open list on demand from ordinary
 * interface objects. Show() puts a blocker and the list under the root canvas, and the click
 * listeners it attaches lead back to SetValue and Hide. list_ doubles as the open flag, so Hide
 * has to reset it before the list can open again. ClearOptions and AddOptions finish with
 * RefreshShownValue, which clamps the index and rewrites the caption.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

int Dropdown::Clamp(int v) const {
    // With three options, 7 becomes 2 and -1 becomes 0. The empty case is split off because
    // std::clamp needs an upper bound no lower than 0 here.
    return options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
    const int c = Clamp(v);
    // Compared after clamping, so asking for 9 while the last of three options is chosen raises no
    // event.
    if (c == value_) return;
    value_ = c;
    RefreshShownValue();
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = Clamp(v);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    value_ = Clamp(value_);
    if (captionText) captionText->text = options.empty() ? std::string() : options[size_t(value_)].text;
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (isExpanded())
        Hide();
    else
        Show();
}

std::vector<GameObject*> Dropdown::listItems() const {
    std::vector<GameObject*> out;
    for (auto& r : items_)
        if (r) out.push_back(r.get());
    return out;
}

void Dropdown::Show() {
    if (isExpanded() || options.empty()) return;
    Canvas* canvas = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->rootCanvas() : nullptr;
    if (!canvas) return;
    RectTransform& root = canvas->rectTransform();
    RectTransform& self = gameObject().GetOrAddComponent<RectTransform>();

    // Clicking anywhere outside the list closes it.
    GameObject& blocker = GameObject::Create("Blocker", &root.transform());
    blocker.layer = gameObject().layer;
    auto& br = blocker.AddComponent<RectTransform>();
    br.Stretch();
    // Fully transparent but still hit: CollectHits needs a graphic and does not look at its
    // colour.
    blocker.AddComponent<Image>().color = glm::vec4(0.f);
    auto& bb = blocker.AddComponent<Button>();
    bb.transition = SelectionTransition::None;
    bb.onClick.AddListener([this] { Hide(); });
    blocker_ = Ref<GameObject>(&blocker);

    // Under the dropdown, as wide as it.
    const Rect sr = self.rect();
    const glm::mat4 toCanvas = self.localToCanvasMatrix();
    const glm::vec2 bottomLeft = glm::vec2(toCanvas * glm::vec4(sr.xMin(), sr.yMin(), 0.f, 1.f));
    const glm::vec2 bottomRight = glm::vec2(toCanvas * glm::vec4(sr.xMax(), sr.yMin(), 0.f, 1.f));
    // At least one row even if maxVisibleItems is zero or less. Ten options of 64 units with a
    // maximum of 6 give a list 384 high over content 640 high, which then scrolls.
    const int visible = std::clamp(int(options.size()), 1, std::max(maxVisibleItems, 1));
    const float listHeight = float(visible) * itemHeight;
    const Rect rr = root.rect();

    GameObject& list = GameObject::Create("Dropdown List", &root.transform());
    list.layer = gameObject().layer;
    auto& lr = list.AddComponent<RectTransform>();
    lr.anchorMin = lr.anchorMax = {0.5f, 0.5f};
    lr.pivot = {0.f, 1.f};
    lr.sizeDelta = {bottomRight.x - bottomLeft.x, listHeight};
    // The anchors sit at the canvas centre, so the corner is made relative to that centre. If the
    // canvas rectangle runs from (0, 0) to (1920, 1080), a corner at (800, 300) becomes (-160,
    // -240). The top-left pivot makes the list hang down from there.
    lr.anchoredPosition = bottomLeft - (rr.min() + rr.size() * 0.5f);
    list.AddComponent<Image>().color = listColor;
    list_ = Ref<GameObject>(&list);

    GameObject& content = GameObject::Create("Content", &list.transform());
    content.layer = list.layer;
    auto& cr = content.AddComponent<RectTransform>();
    cr.anchorMin = {0.f, 1.f};
    cr.anchorMax = {1.f, 1.f};
    cr.pivot = {0.5f, 1.f};
    cr.sizeDelta = {0.f, float(options.size()) * itemHeight};
    if (int(options.size()) > visible) {
        auto& scroll = list.AddComponent<ScrollRect>();
        scroll.content = Ref<RectTransform>(&cr);
        scroll.horizontal = false;
    }

    const int fontSize = itemFontSize > 0 ? itemFontSize : (captionText ? captionText->fontSize : 28);
    items_.clear();
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject& item =
            GameObject::Create("Item " + std::to_string(i) + ": " + options[i].text, &content.transform());
        item.layer = list.layer;
        auto& ir = item.AddComponent<RectTransform>();
        ir.anchorMin = {0.f, 1.f};
        ir.anchorMax = {1.f, 1.f};
        ir.pivot = {0.5f, 1.f};
        ir.sizeDelta = {0.f, itemHeight};
        // Rows hang from the content's top edge and y points up, so with 64-unit rows item 2 sits
        // at -128.
        ir.anchoredPosition = {0.f, -float(i) * itemHeight};
        item.AddComponent<Image>().color = int(i) == value_ ? selectedItemColor : itemColor;
        auto& button = item.AddComponent<Button>();
        // The listener runs long after this loop, so it holds its own copy of the index.
        const int index = int(i);
        button.onClick.AddListener([this, index] {
            // onValueChanged is raised before Hide, so its listeners still find the list open.
            SetValue(index);
            Hide();
        });
        GameObject& label = GameObject::Create("Item Label", &item.transform());
        label.layer = list.layer;
        auto& tr = label.AddComponent<RectTransform>();
        tr.Stretch();
        tr.SetOffsets({16.f, 0.f}, {-16.f, 0.f});
        auto& t = label.AddComponent<Text>();
        t.text = options[i].text;
        t.fontSize = fontSize;
        t.color = itemTextColor;
        t.alignment = TextAnchor::MiddleLeft;
        t.raycastTarget = false;
        items_.push_back(Ref<GameObject>(&item));
    }
}

void Dropdown::Hide() {
    // Also reached from OnDisable with nothing open, when both references are empty and are
    // skipped. Deactivating first takes the objects out of use without depending on when Destroy
    // takes effect.
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (*r) {
            (*r)->SetActive(false);
            Destroy(r->get());
        }
        r->Reset();
    }
    items_.clear();
}

}  // namespace engine
