#include "desktop/conversion/CExtAssocEditor.h"

#include "desktop/conversion/CConverterRegistry.h"
#include "desktop/conversion/ConverterDialogMessages.h"
#include "desktop/conversion/IConverterPicker.h"
#include "platform/messagebox/CMessageBoxService.h"

CExtAssocEditor::CExtAssocEditor(CConverterRegistry& registry, IConverterPicker& picker)
    : m_registry(registry), m_picker(picker) {}

std::size_t CExtAssocEditor::RowCount() const {
    return m_registry.AssociationCount();
}

std::string CExtAssocEditor::CellText(std::size_t row, int column) const {
    const CExtensionAssoc* association = m_registry.AssociationAt(row);
    if (association == nullptr) {
        return {};
    }
    switch (column) {
    case 0:
        return association->m_strExtension;
    case 1:
        return association->m_pPlugin->ModuleInfo();
    default:
        return {};
    }
}

void CExtAssocEditor::SortBy(int column) {
    m_nSortOrder = m_nSortOrder == 0 ? 1 : 0;
    m_registry.SortAssociations(m_nSortOrder, column);
}

bool CExtAssocEditor::Change(std::optional<std::size_t> row) {
    CExtensionAssoc* association = row ? m_registry.AssociationAt(*row) : nullptr;
    if (association == nullptr) {
        ShowMessageBox(kMsgSelectItem);
        return false;
    }
    CConverterPlugin* chosen = m_picker.ChooseInstalled(association->m_strExtension);
    if (chosen == nullptr) {
        return false;
    }
    association->m_pPlugin = chosen;
    return true;
}

bool CExtAssocEditor::AddConverter() {
    CConverterPlugin* chosen = m_picker.ChooseToInstall({});
    return chosen != nullptr && m_registry.InstallConverter(*chosen) != 0;
}

void CExtAssocEditor::Save() {
    m_registry.SaveAssociations();
}
