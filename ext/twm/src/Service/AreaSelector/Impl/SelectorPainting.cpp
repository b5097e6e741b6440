#include "Service/AreaSelector/Impl/SelectorPainting.h"

#include "Service/AreaSelector/Impl/SelectorGeometry.h"
#include "Service/AreaSelector/UI/DesktopAreaSelectorStyle.h"

#include <QPainter>
#include <QPen>
#include <QVector>

#include <algorithm>

namespace Vorlix::TW::Service::AreaSelector::Impl {

namespace {

constexpr int kHovering = 1;
constexpr int kDrawing = 2;
constexpr int kAdjusting = 3;
constexpr int kShown = 4;

void DrawCrosshair(QPainter& painter, SelectorPaintState const& s)
{
    int const cx = s.cursor.x(), cy = s.cursor.y();
    QRect const& d = s.desktop;
    painter.setRenderHint(QPainter::Antialiasing, false);
    QLine const lines[] = {QLine(cx, d.top(), cx, cy - 11), QLine(cx, cy + 11, cx, d.bottom()),
        QLine(d.left(), cy, cx - 11, cy), QLine(cx + 11, cy, d.right(), cy)};
    painter.setPen(QPen(QColor(Qt::gray), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLines(lines, 4);
    QPen dashed(s.style->GetDefaultBorderColor(), 1);
    dashed.setDashPattern({5, 5});
    painter.setPen(dashed);
    painter.drawLines(lines, 4);
    QLine const ticks[] = {QLine(cx, cy - 50, cx, cy - 156), QLine(cx, cy + 50, cx, cy + 156),
        QLine(cx - 50, cy, cx - 156, cy), QLine(cx + 50, cy, cx + 156, cy)};
    painter.setPen(QPen(s.style->GetDefaultBorderColor(), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLines(ticks, 4);
}

void DrawMagnifier(QPainter& painter, SelectorPaintState const& s)
{
    if (s.magnifier.isNull())
        return;
    int const r = s.magnifier.width() / 2;
    int const mx = s.cursor.x() - 30 - r;
    int const my = s.cursor.y() + 30 + r;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(s.style->GetMagnifierBorderColor(), s.style->GetMagnifierBorderWidth(), Qt::SolidLine,
        Qt::SquareCap, Qt::BevelJoin));
    QBrush brush(s.magnifier);
    brush.setTransform(QTransform::fromTranslate(mx - r, my - r));
    painter.setBrush(brush);
    painter.drawEllipse(QRect(QPoint(mx - r, my - r), QPoint(mx + r - 1, my + r - 1)));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(s.style->GetDefaultBorderColor());
    painter.drawLine(mx - r + 1, my, s.cursor.x() - 31, my);
    painter.drawLine(mx, my - r + 1, mx, my + r - 1);
}

} // namespace

void DrawFrame(QPainter& painter, QRect const& rect, int w, QColor const& color, double scale)
{
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::Antialiasing, w > 1 && w % 2 == 0);
    QRect const outline = FrameOutline(rect, w, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Qt::transparent));
    painter.drawRect(outline);
    painter.setPen(QPen(color, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
}

void PaintSelector(QPainter& painter, SelectorPaintState const& s)
{
    QPainter::CompositionMode const previous = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(s.desktop, Qt::transparent);
    painter.setCompositionMode(previous);

    bool const visible = s.state == kHovering || s.state == kDrawing || s.state == kAdjusting || s.state == kShown;
    if (visible && s.shade && (!s.frozen || s.shadowAroundArea))
        painter.fillRect(s.desktop, s.style->GetBackgroundColor());

    if (!s.area.isNull()) {
        if (s.frozen) {
            DrawFrame(painter, s.area, s.style->GetBlinkingBorderWidth(), s.blinkColor, s.scale);
            return;
        }
        DrawFrame(painter, s.area, s.style->GetDefaultBorderWidth(), s.style->GetDefaultBorderColor(), s.scale);
        if ((s.state == kAdjusting || s.state == kShown) && !s.handle.isNull()) {
            int const side = std::min(s.area.width(), s.area.height());
            QImage icon = s.handle;
            if (side < icon.width() || side < icon.height())
                icon = icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(IconTopLeft(s.area, icon.size()), icon);
        }
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (s.state == kHovering || s.state == kDrawing) {
        DrawCrosshair(painter, s);
        DrawMagnifier(painter, s);
    }
}

QImage BuildMagnifier(QImage const& grab, QColor const& gridColor)
{
    if (grab.isNull())
        return QImage();
    QImage zoomed = grab.scaled(105, 105, Qt::KeepAspectRatio, Qt::FastTransformation);
    zoomed.setDevicePixelRatio(1.0);
    {
        QPainter painter(&zoomed);
        painter.setPen(QPen(gridColor, 1));
        for (int x = 0; x < zoomed.width(); x += 5)
            painter.drawLine(x, 0, x, zoomed.height() - 1);
        for (int y = 0; y < zoomed.height(); y += 5)
            painter.drawLine(0, y, zoomed.width() - 1, y);
    }
    QImage magnifier(100, 100, zoomed.format());
    magnifier.setDevicePixelRatio(1.0);
    magnifier.fill(Qt::transparent);
    QPainter painter(&magnifier);
    painter.drawImage(QPoint(0, 0), zoomed, QRect(3, 3, 100, 100));
    return magnifier;
}

} // namespace Vorlix::TW::Service::AreaSelector::Impl
