#pragma once
// Local notifications. The desktop, web and headless builds have no notification service, so
// these operations do nothing; a phone build puts its platform's scheduler behind them.

#include <string_view>

namespace PaxLib {

class LocalNotificationHelper {
public:
    LocalNotificationHelper() = delete;
    static void StartLocalNotification() {}
    static void SetLocalNotification(std::string_view /*message*/, int /*second*/,
                                     int /*badgeNumber*/) {}
    static void ClearLocalNotification() {}
};

}  // namespace PaxLib
