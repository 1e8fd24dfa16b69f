#include "desktop/conversion/gui/CQtPcLinkPrompt.h"

#include "desktop/conversion/gui/CLinkPcFileDlg.h"
#include "desktop/conversion/gui/PcFileDialogs.h"
#include "platform/messagebox/CMessageBoxService.h"

CQtPcLinkPrompt::CQtPcLinkPrompt(QWidget* parent, std::function<void()> showProperties)
    : m_pParent(parent), m_showProperties(std::move(showProperties)) {}

ELinkChoice CQtPcLinkPrompt::AskToLink(const std::string& entryName) {
    if (IsNonInteractive()) {
        return ELinkChoice::Cancel;
    }
    CLinkPcFileDlg dialog(entryName, m_pParent);
    const int result = dialog.exec();
    if (result == static_cast<int>(ELinkChoice::LinkToPcFile) ||
        result == static_cast<int>(ELinkChoice::ShowProperties)) {
        return static_cast<ELinkChoice>(result);
    }
    return ELinkChoice::Cancel;
}

std::optional<std::string> CQtPcLinkPrompt::ChoosePcFile() {
    if (IsNonInteractive()) {
        return std::nullopt;
    }
    // "*" is every file here; "*.*" would leave out the names without a dot.
    return ChooseFileToOpen(m_pParent, QStringLiteral("All Files (*)"));
}

void CQtPcLinkPrompt::ShowFileProperties() {
    if (m_showProperties) {
        m_showProperties();
    }
}
