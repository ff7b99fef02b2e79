#pragma once
// RandomVoicePlayer: a character's chatter: random clips from its list with
// random pauses between them, for as long as loopContinuously holds.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class RandomVoicePlayer : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> voiceClips;
    bool loopContinuously = true;
    bool playOnStart = true;
    float minDelayBetweenClips = 0.5f;
    float maxDelayBetweenClips = 1.5f;
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    void Start() override;
    void StartRandomVoiceLoop();
    void StopRandomVoiceLoop();
    bool isLooping() const { return bool(playRoutine_); }

private:
    engine::Routine VoiceLoop();
    engine::RoutineHandle playRoutine_;
};

}  // namespace game
