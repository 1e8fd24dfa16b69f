#include "desktop/views/gui/PendingEmblem.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QColor EmblemColour(EPendingChange change) {
    switch (change) {
    case EPendingChange::Install:
        return {0x2E, 0x9D, 0x3A};
    case EPendingChange::MoveToRam:
    case EPendingChange::MoveToCard:
        return {0x2A, 0x6F, 0xD6};
    case EPendingChange::Delete:
        return {0xD0, 0x30, 0x30};
    default:
        return {0xE0, 0x8A, 0x1E};
    }
}

// The emblem's sign in a square of side 1 around its centre, drawn with the painter's pen.
void DrawSign(QPainter& painter, EPendingChange change) {
    switch (change) {
    case EPendingChange::Install:
        painter.drawLine(QPointF(-0.25, 0), QPointF(0.25, 0));
        painter.drawLine(QPointF(0, -0.25), QPointF(0, 0.25));
        break;
    case EPendingChange::MoveToRam:
    case EPendingChange::MoveToCard: {
        const double tip = change == EPendingChange::MoveToRam ? -0.27 : 0.27;
        painter.drawLine(QPointF(0, -tip), QPointF(0, tip));
        painter.drawLine(QPointF(-0.2, tip * 0.3), QPointF(0, tip));
        painter.drawLine(QPointF(0.2, tip * 0.3), QPointF(0, tip));
        break;
    }
    case EPendingChange::Delete:
        painter.drawLine(QPointF(-0.2, -0.2), QPointF(0.2, 0.2));
        painter.drawLine(QPointF(-0.2, 0.2), QPointF(0.2, -0.2));
        break;
    default:
        painter.drawPoint(QPointF(0, 0));
        break;
    }
}

} // namespace

QPixmap WithPendingEmblem(const QPixmap& icon, EPendingChange change) {
    if (change == EPendingChange::None || icon.isNull()) {
        return icon;
    }
    QPixmap marked = icon;
    const double side = icon.width() * 0.6;
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(icon.width() - side / 2, icon.height() - side / 2);
    painter.setPen(QPen(Qt::white, side * 0.1));
    painter.setBrush(EmblemColour(change));
    painter.drawEllipse(QPointF(0, 0), side / 2 - side * 0.05, side / 2 - side * 0.05);
    painter.scale(side, side);
    painter.setPen(QPen(Qt::white, 0.14, Qt::SolidLine, Qt::RoundCap));
    DrawSign(painter, change);
    return marked;
}
