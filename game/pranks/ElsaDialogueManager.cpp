#include "game/pranks/ElsaDialogueManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/FieldTable.h"
#include "game/state/MG_GameHandler.h"
#include "game/state/MG_UIManager.h"
#include "game/state/PreferenceManager.h"

namespace game {

SKYMONKEY_FIELDS(ElsaDialogueManager,
                 .Field("typingSpeed", &ElsaDialogueManager::typingSpeed)
                     .Field("delayBetweenLines", &ElsaDialogueManager::delayBetweenLines)
                     .Field("dialogueActive", [](const ElsaDialogueManager& m) { return m.dialogueActive(); })
                     .Field("isTyping", [](const ElsaDialogueManager& m) { return m.isTyping(); }))

namespace {
double Now() {
    return engine::Runtime::Current().clock.time;
}

// The length of the UTF-8 sequence starting with this byte, so a typed
// line never shows half a character.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

void ElsaDialogueManager::Show(const std::string& text) {
    if (dialogueText) dialogueText->text = text;
}

void ElsaDialogueManager::Start() {
    auto* ui = MG_UIManager::instance.get();
    // The shell marks the first install done as it is enabled, before any
    // Start runs; the load that did so says so through its scene.
    const bool firstRun =
        PreferenceManager::IsFirstInstall() || gameObject().scene().FindService<FirstInstallInThisLoad>();
    if (firstRun) {
        if (ui && !ui->elsataskTextString.empty()) {
            PreferenceManager::SetElsaTaskText(ui->elsataskTextString.front());
            Show(ui->elsataskTextString.front());
            engine::Log::Info("✅ First time setup: saved and set Elsa dialogue.");
        } else {
            engine::Log::Warning("⚠️ elsataskTextString is null or empty — cannot set first dialogue text.");
        }
        return;
    }
    const std::string saved = PreferenceManager::GetElsaTaskText();
    if (!saved.empty()) {
        Show(saved);
        engine::Log::Info("📜 Loaded saved Elsa dialogue text: " + saved);
    } else if (ui && !ui->elsataskTextString.empty()) {
        Show(ui->elsataskTextString.front());
    }
}

bool ElsaDialogueManager::StartDialogue(const std::string& dialogueName, const engine::Object*) {
    DialogueSet* found = nullptr;
    for (auto& set : dialogueSets)
        if (set.dialogueName == dialogueName) {
            found = &set;
            break;
        }
    if (!found) {
        engine::Log::Warning("⚠️ Dialogue set not found: " + dialogueName);
        return false;
    }
    // A delivery's thanks is often still typing when the player presses on
    // to the next task; dropping that task's set left its instructions unsaid.
    if (dialogueActive_) {
        waitingSet_ = found;
        return true;
    }
    Begin(*found);
    return true;
}

void ElsaDialogueManager::Begin(DialogueSet& set) {
    currentSet_ = &set;
    currentLineIndex_ = 0;
    Show("");
    dialogueActive_ = true;
    OnAnyDialogueStart.Invoke();
    set.onDialogueStart.Invoke();
    dialogueFlowCoroutine_ = StartRoutine(DialogueFlow());
}

engine::Routine ElsaDialogueManager::DialogueFlow() {
    while (currentSet_ && currentLineIndex_ < int(currentSet_->dialogues.size())) {
        Show("");
        co_await TypeLine(currentSet_->dialogues[size_t(currentLineIndex_)]);
        // Measured from the end of typing, on the game clock, so frame length never stretches the pause.
        const double resumeAt = Now() + double(delayBetweenLines);
        co_await engine::Until{[resumeAt] { return Now() + 1e-5 >= resumeAt; }};
        ++currentLineIndex_;
    }
    EndDialogue();
}

engine::Routine ElsaDialogueManager::TypeLine(std::string line) {
    isTyping_ = true;
    Show("");
    std::string shown;
    // Character i is due typingSpeed x i after the line starts; a long frame
    // types several at once instead of slowing the line down.
    const double start = Now();
    int typed = 0;
    for (size_t at = 0; at < line.size();) {
        const double due = start + double(typingSpeed) * typed;
        if (Now() + 1e-5 < due)
            co_await engine::Until{[due] { return Now() + 1e-5 >= due; }};
        const size_t n = std::min(SequenceLength(static_cast<unsigned char>(line[at])), line.size() - at);
        shown.append(line, at, n);
        at += n;
        ++typed;
        Show(shown);
    }
    const double done = start + double(typingSpeed) * typed;
    if (Now() + 1e-5 < done)
        co_await engine::Until{[done] { return Now() + 1e-5 >= done; }};
    PreferenceManager::SetElsaTaskText(shown);
    isTyping_ = false;
}

void ElsaDialogueManager::EndDialogue() {
    if (!dialogueActive_) return;
    dialogueActive_ = false;
    DialogueSet* set = currentSet_;
    if (set) set->onDialogueEnd.Invoke();
    OnAnyDialogueEnd.Invoke();
    PreferenceManager::SetElsaTaskText("");
    currentSet_ = nullptr;
    dialogueFlowCoroutine_ = {};
    if (DialogueSet* next = std::exchange(waitingSet_, nullptr)) Begin(*next);
}

}  // namespace game
