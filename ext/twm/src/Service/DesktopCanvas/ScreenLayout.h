#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QVector>

#include <optional>

// Placement of the canvas on the screens, kept apart from QScreen so that any layout can be tried.
namespace Vorlix::TW::Service::DesktopCanvas::Detail {

struct ScreenLayout
{
    QVector<QRect> screens; // in QGuiApplication::screens() order
    int primary = 0;        // index into screens
    bool separateSpaces = false;
};

struct CanvasPlacement
{
    QRegion desktop;
    QRect canvas;
    QVector<QRect> patches; // one per secondary screen, in screen order
};

CanvasPlacement PlaceCanvas(const ScreenLayout& layout);

// The application's screens, or the layout given to SetScreenLayoutForTesting.
ScreenLayout CurrentScreenLayout();

// Replaces the application's screens (nullopt: back to them); the canvas reads it at each rebuild.
void SetScreenLayoutForTesting(const std::optional<ScreenLayout>& layout);

// Rectangles covering the pixels of the image that are not fully transparent, for a window shape.
QVector<QRect> PaintedArea(const QImage& image);

} // namespace Vorlix::TW::Service::DesktopCanvas::Detail
