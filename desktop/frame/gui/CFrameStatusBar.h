#pragma once

#include <cstddef>
#include <vector>

#include <QStatusBar>

#include "desktop/frame/CStatusBarPanes.h"

class QLabel;
class QProgressBar;

// The main window's status bar: the message pane (command prompts, and between them the count
// of the changes waiting for the HotSync) and, to its right, one pane per indicator, as wide
// as its text's length gives (SStatusPane::nWidth) or, in a font wider than that, as its text
// needs. The memory panes have a small usage bar beside their figures, as Dolphin's free space
// panel has.
class CFrameStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit CFrameStatusBar(QWidget* parent = nullptr);

    // Replaces the panes after the message pane by the indicators' panes (SStatusPane ids,
    // texts, widths); the message pane (id 0) is always there.
    void SetIndicators(const std::vector<SStatusPane>& panes);
    // Sets the texts and widths of the panes that exist; others are ignored.
    void SetPanes(const std::vector<SStatusPane>& panes);
    // Sets the usage bars of the memory panes that exist.
    void SetUsageBars(const std::vector<SUsageBar>& bars);
    // The count of the changes waiting for the HotSync, as a sentence, or said shorter where
    // the panes leave too little room for it (the sentence is the tooltip then); none hides
    // the pane.
    void SetPendingChanges(std::size_t count);

    // The indicator ids in order after the message pane, a pane's text, and the width its text's
    // length gives it.
    std::vector<int> PaneIds() const;
    QString PaneText(int id) const;
    int PaneWidth(int id) const;
    // The usage bar beside a memory pane; none for other panes.
    QProgressBar* UsageBar(int id) const;
    QLabel& PendingPane() const { return *m_pending; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Pane(int id) const;
    // The sentence where it fits in the pending pane, else the short text.
    void FitPendingText();

    std::vector<QLabel*> m_panes;
    std::vector<QProgressBar*> m_bars;
    QLabel* m_pending = nullptr;
    QString m_strPendingSentence;
    QString m_strPendingShort;
};
