#include "desktop/views/ViewImages.h"

#include <cstring>

#include <QPainter>
#include <QPainterPath>

#include "catalog/CDib.h"
#include "desktop/views/IconBackground.h"

namespace {

// Everything is drawn on a 16-unit grid and scaled to the requested size.
class CImagePainter {
public:
    explicit CImagePainter(int size) : m_image(size, size, QImage::Format_ARGB32) {
        m_image.fill(Qt::transparent);
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.scale(size / 16.0, size / 16.0);
    }
    QPainter& Painter() { return m_painter; }
    QImage Finish() {
        m_painter.end();
        return m_image;
    }

private:
    QImage m_image;
    QPainter m_painter;
};

void DrawPage(QPainter& painter, const QColor& fill, const QColor& band) {
    QPainterPath page;
    page.moveTo(3, 1);
    page.lineTo(10, 1);
    page.lineTo(13, 4);
    page.lineTo(13, 15);
    page.lineTo(3, 15);
    page.closeSubpath();
    painter.setPen(QPen(QColor(80, 80, 80), 0.8));
    painter.setBrush(fill);
    painter.drawPath(page);
    painter.drawLine(QPointF(10, 1), QPointF(10, 4));
    painter.drawLine(QPointF(10, 4), QPointF(13, 4));
    painter.setPen(Qt::NoPen);
    painter.setBrush(band);
    painter.drawRect(QRectF(5, 7, 6, 1.5));
    painter.drawRect(QRectF(5, 10, 6, 1.5));
}

void DrawFolder(QPainter& painter, bool open) {
    painter.setPen(QPen(QColor(140, 100, 20), 0.8));
    painter.setBrush(QColor(240, 200, 90));
    painter.drawRect(QRectF(1.5, 4, 5, 2));
    painter.drawRect(QRectF(1.5, 5, 13, 9));
    if (open) {
        QPainterPath flap;
        flap.moveTo(1.5, 14);
        flap.lineTo(4, 8);
        flap.lineTo(15.5, 8);
        flap.lineTo(14.5, 14);
        flap.closeSubpath();
        painter.setBrush(QColor(255, 225, 130));
        painter.drawPath(flap);
    }
}

void DrawHandheld(QPainter& painter) {
    painter.setPen(QPen(QColor(50, 50, 60), 0.8));
    painter.setBrush(QColor(110, 115, 130));
    painter.drawRoundedRect(QRectF(3.5, 0.5, 9, 15), 1.5, 1.5);
    painter.setBrush(QColor(180, 210, 170));
    painter.drawRect(QRectF(5, 2, 6, 7));
    painter.setBrush(QColor(220, 220, 220));
    painter.drawEllipse(QRectF(5, 11, 2, 2));
    painter.drawEllipse(QRectF(9, 11, 2, 2));
}

void DrawFunnel(QPainter& painter) {
    QPainterPath funnel;
    funnel.moveTo(1.5, 2);
    funnel.lineTo(14.5, 2);
    funnel.lineTo(9.5, 8);
    funnel.lineTo(9.5, 14);
    funnel.lineTo(6.5, 12.5);
    funnel.lineTo(6.5, 8);
    funnel.closeSubpath();
    painter.setPen(QPen(QColor(30, 60, 120), 0.8));
    painter.setBrush(QColor(90, 140, 220));
    painter.drawPath(funnel);
}

void DrawCheckMark(QPainter& painter) {
    QPainterPath check;
    check.moveTo(3, 8.5);
    check.lineTo(6.5, 12);
    check.lineTo(13, 4);
    painter.setPen(QPen(QColor(0, 130, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
}

// One colour per category node, so that each filter is recognisable at a glance.
QColor CategoryColour(int iconId) {
    switch (iconId) {
    case 133: // Applications
        return QColor(230, 120, 60);
    case 134: // Memos
        return QColor(250, 240, 140);
    case 135: // Spreadsheets
        return QColor(130, 200, 120);
    case 136: // Documents
        return QColor(140, 180, 240);
    case 137: // Palm.Net
        return QColor(100, 200, 220);
    case 138: // Other files
        return QColor(200, 200, 200);
    case 139: // Databases
        return QColor(200, 150, 220);
    case 140: // Outlines
        return QColor(240, 170, 190);
    default: // Unassigned
        return QColor(255, 255, 255);
    }
}

} // namespace

QImage TreeNodeImage(int iconId, int size) {
    CImagePainter image(size);
    switch (iconId) {
    case 131:
        DrawHandheld(image.Painter());
        break;
    case 128:
    case 103:
        DrawFolder(image.Painter(), iconId == 103);
        break;
    case 130:
        DrawFunnel(image.Painter());
        break;
    default:
        DrawPage(image.Painter(), CategoryColour(iconId), QColor(90, 90, 90));
        break;
    }
    return image.Finish();
}

QImage ListImage(int bitmapId, int size) {
    CImagePainter image(size);
    switch (bitmapId) {
    case 138:
        DrawCheckMark(image.Painter());
        break;
    case 139:
    case 140:
        DrawFolder(image.Painter(), false);
        break;
    default:
        DrawPage(image.Painter(), Qt::white, QColor(150, 150, 150));
        break;
    }
    return image.Finish();
}

QImage ImageFromDib(const CDib& icon, int size) {
    if (icon.IsEmpty()) {
        return {};
    }
    const CDib dib = WithDrawingCentred(WithClearBackground(icon));
    QImage image(dib.Width(), dib.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < dib.Height(); ++y) {
        std::memcpy(image.scanLine(y),
                    dib.Pixels().data() + static_cast<std::size_t>(y) * dib.Width(),
                    static_cast<std::size_t>(dib.Width()) * sizeof(std::uint32_t));
    }
    if (image.width() != size || image.height() != size) {
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}
