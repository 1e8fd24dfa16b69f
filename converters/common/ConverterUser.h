#pragma once

#include <string>

// The HotSync user a converter program queues for when it is not told: the current user that
// the desktop program keeps in the registry (Software\Orvane\User, "CurrentUser"), else the only
// HotSync user there is. Empty when neither tells.
std::string CurrentHotSyncUserName();
