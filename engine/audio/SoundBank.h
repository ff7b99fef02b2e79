#pragma once
// SoundBank: the game's built-in sounds, synthesised in code so the game has
// sound without any asset files. Each clip is generated the first time it is
// asked for and shared afterwards; synthesis is deterministic (the same
// samples on every run and machine). Unknown names log a warning and give
// no clip.
//
// Effects: "click", "pick", "drop", "success", "fail", "hit", "shutter",
// "footstep1", "footstep2", "blip1".."blip4" (voice-like chirps), "whoosh",
// "coin", "splash", "pop", "alarm" (a seamless two-tone loop).
// Music: "music_menu" (8 s) and "music_game" (12.8 s), seamless loops.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundBank {
public:
    static constexpr int kSampleRate = 22050;

    static std::shared_ptr<AudioClip> Get(std::string_view name);
    static bool Has(std::string_view name);
    static const std::vector<std::string>& Names();
};

}  // namespace engine
