#pragma once

#include <string>

// Texts the desktop program shows in its message boxes.
inline constexpr const char* kMsgHotSyncRunning =
    "You cannot run OVDesktop while a hotsync is taking place.";
inline constexpr const char* kMsgAlreadyRunning = "Orvane Pro Desktop is already running.";
inline constexpr const char* kMsgRunningCopyBusy =
    "Orvane Pro Desktop is busy; its window takes the files as soon as it is free.";
inline constexpr const char* kMsgChooseAnotherUser = "Would you like to choose another user?";
inline constexpr const char* kMsgFailedValidateUser = "Failed Validate user";
inline constexpr const char* kMsgFailedCreateFrame = "Failed to create main frame";

// "You must run HotSync for user NAME before Orvane Desktop can be run!"
std::string MustRunHotSyncMessage(const std::string& userName);
