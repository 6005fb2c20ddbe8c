/*
 * Looks up the token by name and passes both to the hub's sender; without a hub the event is
 * dropped.
 */
#include "ui/common/ScreenAnalytics.h"

#include "engine/Settings.h"
#include "profile/UserManager.h"

void ScreenAnalytics::Send(const std::string& readableName) {
    if (UserManager::Ins == nullptr) {
        return;
    }
    UserManager::Ins->analytics().SendEvent2Sdk(
        engine::Settings::Global().GetString("analytics." + readableName), readableName);
}
