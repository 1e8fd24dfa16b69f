#pragma once

#include <string>

#include "platform/automation/CAutomationClient.h"
#include "plugins/common/CPluginKey.h"

// The QuickOffice plug-in's settings, values of its key with these defaults:
//   "VendorAddress"   string  the vendor's web address (default www.cesinc.com)
//   "StartTimeoutMs"  dword   how long a started QuickOffice may take to come up (10000)
//   "CallTimeoutMs"   dword   how long one automation call may take (60000)
class CQuickOfficeSettings {
public:
    CQuickOfficeSettings();

    std::string VendorAddress() const;
    CAutomationClient::Bounds Bounds() const;

private:
    CPluginKey m_key;
};
