#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "platform/automation/CDispatchObject.h"

// The objects of the QuickOffice stand-in's automation server "QuicksheetPC.Session":
//   main object    GetSDK, GetSDK_Document, GetQSheetPC (each hands out an object), Quit
//   application    InstalledQuickword, InstalledQuicksheet: booleans from the settings
//   converters     XLSToQSH, DOCToQWD (PC path, HotSync user, unused, output name): write a
//                  Quicksheet ('Sprd' / 'Data') or Quickword ('REAd' / 'TEXt') database named
//                  with the output name and queue it for the user; a failure is an error of
//                  the call
// The settings are values of Software\Cutting Edge Software\QuicksheetPC.
class CQuicksheetSession {
public:
    static constexpr const char* kSettingsKey = "Software\\Cutting Edge Software\\QuicksheetPC";

    // `onQuit` runs when a client calls Quit.
    explicit CQuicksheetSession(std::function<void()> onQuit);

    std::shared_ptr<CDispatchObject> MainObject() const { return m_main; }
    // When a member last ran, for the server's idle rule.
    std::chrono::steady_clock::time_point LastCall() const { return m_lastCall.load(); }

private:
    std::shared_ptr<CDispatchObject> MakeApplication();
    std::shared_ptr<CDispatchObject> MakeConverter(const char* member, bool spreadsheet);
    void Touch() { m_lastCall = std::chrono::steady_clock::now(); }

    std::shared_ptr<CDispatchObject> m_main;
    std::atomic<std::chrono::steady_clock::time_point> m_lastCall;
};
