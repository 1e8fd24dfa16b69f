#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/CAutomationClient.h"

// What the QuickOffice plug-in asks of QuickOffice, each question on a session of its own.
class CQuickOfficeConverter {
public:
    explicit CQuickOfficeConverter(CAutomationClient::Bounds bounds) : m_bounds(bounds) {}

    // Whether QuickOffice reports Quickword, else Quicksheet, installed; false when it cannot
    // be reached or does not answer.
    bool IsInstalled() const;
    // Converts the PC file for the user through "XLSToQSH" (.xls, .qsh) or "DOCToQWD" (every
    // other extension). On success `outputName` is the PC file's name without its folder and
    // its last extension. False when QuickOffice or its converter cannot be had; an automation
    // error is told to the user first.
    bool Convert(const std::string& pcPath, const std::string& userName,
                 std::string& outputName) const;

private:
    bool HasProduct(const std::string& member) const;

    CAutomationClient::Bounds m_bounds;
};
