/*
 * Turns a frame's typed characters into edits of one UTF-8 string and keeps the text and
 * placeholder graphics in step with it. While focused, Update passes the input to AppendTyped,
 * which filters runs of plain characters and treats backspaces and line breaks as commands. Edits
 * are pushed to the graphics by Refresh before listeners hear of them. Focus is shared with the
 * EventSystem's selection, so gaining or losing it updates both sides.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
// Byte length of the first n code points of s.
size_t PrefixBytes(const std::string& s, size_t n) {
    size_t i = 0, count = 0;
    while (i < s.size() && count < n) {
        unsigned char c = s[i];
        // The lead byte gives the length: 110xxxxx starts 2 bytes, 1110xxxx 3, other non-ASCII
        // bytes count as 4. The final min keeps a cut-off sequence from running past the end.
        i += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        ++count;
    }
    return std::min(i, s.size());
}
}  // namespace

std::string InputField::Filter(const std::string& t) const {
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        unsigned char c = t[i];
        if (c < 0x20 || c == 0x7f) continue;  // control characters never enter the text
        if (contentType == InputContentType::IntegerNumber) {
            // A minus sign passes only as the very first character: nothing accepted in this run
            // and no text before it.
            if (std::isdigit(c) || (c == '-' && out.empty() && text_.empty())) out += char(c);
        } else if (contentType == InputContentType::Alphanumeric) {
            if (std::isalnum(c)) out += char(c);
        } else {
            out += char(c);
        }
    }
    if (characterLimit > 0) {
        const size_t have = DecodeUtf8(text_).size();
        // The limit counts code points, not bytes: with a limit of 5 and 3 characters present, 2
        // more fit.
        const size_t room = have >= size_t(characterLimit) ? 0 : size_t(characterLimit) - have;
        out.resize(PrefixBytes(out, room));
    }
    return out;
}

void InputField::SetText(const std::string& t) {
    std::string limited = t;
    if (characterLimit > 0) limited.resize(PrefixBytes(t, size_t(characterLimit)));
    // Setting the same text again stops here, so listeners are not called.
    if (limited == text_) return;
    text_ = limited;
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    text_ = t;
    if (characterLimit > 0) text_.resize(PrefixBytes(t, size_t(characterLimit)));
    Refresh();
}

void InputField::Refresh() {
    if (textComponent) textComponent->text = text_;
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    caretStart_ = Time::unscaledTime();
    if (EventSystem* es = EventSystem::current()) es->SetSelected(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the selection changes and listeners run, so a nested call, for instance
    // through OnDeselect, returns at the guard and onEndEdit is not raised twice.
    focused_ = false;
    if (EventSystem* es = EventSystem::current(); es && es->selected() == this) es->SetSelected(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled()) ActivateInputField();
}

void InputField::DeleteLast() {
    if (text_.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a two-byte character such
    // as C3 A9 is erased whole.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) >> 6) == 2) --i;
    text_.erase(i);
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::AppendTyped(const std::string& utf8) {
    if (!focused_) return;
    std::string plain;
    // Pending characters must reach text_ before a command acts on it. From an empty Standard
    // field, "ab\bc" appends "ab", deletes the "b", then appends "c", leaving "ac" after three
    // notifications.
    auto flush = [&] {
        const std::string add = Filter(plain);
        plain.clear();
        if (add.empty()) return;
        text_ += add;
        caretStart_ = Time::unscaledTime();
        Refresh();
        onValueChanged.Invoke(text_);
    };
    for (char c : utf8) {
        if (c == '\b') {
            flush();
            DeleteLast();
        } else if (c == '\n' || c == '\r') {
            flush();
            DeactivateInputField();
            return;
        } else {
            plain += c;
        }
    }
    flush();
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const std::string& typed = Input::inputString();
    // AppendTyped already deletes for a '\b' in the input string; the key check below must not
    // delete a second time for the same press.
    const bool typedBackspace = typed.find('\b') != std::string::npos;
    if (!typed.empty()) AppendTyped(typed);
    // A line break in the typed text may have ended the edit, and the keys below must not act
    // after that.
    if (!focused_) return;
    if (Input::GetKeyDown(KeyCode::Backspace) && !typedBackspace) DeleteLast();
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape)) DeactivateInputField();
}

}  // namespace engine
