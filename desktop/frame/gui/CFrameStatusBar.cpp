#include "desktop/frame/gui/CFrameStatusBar.h"

#include <QLabel>

#include "desktop/users/gui/QtText.h"

namespace {

constexpr const char* kPaneIdProperty = "paneId";

} // namespace

CFrameStatusBar::CFrameStatusBar(QWidget* parent) : QStatusBar(parent) {}

void CFrameStatusBar::SetIndicators(const std::vector<SStatusPane>& panes) {
    for (QLabel* pane : m_panes) {
        removeWidget(pane);
        delete pane;
    }
    m_panes.clear();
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
    }
    SetPanes(panes);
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
