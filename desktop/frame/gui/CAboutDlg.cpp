/*
 * Lays out a small dialog in a grid: the application's icon on the left, three lines of text
 * beside it and an OK button beneath, which closes the dialog as accepted.
 */
#include "desktop/frame/gui/CAboutDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Orvane"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);

    auto* layout = new QGridLayout(this);
    // Spans the three text rows, so that the icon's height is shared among them rather than
    // stretching the first.
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(new QLabel(QStringLiteral("Orvane Pro 1.04"), this), 0, 1);
    layout->addWidget(
        new QLabel(QStringLiteral("The files and folders of your handheld, on the PC."), this), 1,
        1);
    layout->addWidget(
        new QLabel(QStringLiteral("Changes reach the handheld at its next HotSync."), this), 2, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);
}
