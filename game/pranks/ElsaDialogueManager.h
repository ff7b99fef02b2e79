#pragma once
// ElsaDialogueManager: the guide's speech line. A set plays from its first
// line to its last and cannot be interrupted or replaced: a request while one
// plays waits and starts when it ends (only the latest waiting request is
// kept), so the guide never stays on an old task's words. Lines are typed
// one character per `typingSpeed` on the
// game clock, with `delayBetweenLines` after each; the line being typed is
// kept under "ElsaTaskText" so a restart shows it, and emptied when the set
// ends (the last line stays on screen).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "game/pranks/DialogueSet.h"

namespace game {

class ElsaDialogueManager : public engine::Behaviour {
public:
    static inline engine::Ref<ElsaDialogueManager> Instance;  // set when created

    engine::Ref<engine::Text> dialogueText;
    float typingSpeed = 0.03f;
    float delayBetweenLines = 1.5f;
    std::vector<DialogueSet> dialogueSets;
    engine::Event<> OnAnyDialogueStart;
    engine::Event<> OnAnyDialogueEnd;

    void Awake() override { Instance = this; }
    void Start() override;

    // triggerSource is not read; it lets the scene say who asked. False when
    // no set has that name (started or waiting, it is true).
    bool StartDialogue(const std::string& dialogueName, const engine::Object* triggerSource = nullptr);

    bool dialogueActive() const { return dialogueActive_; }
    bool isTyping() const { return isTyping_; }
    int currentLineIndex() const { return currentLineIndex_; }

private:
    engine::Routine DialogueFlow();
    engine::Routine TypeLine(std::string line);
    void Begin(DialogueSet& set);
    void EndDialogue();
    void Show(const std::string& text);

    int currentLineIndex_ = 0;
    DialogueSet* currentSet_ = nullptr;
    DialogueSet* waitingSet_ = nullptr;  // asked for while currentSet_ played
    bool isTyping_ = false;
    bool dialogueActive_ = false;
    engine::RoutineHandle dialogueFlowCoroutine_;
};

}  // namespace game
