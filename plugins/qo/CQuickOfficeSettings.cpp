#include "plugins/qo/CQuickOfficeSettings.h"

#include "plugins/qo/QuickOfficeFormats.h"

CQuickOfficeSettings::CQuickOfficeSettings() : m_key(QuickOffice::kRegistryName) {}

std::string CQuickOfficeSettings::VendorAddress() const {
    return m_key.Text("VendorAddress", "www.cesinc.com");
}

CAutomationClient::Bounds CQuickOfficeSettings::Bounds() const {
    CAutomationClient::Bounds bounds;
    bounds.m_start = std::chrono::milliseconds(m_key.Number("StartTimeoutMs", 10000));
    bounds.m_call = std::chrono::milliseconds(m_key.Number("CallTimeoutMs", 60000));
    return bounds;
}
