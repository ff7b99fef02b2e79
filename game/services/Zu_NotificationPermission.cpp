/*
 * Counts starts in a saved preference and, on API level 33 or higher, uses that count to decide
 * whether to ask for the notification permission. The count goes up even when the permission is
 * already held, because that check sits in the request itself.
 */
#include "game/services/Zu_NotificationPermission.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Permissions.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdConstants.h"

namespace game {

int Zu_NotificationPermission::PremissionCount() {
    return engine::Prefs::GetInt(PremissionCountKey, 0);
}

void Zu_NotificationPermission::SetPremissionCount(int count) {
    engine::Prefs::SetInt(PremissionCountKey, count);
}

int Zu_NotificationPermission::AndroidVersion() {
    return engine::DeviceInfo::apiLevel();
}

void Zu_NotificationPermission::Start() {
    if (AndroidVersion() < 33) return;
    const int n = PremissionCount();
    SetPremissionCount(n + 1);
    // The count must survive a crash in the request below, or the next launch would ask again.
    engine::Prefs::Save();
    // n is the count before this start: 0 asks, 1 to 4 return, 5 asks again, so the 1st, 6th and
    // 11th starts ask.
    if (n != 0 && n % 5 != 0) return;
    try {
        RequestNotificationPermission();
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string("Notification permission request failed: ") + e.what());
    }
}

void Zu_NotificationPermission::RequestNotificationPermission() {
    if (engine::Permissions::Has(Permission)) return;
    AdConstants::IsAdWasShowing = true;
    engine::Permissions::Request(Permission);
}

}  // namespace game
