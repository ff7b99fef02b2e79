#pragma once
// InGameDebugConsole: an on-screen log viewer for test builds. It keeps the
// newest `maxEntries` lines the process logs (those the log level lets
// through), coloured by severity, and shows them in a scrolling panel that
// a button opens and closes; a second button clears it. The text is rebuilt
// at most once a frame however many lines arrive.
#include <deque>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace game {

class InGameDebugConsole : public engine::Behaviour {
public:
    static constexpr const char* LabelHide = "Hide Logs";
    static constexpr const char* LabelShow = "Show Logs";
    static constexpr const char* ColorLog = "#FFFFFF";
    static constexpr const char* ColorWarning = "#FFD700";
    static constexpr const char* ColorError = "#FF4C4C";
    static constexpr const char* ColorAssert = "#FF4C4C";
    static constexpr const char* ColorException = "#FF4C4C";

    engine::Ref<engine::GameObject> consolePanel;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Text> logText;
    engine::Ref<engine::Button> toggleButton;
    engine::Ref<engine::Button> clearButton;
    engine::Ref<engine::Text> toggleButtonLabel;
    int maxEntries = 150;
    bool startVisible = false;

    void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogLevel type);
    void TogglePanel();
    void ClearLogs();
    void RefreshToggleLabel();
    void RebuildText();

    const std::deque<std::string>& entries() const { return _entries; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::deque<std::string> _entries;
    bool _isDirty = false;
    engine::Connection logConnection_;
    engine::Connection toggleConnection_;
    engine::Connection clearConnection_;
};

}  // namespace game
