#include "desktop/views/ViewQtText.h"

#include <QMenu>

QByteArray ToByteArray(const std::string& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToStdString(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void AddMenuItems(QMenu& menu, const std::vector<CMenuItem>& items) {
    for (const CMenuItem& item : items) {
        if (item.IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item.m_strText));
        action->setData(item.m_nId);
        action->setEnabled(item.m_bEnabled);
    }
}

Qt::DropAction ToDropAction(DropEffect effect) {
    switch (effect) {
    case DropEffect::kCopy:
        return Qt::CopyAction;
    case DropEffect::kMove:
        return Qt::MoveAction;
    default:
        return Qt::IgnoreAction;
    }
}
