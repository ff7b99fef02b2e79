#pragma once
// The real gameplay scene as a player reaches it: the splash, then "GameScene",
// a few frames in, with silent audio and a private preference store.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "scenes/BuildList.h"
#include "support/PrefsFixture.h"

namespace testsupport {

class RealSceneFixture : public PrefsFixture {
protected:
    void SetUp() override {
        engine::Audio::SetDefaultOutput(engine::AudioOutput::Silent);
        engine::SceneManager::SetBuildList(scenes::BuildList());
        rt.LoadSceneNow(0);
        rt.LoadSceneNow(2);
        rt.RunFrames(5);
    }
    engine::Runtime rt;
};

}  // namespace testsupport
