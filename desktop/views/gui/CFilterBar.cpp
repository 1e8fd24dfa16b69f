/*
 * Builds the one-line filter bar and turns the keys and clicks it gets into signals for its owner.
 * Edits leave as TextChanged straight from the line edit, Escape and the close button both end in
 * Close, and Enter or Down leave as RowsWanted. The bar never touches the rows itself.
 */
#include "desktop/views/gui/CFilterBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

CFilterBar::CFilterBar(QWidget* parent) : QWidget(parent), m_edit(new QLineEdit(this)) {
    setObjectName(QStringLiteral("filterBar"));
    auto* label = new QLabel(QStringLiteral("Filter:"), this);
    label->setBuddy(m_edit);
    m_edit->setObjectName(QStringLiteral("filterText"));
    m_edit->setPlaceholderText(QStringLiteral("Part of a name"));
    m_edit->setClearButtonEnabled(true);
    // Keys go to the line edit, so the bar has to filter its events to act on Escape, Enter and
    // Down first.
    m_edit->installEventFilter(this);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("filterClose"));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(QStringLiteral("Close the filter bar (Escape)"));
    close->setAutoRaise(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);
    layout->addWidget(close);
    connect(m_edit, &QLineEdit::textChanged, this, &CFilterBar::TextChanged);
    connect(close, &QToolButton::clicked, this, &CFilterBar::Close);
    hide();
}

void CFilterBar::Open(const QString& typed) {
    show();
    if (!typed.isEmpty()) {
        // Appends: with "ab" in the text, a typed "c" gives "abc".
        m_edit->setText(m_edit->text() + typed);
    }
    m_edit->setFocus(Qt::ShortcutFocusReason);
    // Without typed text the old text is selected, so that the next key replaces it.
    if (typed.isEmpty()) {
        m_edit->selectAll();
    } else {
        m_edit->deselect();
        m_edit->end(false);
    }
}

void CFilterBar::Close() {
    if (isHidden()) {
        return;
    }
    // Read before hide(), which takes the focus away.
    const bool hadFocus = m_edit->hasFocus();
    m_edit->clear();
    hide();
    emit Closed(hadFocus);
}

QString CFilterBar::Text() const {
    return m_edit->text();
}

bool CFilterBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            Close();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            emit RowsWanted();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
