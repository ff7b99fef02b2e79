#pragma once
// A fresh, private preference store for one test; Relaunch() reads the file
// again as the next launch would (unsaved writes are gone).
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "support/ScopedTempDir.h"

namespace testsupport {

class PrefsFixture : public ::testing::Test {
protected:
    PrefsFixture() { engine::Prefs::Open(file); }
    ~PrefsFixture() override { engine::Prefs::Close(); }
    void Relaunch() { engine::Prefs::Open(file); }

    ScopedTempDir dir;
    std::filesystem::path file = dir / "prefs.json";
};

}  // namespace testsupport
