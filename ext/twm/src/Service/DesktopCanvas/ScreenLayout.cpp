#include "ScreenLayout.h"

#include <libTWUtilCommon/WindowGeometry.h>

#include <QGuiApplication>
#include <QScreen>

namespace Vorlix::TW::Service::DesktopCanvas::Detail {

namespace {

std::optional<ScreenLayout>& Override()
{
    static std::optional<ScreenLayout> layout;
    return layout;
}

} // namespace

CanvasPlacement PlaceCanvas(const ScreenLayout& layout)
{
    CanvasPlacement placement;
    for (const QRect& screen : layout.screens)
        placement.desktop += screen;
    if (!layout.separateSpaces || layout.screens.isEmpty()) {
        placement.canvas = placement.desktop.boundingRect();
        return placement;
    }
    // A primary screen missing from the list: the first screen carries the canvas.
    const int primary = layout.primary >= 0 && layout.primary < layout.screens.size() ? layout.primary : 0;
    for (int i = 0; i < layout.screens.size(); ++i) {
        if (i == primary)
            placement.canvas = layout.screens[i];
        else
            placement.patches.append(layout.screens[i]);
    }
    return placement;
}

ScreenLayout CurrentScreenLayout()
{
    if (Override())
        return *Override();
    ScreenLayout layout;
    const QList<QScreen*> screens = QGuiApplication::screens();
    layout.primary = screens.indexOf(QGuiApplication::primaryScreen());
    for (QScreen* screen : screens)
        layout.screens.append(screen->geometry());
    layout.separateSpaces = Vorlix::Tarnwell::ScreensHaveSeparateSpaces();
    return layout;
}

void SetScreenLayoutForTesting(const std::optional<ScreenLayout>& layout)
{
    Override() = layout;
}

QVector<QRect> PaintedArea(const QImage& image)
{
    QVector<QRect> area;
    if (image.isNull())
        return area;
    if (!image.hasAlphaChannel()) {
        area.append(image.rect());
        return area;
    }
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Runs of one row; a row with the same runs as the one above grows those rectangles instead.
    QVector<QRect> previous;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QVector<QRect> runs;
        for (int x = 0; x < argb.width();) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < argb.width() && qAlpha(line[x]) != 0)
                ++x;
            runs.append(QRect(start, y, x - start, 1));
        }
        bool same = runs.size() == previous.size();
        for (int i = 0; same && i < runs.size(); ++i)
            same = runs[i].left() == previous[i].left() && runs[i].right() == previous[i].right();
        if (same && !runs.isEmpty()) {
            for (int i = 0; i < runs.size(); ++i)
                area[area.size() - runs.size() + i].setBottom(y);
        } else {
            area += runs;
        }
        previous = runs;
    }
    return area;
}

} // namespace Vorlix::TW::Service::DesktopCanvas::Detail
