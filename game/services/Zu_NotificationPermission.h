#pragma once
// Zu_NotificationPermission: on Android 13 (API level 33) and later, asks for
// the permission to post notifications on the first launch and then on every
// fifth launch, until it is granted. The launch count is saved before asking,
// so a failing request is not repeated at once on the next launch.
#include "engine/core/Engine.h"

namespace game {

class Zu_NotificationPermission : public engine::Behaviour {
public:
    static constexpr const char* Permission = "android.permission.POST_NOTIFICATIONS";
    static constexpr const char* PremissionCountKey = "PremissionCount";

    static int PremissionCount();
    static void SetPremissionCount(int count);

    static int AndroidVersion();
    void RequestNotificationPermission();

    void Start() override;
};

}  // namespace game
