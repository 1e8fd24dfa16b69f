#pragma once

#include <string>

// The message boxes of the storage moves and deletions; each names the file as its rule says
// (by name or by path).
std::string NotRamCompatibleMessage(const std::string& path);
std::string ConvertedNoMoveMessage(const std::string& nameOrPath);
std::string ExistsOnDeviceMessage(const std::string& name);
std::string RomNoMoveMessage(const std::string& name);
std::string ConvertedNoDeleteMessage(const std::string& path);
std::string RomNoDeleteMessage(const std::string& name);
// A pending install that cannot take its route, named by its PC path; `action` is "installed"
// or "moved".
std::string QueuedNameTakenMessage(const std::string& path, const char* action,
                                   const std::string& ownerPath);
std::string CardNameRefusedMessage(const std::string& path, const char* action,
                                   const std::string& fault);

inline constexpr const char* kMsgMemoOnlyInRam =
    "Sorry, memos can only exist in RAM and cannot be moved to an expansion card.";
