#pragma once

#include <optional>
#include <string>
#include <utility>

// The outcome of an automation operation: a value, or an error text the caller can show or
// log ("unknown member name: GetSDK", "the automation server ended during the call").
template <typename T>
class CAutomationResult {
public:
    CAutomationResult(T value) : m_value(std::move(value)) {}

    static CAutomationResult Failure(std::string error) {
        CAutomationResult result;
        result.m_strError = std::move(error);
        return result;
    }

    bool Ok() const { return m_value.has_value(); }
    // Only when Ok().
    T& Value() { return *m_value; }
    const T& Value() const { return *m_value; }
    // Empty when Ok().
    const std::string& Error() const { return m_strError; }

private:
    CAutomationResult() = default;

    std::optional<T> m_value;
    std::string m_strError;
};
