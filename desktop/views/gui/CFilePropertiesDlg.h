#pragma once

#include <optional>
#include <string>

#include <QDialog>

#include "desktop/properties/CFileProperties.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class CFileEntry;
class CPcLinkMap;

// Dialog 139, "File Properties": one catalog entry's name, codes, link, storage place, size,
// date and attributes, with its application's large icon at the top left. The fields come
// from CFileProperties; the only change it makes is Delete Link, on the PC link map at once.
// Made without an entry; DoModal shows one.
class CFilePropertiesDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDialogId = 139;
    // The controls' identifiers, also their object names ("control1008").
    enum ControlId : int {
        kNameId = 1008,
        kLocationId = 1010,
        kTypeId = 1011,
        kCreatorId = 1012,
        kSizeId = 1013,
        kDateId = 1014,
        kLinkedFileId = 1017,
        kDeleteLinkId = 1018,
        kHiddenId = 1019,
        kSystemId = 1020,
    };
    static constexpr int kIconSize = 32;

    explicit CFilePropertiesDlg(QWidget* parent = nullptr);

    // Shows the entry and runs the dialog until OK. links: the current user's map (none: the
    // entry shows no link); the icon comes from the data folder's icon list.
    int DoModal(const CFileEntry& entry, CPcLinkMap* links, const std::string& userDataFolder);
    // Fills the controls for the entry without running the dialog.
    void Load(const CFileEntry& entry, CPcLinkMap* links, const std::string& userDataFolder);

    // The large icon drawn at the top left; a null pixmap when none is drawn.
    QPixmap Icon() const;

private:
    void ShowProperties();
    void OnDeleteLink();

    std::optional<CFileProperties> m_properties;
    CPcLinkMap* m_pLinks = nullptr;
    QLabel* m_icon = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_type = nullptr;
    QLabel* m_creator = nullptr;
    QPlainTextEdit* m_linkedFile = nullptr;
    QPushButton* m_deleteLink = nullptr;
    QLabel* m_location = nullptr;
    QLabel* m_size = nullptr;
    QLabel* m_date = nullptr;
    QCheckBox* m_system = nullptr;
    QCheckBox* m_hidden = nullptr;
};
