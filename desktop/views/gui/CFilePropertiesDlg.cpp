#include "desktop/views/gui/CFilePropertiesDlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalog/CFileEntry.h"
#include "desktop/views/gui/ViewImages.h"
#include "palm/DisplayText.h"

namespace {

// The width of the linked file's area, in dialog units: a quarter of the average character.
constexpr int kLinkedFileWidthUnits = 93;
constexpr int kLinkedFileLines = 3;

QString Shown(const std::string& bytes) {
    return QString::fromStdString(DisplayText(bytes));
}

QString ControlName(int id) {
    return QStringLiteral("control%1").arg(id);
}

// A value beside its label. Texts come from the handheld: shown as they are, never as markup.
QLabel* MakeValue(QWidget* parent, int id) {
    auto* value = new QLabel(QStringLiteral("????"), parent);
    value->setObjectName(ControlName(id));
    value->setTextFormat(Qt::PlainText);
    return value;
}

QFrame* MakeLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

CFilePropertiesDlg::CFilePropertiesDlg(QWidget* parent)
    : QDialog(parent), m_icon(new QLabel(this)), m_name(new QLineEdit(this)),
      m_type(MakeValue(this, kTypeId)), m_creator(MakeValue(this, kCreatorId)),
      m_linkedFile(new QPlainTextEdit(QStringLiteral("None"), this)),
      m_deleteLink(new QPushButton(QStringLiteral("Delete Link"), this)),
      m_location(MakeValue(this, kLocationId)), m_size(MakeValue(this, kSizeId)),
      m_date(MakeValue(this, kDateId)), m_system(new QCheckBox(QStringLiteral("System"), this)),
      m_hidden(new QCheckBox(QStringLiteral("Hidden"), this)) {
    setWindowTitle(QStringLiteral("File Properties"));
    setObjectName(QStringLiteral("filePropertiesDlg"));

    // The icon's place is kept when there is none, so that every entry's dialog looks alike.
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_name->setObjectName(ControlName(kNameId));
    m_name->setReadOnly(true);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_icon);
    nameRow->addWidget(m_name, 1);

    // The path wraps anywhere inside its area; it reads like a label, not like an input.
    m_linkedFile->setObjectName(ControlName(kLinkedFileId));
    m_linkedFile->setReadOnly(true);
    m_linkedFile->setFrameShape(QFrame::NoFrame);
    m_linkedFile->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_linkedFile->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_linkedFile->viewport()->setBackgroundRole(QPalette::Window);
    m_linkedFile->setFixedSize(
        kLinkedFileWidthUnits * fontMetrics().averageCharWidth() / 4,
        kLinkedFileLines * fontMetrics().lineSpacing() +
            2 * static_cast<int>(m_linkedFile->document()->documentMargin()));
    m_deleteLink->setObjectName(ControlName(kDeleteLinkId));
    connect(m_deleteLink, &QPushButton::clicked, this, &CFilePropertiesDlg::OnDeleteLink);
    // One grid for the code and the place blocks, so that every value starts in one column.
    auto* fields = new QGridLayout;
    fields->setColumnStretch(1, 1);
    int row = 0;
    const auto addField = [&](const QString& label, QWidget* value) {
        fields->addWidget(new QLabel(label, this), row, 0);
        fields->addWidget(value, row++, 1);
    };
    addField(QStringLiteral("Type:"), m_type);
    addField(QStringLiteral("Creator:"), m_creator);
    auto* linkLabel = new QVBoxLayout;
    linkLabel->addWidget(new QLabel(QStringLiteral("Linked to File:"), this));
    linkLabel->addWidget(m_deleteLink, 0, Qt::AlignLeft);
    linkLabel->addStretch(1);
    fields->addLayout(linkLabel, row, 0);
    fields->addWidget(m_linkedFile, row++, 1);
    fields->addWidget(MakeLine(this), row++, 0, 1, 2);
    addField(QStringLiteral("Location:"), m_location);
    addField(QStringLiteral("Size:"), m_size);
    addField(QStringLiteral("Date:"), m_date);

    // The attributes only display: both boxes are greyed.
    m_system->setObjectName(ControlName(kSystemId));
    m_hidden->setObjectName(ControlName(kHiddenId));
    auto* attributes = new QHBoxLayout;
    attributes->addWidget(new QLabel(QStringLiteral("Attributes:"), this));
    for (QCheckBox* box : {m_system, m_hidden}) {
        box->setEnabled(false);
        attributes->addWidget(box);
    }
    attributes->addStretch(1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("button1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(MakeLine(this));
    layout->addLayout(fields);
    layout->addWidget(MakeLine(this));
    layout->addLayout(attributes);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CFilePropertiesDlg::DoModal(const CFileEntry& entry, CPcLinkMap* links,
                                const std::string& userDataFolder) {
    Load(entry, links, userDataFolder);
    return exec();
}

void CFilePropertiesDlg::Load(const CFileEntry& entry, CPcLinkMap* links,
                              const std::string& userDataFolder) {
    m_pLinks = links;
    m_properties.emplace(entry, links);
    const std::optional<CDib> icon = CFileProperties::LargeIcon(userDataFolder, entry.m_dwCreator);
    // An item whose bitmap could not be read draws an empty image: nothing shows.
    m_icon->setPixmap(icon ? QPixmap::fromImage(ImageFromDib(*icon, kIconSize)) : QPixmap());
    ShowProperties();
}

QPixmap CFilePropertiesDlg::Icon() const {
    return m_icon->pixmap();
}

void CFilePropertiesDlg::ShowProperties() {
    const CFileProperties& properties = *m_properties;
    m_name->setText(Shown(properties.Name()));
    m_name->setCursorPosition(0);
    m_type->setText(Shown(properties.Type()));
    m_creator->setText(Shown(properties.Creator()));
    m_linkedFile->setPlainText(Shown(properties.LinkedFile()));
    m_location->setText(Shown(properties.Location()));
    m_size->setText(Shown(properties.Size()));
    m_date->setText(Shown(properties.Date()));
    m_system->setChecked(properties.IsSystem());
    m_hidden->setChecked(properties.IsHidden());
}

void CFilePropertiesDlg::OnDeleteLink() {
    if (!m_properties || m_pLinks == nullptr) {
        return;
    }
    m_properties->DeleteLink(*m_pLinks);
    m_linkedFile->setPlainText(Shown(m_properties->LinkedFile()));
}
