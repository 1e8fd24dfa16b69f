#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/AutomationProtocol.h"
#include "platform/automation/CAutomationResult.h"

class CAutomationConnection;
class CAutomationValue;

// A reference to an object of an automation server, obtained from CAutomationClient or as the
// result of a member call. Calls block until the server answers, at most the call bound of
// the client that made the connection; every failure (unknown member, a member that failed,
// the server gone, the object released) comes back as an error result. Movable, not copyable;
// the reference is released when the object goes, or earlier with Release().
class CAutomationObject {
public:
    CAutomationObject() = default;
    CAutomationObject(std::shared_ptr<CAutomationConnection> connection, std::uint32_t objectId);
    ~CAutomationObject();
    CAutomationObject(CAutomationObject&& other) noexcept;
    CAutomationObject& operator=(CAutomationObject&& other) noexcept;
    CAutomationObject(const CAutomationObject&) = delete;
    CAutomationObject& operator=(const CAutomationObject&) = delete;

    // Looks a member up by name in the given language (kLanguageEnglishUS: 0x409).
    CAutomationResult<DispId> GetIdOfName(const std::string& name, std::uint32_t languageId) const;
    // Calls a member as a method with 8-bit string arguments.
    CAutomationResult<CAutomationValue> Invoke(DispId member,
                                               const std::vector<std::string>& arguments) const;
    // GetIdOfName and Invoke in one.
    CAutomationResult<CAutomationValue> Call(const std::string& name,
                                             const std::vector<std::string>& arguments = {},
                                             std::uint32_t languageId = kLanguageEnglishUS) const;

    // Drops the reference; the object is empty afterwards.
    void Release();
    bool IsValid() const { return m_connection != nullptr; }

private:
    CAutomationResult<std::vector<std::uint8_t>>
    Request(const std::vector<std::uint8_t>& request) const;

    std::shared_ptr<CAutomationConnection> m_connection;
    std::uint32_t m_dwObjectId = 0;
};
