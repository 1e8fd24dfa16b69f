#include "plugins/qo/CQuickOfficeConverter.h"

#include "plugins/common/PcPathText.h"
#include "plugins/common/PluginMessage.h"
#include "plugins/qo/CQuickOfficeSession.h"
#include "plugins/qo/QuickOfficeFormats.h"

bool CQuickOfficeConverter::IsInstalled() const {
    return HasProduct("InstalledQuickword") || HasProduct("InstalledQuicksheet");
}

bool CQuickOfficeConverter::HasProduct(const std::string& member) const {
    CQuickOfficeSession session(m_bounds);
    if (!session.Connect()) {
        return false;
    }
    const std::optional<CAutomationObject> application = session.ObjectFrom("GetQSheetPC");
    return application && session.AskFlag(*application, member).value_or(false);
}

bool CQuickOfficeConverter::Convert(const std::string& pcPath, const std::string& userName,
                                    std::string& outputName) const {
    const std::optional<std::string> extension = ExtensionAfterLastDot(pcPath);
    if (!extension) {
        return false;
    }
    const bool spreadsheet = QuickOffice::IsSpreadsheetExtension(*extension);
    CQuickOfficeSession session(m_bounds);
    if (!session.Connect()) {
        return false;
    }
    const std::string name = WithoutLastExtension(FileNameOf(pcPath));
    const std::optional<CAutomationObject> converter =
        session.ObjectFrom(spreadsheet ? "GetSDK" : "GetSDK_Document");
    if (converter && session.Run(*converter, spreadsheet ? "XLSToQSH" : "DOCToQWD",
                                 {pcPath, userName, "", name})) {
        outputName = name;
        return true;
    }
    if (!session.Error().empty()) {
        ShowPluginMessage("QuickOffice could not convert " + pcPath + ": " + session.Error());
    }
    return false;
}
