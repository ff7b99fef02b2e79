#pragma once
// InputField: a line of text the player types into. A click focuses it;
// while focused, the characters of Input::inputString() are appended (up to
// characterLimit, 0 for none), Backspace deletes the last character, Return
// or Escape or a click elsewhere ends the edit. textComponent shows the text
// (a blinking caret is drawn after it while focused); placeholder shows
// while the text is empty. onValueChanged follows every change of the text;
// onEndEdit carries the text when focus is lost.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

enum class InputContentType : uint8_t { Standard, IntegerNumber, Alphanumeric };

class InputField : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    InputContentType contentType = InputContentType::Standard;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Time the caret started its blink (real time), for drawing.
    float caretBlinkStart() const { return caretStart_; }

    // Appends typed characters as a frame's typing would (filters and limit
    // applied; '\b' deletes, a line break ends the edit). Ignored unless focused.
    void AppendTyped(const std::string& utf8);

    void OnPointerClick(const PointerEventData&) override;
    void OnDeselect() override { DeactivateInputField(); }
    void Update() override;
    void OnDisable() override { DeactivateInputField(); }
    void Start() override { Refresh(); }

private:
    std::string Filter(const std::string& t) const;
    void Refresh();
    void DeleteLast();
    std::string text_;
    bool focused_ = false;
    float caretStart_ = 0.f;
};

}  // namespace engine
