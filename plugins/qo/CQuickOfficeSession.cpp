#include "plugins/qo/CQuickOfficeSession.h"

#include "plugins/qo/QuickOfficeFormats.h"

CQuickOfficeSession::CQuickOfficeSession(CAutomationClient::Bounds bounds) : m_client(bounds) {}

bool CQuickOfficeSession::Connect() {
    CAutomationResult<CAutomationObject> connected = m_client.Connect(QuickOffice::kProgId);
    if (!connected.Ok()) {
        return false;
    }
    m_main = std::move(connected.Value());
    return true;
}

std::optional<CAutomationObject> CQuickOfficeSession::ObjectFrom(const std::string& member) {
    std::optional<CAutomationValue> value = Call(m_main, member, {});
    if (!value || !value->IsObject()) {
        return std::nullopt;
    }
    return value->TakeObject();
}

std::optional<bool> CQuickOfficeSession::AskFlag(const CAutomationObject& object,
                                                 const std::string& member) {
    const std::optional<CAutomationValue> value = Call(object, member, {});
    if (!value || !value->IsBool()) {
        return std::nullopt;
    }
    return value->AsBool();
}

bool CQuickOfficeSession::Run(const CAutomationObject& object, const std::string& member,
                              const std::vector<std::string>& arguments) {
    return Call(object, member, arguments).has_value();
}

std::optional<CAutomationValue>
CQuickOfficeSession::Call(const CAutomationObject& object, const std::string& member,
                          const std::vector<std::string>& arguments) {
    // Looked up and called in one: a name the object does not know is an error, never id 0.
    CAutomationResult<CAutomationValue> result = object.Call(member, arguments, kLanguageEnglishUS);
    if (!result.Ok()) {
        m_strError = member + ": " + result.Error();
        return std::nullopt;
    }
    return std::move(result.Value());
}
