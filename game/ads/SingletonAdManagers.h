#pragma once
// The single-instance ad managers kept for later use: they carry no
// behaviour of their own yet (the game reaches them only through Instance()).
#include "game/ads/GenericSingletonClass.h"

namespace game {

class IdleMrecManager : public GenericSingletonClass<IdleMrecManager> {
public:
    static constexpr const char* kTypeName = "IdleMrecManager";
};

class LowIntersititialManager : public GenericSingletonClass<LowIntersititialManager> {
public:
    static constexpr const char* kTypeName = "LowIntersititialManager";
};

class AdmobRewardedInterstitialManager : public GenericSingletonClass<AdmobRewardedInterstitialManager> {
public:
    static constexpr const char* kTypeName = "AdmobRewardedInterstitialManager";
};

class AdmobInitlizationManager : public GenericSingletonClass<AdmobInitlizationManager> {
public:
    static constexpr const char* kTypeName = "AdmobInitlizationManager";
    // Nothing raises it yet.
    engine::Event<> admobSdkInitializationAddition;
};

class AppOpenAdLauncher : public GenericSingletonClass<AppOpenAdLauncher> {
public:
    static constexpr const char* kTypeName = "AppOpenAdLauncher";
    void OnEnable() override { engine::DontDestroyOnLoad(gameObject()); }
    void LoadAd() {}
};

}  // namespace game
