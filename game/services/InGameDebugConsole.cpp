/*
 * Collects log lines as coloured rich text and shows them in a panel. HandleLog only stores a line
 * and sets the dirty flag; Update sees the flag on a later frame and has RebuildText join the
 * stored lines into one text. The buttons open, close and empty the panel, while lines are
 * collected even when it is hidden.
 */
#include "game/services/InGameDebugConsole.h"

#include <algorithm>

namespace game {

// Subscribing here instead of in Start also catches lines logged between the two calls.
void InGameDebugConsole::Awake() {
    logConnection_ = engine::Log::SubscribeWithTrace(
        [this](engine::LogLevel level, const std::string& text, const std::string& trace) {
            HandleLog(text, trace, level);
        });
}

// The callbacks hold a plain this pointer, so they must be cut off before the object is gone.
void InGameDebugConsole::OnDestroy() {
    logConnection_.Disconnect();
    toggleConnection_.Disconnect();
    clearConnection_.Disconnect();
}

void InGameDebugConsole::Start() {
    // The panel's state is set before the label is refreshed, because the label's text is chosen
    // from that state.
    if (consolePanel) consolePanel->SetActive(startVisible);
    RefreshToggleLabel();
    if (toggleButton) toggleConnection_ = toggleButton->onClick.AddListener([this] { TogglePanel(); });
    if (clearButton) clearConnection_ = clearButton->onClick.AddListener([this] { ClearLogs(); });
}

void InGameDebugConsole::HandleLog(const std::string& message, const std::string&, engine::LogLevel type) {
    const char* color = ColorLog;
    const char* prefix = "[LOG]   ";
    switch (type) {
        case engine::LogLevel::Error: color = ColorError, prefix = "[ERROR] "; break;
        case engine::LogLevel::Assert: color = ColorAssert, prefix = "[ASSERT]"; break;
        case engine::LogLevel::Warning: color = ColorWarning, prefix = "[WARN]  "; break;
        case engine::LogLevel::Exception: color = ColorException, prefix = "[EXCPT] "; break;
        case engine::LogLevel::Info: break;
    }
    _entries.push_back(std::string("<color=") + color + ">" + prefix + " " + message + "</color>");
    while (int(_entries.size()) > std::max(0, maxEntries)) _entries.pop_front();
    _isDirty = true;
}

void InGameDebugConsole::Update() {
    if (!_isDirty) return;
    _isDirty = false;
    RebuildText();
}

void InGameDebugConsole::RebuildText() {
    std::string text;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (i) text += '\n';
        text += _entries[i];
    }
    if (logText) {
        logText->text = std::move(text);
        // The content grows with the lines so the view can scroll to the newest.
        if (auto* rect = logText->gameObject().GetComponent<engine::RectTransform>()) {
            // Height is counted per entry, not per wrapped line: font size 20 with line spacing 1
            // gives 25 a line, so 100 entries need 2508. The max below lets the content grow but
            // not shrink.
            const float lineHeight = float(logText->fontSize) * 1.25f * logText->lineSpacing;
            rect->sizeDelta.y = std::max(rect->sizeDelta.y, lineHeight * float(_entries.size()) + 8.f);
        }
    }
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(0.f);
}

void InGameDebugConsole::TogglePanel() {
    if (consolePanel) consolePanel->SetActive(!consolePanel->activeSelf());
    RefreshToggleLabel();
}

void InGameDebugConsole::ClearLogs() {
    _entries.clear();
    // Dropping the flag cancels a pending rebuild; the shown text is emptied directly instead.
    _isDirty = false;
    if (logText) logText->text.clear();
}

void InGameDebugConsole::RefreshToggleLabel() {
    if (toggleButtonLabel)
        toggleButtonLabel->text = consolePanel && consolePanel->activeSelf() ? LabelHide : LabelShow;
}

}  // namespace game
