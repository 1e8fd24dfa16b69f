#include "desktop/conversion/gui/CConvertWaitDlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "palm/DisplayText.h"

namespace {

constexpr int kWidthUnits = 173;
constexpr int kHeightUnits = 59;

// Dialog units of the dialog's font: a quarter of the average character width across, an
// eighth of the character height down.
QSize DialogUnitsToPixels(const QFontMetrics& metrics, int across, int down) {
    return {across * metrics.averageCharWidth() / 4, down * metrics.height() / 8};
}

} // namespace

CConvertWaitDlg::CConvertWaitDlg(QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), m_fileLine(new QLabel(this)),
      m_converterLine(new QLabel(this)) {
    setObjectName(QStringLiteral("convertWaitDlg"));
    setModal(false);
    auto* title = new QLabel(QStringLiteral("Please Wait ..."), this);
    title->setAlignment(Qt::AlignHCenter);
    m_fileLine->setObjectName(QStringLiteral("control%1").arg(kFileLineId));
    m_converterLine->setObjectName(QStringLiteral("control%1").arg(kConverterLineId));
    auto* layout = new QVBoxLayout(this);
    // The names come from outside (the PC path, the plug-in): shown as they are, never as markup.
    m_fileLine->setTextFormat(Qt::PlainText);
    m_converterLine->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    layout->addWidget(m_fileLine);
    layout->addWidget(m_converterLine);
    setFixedSize(DialogUnitsToPixels(fontMetrics(), kWidthUnits, kHeightUnits));
}

CConvertWaitDlg::~CConvertWaitDlg() {
    Close();
}

void CConvertWaitDlg::Open(const std::string& fileName, const std::string& converter) {
    m_fileLine->setText(
        QStringLiteral("Converting file:   %1").arg(QString::fromStdString(DisplayText(fileName))));
    m_converterLine->setText(
        QStringLiteral("Converter: %1").arg(QString::fromStdString(DisplayText(converter))));
    const QWidget* anchor = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QRect area = anchor != nullptr ? anchor->geometry()
                                         : QGuiApplication::primaryScreen()->availableGeometry();
    move(area.center() - rect().center());
    if (!m_bCursorShown) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_bCursorShown = true;
    }
    show();
    raise();
    // The plug-in holds the thread from now on: the box is painted here, and only the events
    // that show it are handled, no input.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void CConvertWaitDlg::Close() {
    hide();
    if (m_bCursorShown) {
        QApplication::restoreOverrideCursor();
        m_bCursorShown = false;
    }
}
