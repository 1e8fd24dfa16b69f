#include "desktop/users/DesktopMessages.h"

std::string MustRunHotSyncMessage(const std::string& userName) {
    return "You must run HotSync for user " + userName + " before Orvane Desktop can be run!";
}
