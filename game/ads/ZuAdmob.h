#pragma once
// ZuAdmob: the direct-network ad manager. The gateway routes banners here
// when the remote switch "use_admob_banner" is on.
//
// For now only the operations the gateway calls exist, as no-ops; the
// network logic and tests override them.
#include "engine/core/Engine.h"

namespace game {

class ZuAdmob : public engine::Behaviour {
public:
    // The first manager created; later ones do not replace it.
    inline static engine::Ref<ZuAdmob> Instance;

    virtual void ShowBanner();
    virtual void HideBanner();

    void Awake() override;
};

}  // namespace game
