#include "desktop/views/gui/CConfirmDeleteDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/storage/DeleteConfirmText.h"

namespace {

const char* const kIdProperty = "controlId";

// The dialog's size, 186 x 136 dialog units, in pixels of its 8-point font.
constexpr int kWidth = 186 * 3 / 2;
constexpr int kHeight = 136 * 13 / 8;

} // namespace

CConfirmDeleteDlg::CConfirmDeleteDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Confirm File Delete"));
    auto* warning = new QGroupBox(QStringLiteral("Warning:"), this);
    auto* text = new QLabel(QString::fromStdString(ConfirmDeleteText()), warning);
    text->setWordWrap(true);
    auto* warningLayout = new QVBoxLayout(warning);
    warningLayout->addWidget(text);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton(kDeleteFileId, "Delete File"));
    buttons->addWidget(AddButton(kDeleteShortcutId, "Delete Shortcut"));
    buttons->addWidget(AddButton(kCancelId, "Cancel Delete"));
    Button(kDeleteShortcutId)->setDefault(true);
    Button(kDeleteShortcutId)->setFocus();

    connect(Button(kDeleteFileId), &QPushButton::clicked, this, [this] {
        m_bDeleteFile = true;
        accept();
    });
    connect(Button(kDeleteShortcutId), &QPushButton::clicked, this, [this] {
        m_bDeleteFile = false;
        accept();
    });
    connect(Button(kCancelId), &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addLayout(buttons);
    resize(kWidth, kHeight);
}

QPushButton* CConfirmDeleteDlg::AddButton(int id, const char* text) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setProperty(kIdProperty, id);
    button->setAutoDefault(false);
    return button;
}

QPushButton* CConfirmDeleteDlg::Button(int id) const {
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->property(kIdProperty).toInt() == id) {
            return button;
        }
    }
    return nullptr;
}
