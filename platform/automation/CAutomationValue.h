#pragma once

#include <string>
#include <variant>

#include "platform/automation/CAutomationObject.h"

// What an automation member gave back: nothing, a boolean, a string or another object.
class CAutomationValue {
public:
    CAutomationValue() = default;
    explicit CAutomationValue(bool flag) : m_value(flag) {}
    explicit CAutomationValue(std::string text) : m_value(std::move(text)) {}
    explicit CAutomationValue(CAutomationObject object) : m_value(std::move(object)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    bool IsBool() const { return std::holds_alternative<bool>(m_value); }
    bool IsString() const { return std::holds_alternative<std::string>(m_value); }
    bool IsObject() const { return std::holds_alternative<CAutomationObject>(m_value); }

    // Each only for a value of that kind.
    bool AsBool() const { return std::get<bool>(m_value); }
    const std::string& AsString() const { return std::get<std::string>(m_value); }
    // Moves the object reference out; the value holds an empty reference afterwards.
    CAutomationObject TakeObject() { return std::move(std::get<CAutomationObject>(m_value)); }

private:
    std::variant<std::monostate, bool, std::string, CAutomationObject> m_value;
};
