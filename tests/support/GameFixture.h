#pragma once
// A runtime with a fresh, private preference store: the starting point of
// every game-component test. Step frames with Frames()/RunFor().
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/LogCapture.h"
#include "support/PrefsFixture.h"

namespace testsupport {

class GameFixture : public PrefsFixture {
protected:
    std::filesystem::path prefsFile() const { return file; }
    void Frames(int n) { rt.RunFrames(n, dt); }
    void RunFor(float seconds) { rt.RunFor(seconds, dt); }

    LogCapture logs;
    engine::Runtime rt;
    float dt = 1.f / 60.f;
};

}  // namespace testsupport
