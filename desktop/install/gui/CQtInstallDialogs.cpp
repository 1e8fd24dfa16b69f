#include "desktop/install/gui/CQtInstallDialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "desktop/conversion/gui/CInstallConverterDlg.h"
#include "desktop/conversion/gui/PcFileDialogs.h"
#include "desktop/install/gui/CFileInstallDlg.h"
#include "desktop/install/gui/CSelectMemoryDlg.h"
#include "platform/messagebox/CMessageBoxService.h"

QString QtNameFilter(const SFileTypeFilter& filter) {
    QStringList patterns;
    for (const QString& part : QString::fromStdString(filter.m_strPattern).split(u';')) {
        const QString pattern = part.trimmed();
        if (!pattern.isEmpty()) {
            patterns << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
        }
    }
    return QString::fromStdString(filter.m_strLabel) + QStringLiteral(" (") + patterns.join(u' ') +
           u')';
}

std::optional<std::vector<std::string>>
CQtInstallDialogs::PickFiles(const std::vector<SFileTypeFilter>& filters) {
    if (IsNonInteractive()) {
        return std::nullopt;
    }
    QStringList nameFilters;
    for (const SFileTypeFilter& filter : filters) {
        nameFilters << QtNameFilter(filter);
    }
    return ChooseFilesToOpen(m_pParent, nameFilters.join(QStringLiteral(";;")),
                             QFileDialog::HideNameFilterDetails);
}

std::optional<int> CQtInstallDialogs::SelectMemory(const std::vector<SMemoryLine>& lines,
                                                   const std::string& path, int preselected) {
    if (IsNonInteractive()) {
        return std::nullopt;
    }
    CSelectMemoryDlg dialog(lines, path, preselected, m_pParent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Chosen();
}

EFileInstallChoice CQtInstallDialogs::AskFileInstall() {
    if (IsNonInteractive()) {
        return EFileInstallChoice::Cancel;
    }
    CFileInstallDlg dialog(m_pParent);
    const int result = dialog.exec();
    if (result == static_cast<int>(EFileInstallChoice::ProceedWithConverter) ||
        result == static_cast<int>(EFileInstallChoice::DirectInstall)) {
        return static_cast<EFileInstallChoice>(result);
    }
    return EFileInstallChoice::Cancel;
}

CConverterPlugin* CQtInstallDialogs::ChooseConverterToInstall(CConverterRegistry& registry,
                                                              const std::string& extension) {
    if (IsNonInteractive()) {
        return nullptr;
    }
    CInstallConverterDlg dialog(registry, extension, m_pParent);
    return dialog.exec() == QDialog::Accepted ? dialog.Chosen() : nullptr;
}
