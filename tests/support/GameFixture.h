#pragma once
// A runtime with a fresh, private preference store: the starting point of
// every game-component test. Step frames with Frames()/RunFor().
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "support/LogCapture.h"
#include "support/ScopedTempDir.h"

namespace testsupport {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() { engine::Prefs::Open(prefsFile()); }
    ~GameFixture() override { engine::Prefs::Close(); }

    std::filesystem::path prefsFile() const { return dir / "prefs.json"; }
    // What the next launch would see: unsaved writes are lost.
    void Relaunch() { engine::Prefs::Open(prefsFile()); }
    void Frames(int n) { rt.RunFrames(n, dt); }
    void RunFor(float seconds) { rt.RunFor(seconds, dt); }

    ScopedTempDir dir;
    LogCapture logs;
    engine::Runtime rt;
    float dt = 1.f / 60.f;
};

}  // namespace testsupport
