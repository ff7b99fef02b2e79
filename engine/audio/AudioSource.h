#pragma once
// AudioSource: plays clips on its object. One main voice (Play, with `loop`)
// plus any number of overlapping one-shots (PlayOneShot). Voices advance in
// game time with the frame (see AudioSystem), so isPlaying turns false in
// the first frame whose game time reaches the clip's end (its length divided
// by pitch), one-shots included; a looping main voice plays until stopped.
//
// `playOnAwake` plays the clip when the source is enabled for the first time
// (scene start or AddComponent on an active object); later re-enables do not
// replay it. Disabling the source or deactivating its object stops it.
// Muted sources and zero volume keep time but are silent.
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.f;  // 0..1
    bool mute = false;
    float pitch = 1.f;  // playback rate, 0..3
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    bool ignoreTimeScale = false;  // plays on while the game is paused by time scale

    ~AudioSource() override;

    // Starts `clip` from the start (or from a time set while stopped),
    // replacing what the main voice played. One-shots keep playing.
    void Play();
    // Plays a clip once on top of whatever plays, at volume x volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.f);
    // Stops the main voice and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    // Every clip a source starts or stops, for tools that record what the
    // player heard (the scenario runner). Stop is raised only when
    // something was playing.
    enum class Cue { Play, OneShot, Stop };
    static Event<const AudioSource&, const AudioClip*, Cue>& cues();

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    int voiceCount() const { return int(oneShots_.size()) + (main_ ? 1 : 0); }
    // Position of the main voice in seconds of the clip.
    float time() const;
    void SetTime(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0;  // seconds into the clip
        float volumeScale = 1.f;
    };
    float Gain(const Voice& v) const;

    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    bool playedOnAwake_ = false;
    float pendingTime_ = 0.f;
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
