#include "desktop/frame/gui/CFrameStatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>

#include "catalog/PendingChange.h"
#include "desktop/frame/FrameResourceIds.h"
#include "desktop/users/gui/QtText.h"

namespace {

constexpr const char* kPaneIdProperty = "paneId";
// A usage bar is small: the figures beside it say the amounts.
constexpr int kUsageBarWidth = 48;
constexpr int kUsageBarHeight = 10;
// Below the scale's 0 so that a memory with almost nothing in use still shows a sliver of fill
// and reads as a bar, not as an empty box: about 2 of the bar's pixels.
constexpr int kUsageBarSliver = 5;
// From this much in use a bar turns red, as a nearly full disk does in file managers.
constexpr int kNearlyFullPercent = 90;

bool IsMemoryPane(int id) {
    return id == ID_PANE_RAM || id == ID_PANE_CARD1 || id == ID_PANE_CARD2;
}

QProgressBar* NewUsageBar(QWidget* parent, int id) {
    auto* bar = new QProgressBar(parent);
    bar->setProperty(kPaneIdProperty, id);
    bar->setRange(-kUsageBarSliver, 100);
    bar->setTextVisible(false);
    // A trough a shade darker than the window, so the bar's extent shows on a white theme.
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window).darker(115));
    bar->setPalette(palette);
    bar->setFixedSize(kUsageBarWidth, kUsageBarHeight);
    return bar;
}

} // namespace

CFrameStatusBar::CFrameStatusBar(QWidget* parent)
    : QStatusBar(parent), m_pending(new QLabel(this)) {
    m_pending->setObjectName(QStringLiteral("pendingChanges"));
    // In the message pane's place, left of the panes: it yields to a command's prompt while
    // that shows, and to the panes when the window is narrow, rather than cut their figures.
    m_pending->setMinimumWidth(1);
    m_pending->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(m_pending, 1);
    m_pending->hide();
    m_pending->installEventFilter(this);
}

void CFrameStatusBar::SetIndicators(const std::vector<SStatusPane>& panes) {
    for (QLabel* pane : m_panes) {
        removeWidget(pane);
        delete pane;
    }
    for (QProgressBar* bar : m_bars) {
        removeWidget(bar);
        delete bar;
    }
    m_panes.clear();
    m_bars.clear();
    for (const SStatusPane& pane : panes) {
        if (pane.nId == 0) {
            continue;
        }
        auto* label = new QLabel(this);
        label->setProperty(kPaneIdProperty, pane.nId);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        addPermanentWidget(label);
        m_panes.push_back(label);
        if (IsMemoryPane(pane.nId)) {
            m_bars.push_back(NewUsageBar(this, pane.nId));
            addPermanentWidget(m_bars.back());
        }
    }
    SetPanes(panes);
}

void CFrameStatusBar::SetUsageBars(const std::vector<SUsageBar>& bars) {
    for (const SUsageBar& usage : bars) {
        QProgressBar* bar = UsageBar(usage.nId);
        if (bar == nullptr) {
            continue;
        }
        bar->setValue(usage.nUsedPercent);
        bar->setToolTip(TextFromBytes(usage.strToolTip));
        if (QLabel* pane = Pane(usage.nId)) {
            pane->setToolTip(bar->toolTip());
        }
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Highlight, usage.nUsedPercent >= kNearlyFullPercent
                                                  ? QColor(0xD0, 0x30, 0x30)
                                                  : QPalette().color(QPalette::Highlight));
        bar->setPalette(palette);
    }
}

void CFrameStatusBar::SetPendingChanges(std::size_t count) {
    m_strPendingSentence = TextFromBytes(PendingChangesText(count));
    m_strPendingShort = TextFromBytes(PendingChangesShortText(count));
    m_pending->setToolTip(m_strPendingSentence);
    FitPendingText();
    m_pending->setVisible(count != 0);
}

bool CFrameStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pending && event->type() == QEvent::Resize) {
        FitPendingText();
    }
    return QStatusBar::eventFilter(watched, event);
}

void CFrameStatusBar::FitPendingText() {
    const bool fits = m_pending->fontMetrics().horizontalAdvance(m_strPendingSentence) <=
                      m_pending->contentsRect().width();
    m_pending->setText(fits ? m_strPendingSentence : m_strPendingShort);
}

QProgressBar* CFrameStatusBar::UsageBar(int id) const {
    for (QProgressBar* bar : m_bars) {
        if (bar->property(kPaneIdProperty).toInt() == id) {
            return bar;
        }
    }
    return nullptr;
}

void CFrameStatusBar::SetPanes(const std::vector<SStatusPane>& panes) {
    for (const SStatusPane& pane : panes) {
        if (QLabel* label = Pane(pane.nId)) {
            label->setText(TextFromBytes(pane.strText));
            // The width the text's length gives is the least: a wider font widens the pane
            // rather than cut its text.
            label->setMinimumWidth(pane.nWidth);
        }
    }
}

std::vector<int> CFrameStatusBar::PaneIds() const {
    std::vector<int> ids;
    for (const QLabel* pane : m_panes) {
        ids.push_back(pane->property(kPaneIdProperty).toInt());
    }
    return ids;
}

QString CFrameStatusBar::PaneText(int id) const {
    const QLabel* pane = Pane(id);
    return pane == nullptr ? QString() : pane->text();
}

int CFrameStatusBar::PaneWidth(int id) const {
    const QLabel* pane = Pane(id);
    return pane == nullptr ? 0 : pane->minimumWidth();
}

QLabel* CFrameStatusBar::Pane(int id) const {
    for (QLabel* pane : m_panes) {
        if (pane->property(kPaneIdProperty).toInt() == id) {
            return pane;
        }
    }
    return nullptr;
}
