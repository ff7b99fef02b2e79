#include "scenes/common/Services.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/ads/AdController.h"
#include "game/ads/AdsManager.h"
#include "game/state/AudioManager.h"
#include "scenes/common/ServiceObjects.h"
#include "scenes/content/GameContent.h"

namespace scenes {

using engine::GameObject;
using engine::SoundBank;

void BuildPersistentServices() {
    auto& services = GameObject::Create("Services");
    services.AddComponent<game::AdsManager>();
    // The controller starts when the analytics manager's start-up ends.
    auto& ads = services.AddComponent<game::AdController>();
    ads.bannerPosition = engine::sdk::MaxAdViewPosition::BottomCenter;
    // In the top-left corner: a centred 300x250 MREC would sit on the middle of
    // the menu panels the player picks on while it shows; there it leaves their
    // SAVE buttons, the settings toggles and the right-hand entries free.
    ads.NativeBannerPos = engine::sdk::MaxAdViewPosition::TopLeft;
    AddServiceComponents(services);
    engine::DontDestroyOnLoad(services);

    auto& audio = GameObject::Create("AudioManager");
    auto& music = GameObject::Create("bgMusicSource", &audio.transform()).AddComponent<engine::AudioSource>();
    music.playOnAwake = false;
    music.loop = true;
    auto& sfx = GameObject::Create("sfxSource", &audio.transform()).AddComponent<engine::AudioSource>();
    sfx.playOnAwake = false;
    auto& am = audio.AddComponent<game::AudioManager>();
    am.bgMusicSource = &music;
    am.sfxSource = &sfx;
    // Indices the game's code relies on: 0 click, 1 level complete, 5 cage
    // door, 6 pick, 7 drop; the rest are for buttons that pick their own.
    const auto sounds = content::Sounds();
    am.mainMenuMusicClip = SoundBank::Get(sounds.menuMusic);
    am.gameplayMusicClip = SoundBank::Get(sounds.gameplayMusic);
    for (const auto& name : sounds.effects) am.soundEffectClips.push_back(SoundBank::Get(name));
}

void BuildBackdropCamera(float r, float g, float b) {
    auto& go = GameObject::Create("BackdropCamera");
    go.tag = "MainCamera";
    auto& cam = go.AddComponent<engine::Camera>();
    cam.clearWithSky = false;
    cam.backgroundColor = {r, g, b, 1.f};
}

}  // namespace scenes
