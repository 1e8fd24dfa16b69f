#include "desktop/install/gui/CFileInstallDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/install/IInstallDialogs.h"

namespace {

QPushButton* ChoiceButton(QDialog& dialog, EFileInstallChoice choice, const QString& label) {
    auto* button = new QPushButton(label, &dialog);
    const int id = static_cast<int>(choice);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, id] { dialog.done(id); });
    return button;
}

QGroupBox* OptionGroup(QDialog& dialog, const QString& title, const QString& text,
                       QPushButton* button) {
    auto* group = new QGroupBox(title, &dialog);
    auto* label = new QLabel(text, group);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(label);
    layout->addWidget(button);
    return group;
}

} // namespace

CFileInstallDlg::CFileInstallDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("File Installation"));
    setObjectName(QStringLiteral("fileInstallDlg"));
    QPushButton* proceed = ChoiceButton(*this, EFileInstallChoice::ProceedWithConverter,
                                        QStringLiteral("&Proceed with Converter Selection"));
    proceed->setDefault(true);
    QPushButton* direct = ChoiceButton(*this, EFileInstallChoice::DirectInstall,
                                       QStringLiteral("&Direct Install to Palm"));
    QPushButton* cancel =
        ChoiceButton(*this, EFileInstallChoice::Cancel, QStringLiteral("&Cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(OptionGroup(
        *this, QStringLiteral("Option 1 - Select a File Type Converter"),
        QStringLiteral("This file can be converted to a Palm format using a compatible converter "
                       "program.\n\nClick \"Proceed with Converter Selection\" to continue."),
        proceed));
    layout->addWidget(OptionGroup(*this, QStringLiteral("Option 2 - Direct Install"),
                                  QStringLiteral("Click here to attempt a direct installation of "
                                                 "the file to the device without any conversion."),
                                  direct));
    layout->addWidget(cancel);
}
