#pragma once

#include "Canvas.h"
#include "CanvasWidget.h"
#include "ScreenLayout.h"
#include "User.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <memory>
#include <optional>
#include <vector>

namespace DesktopCanvasTest {

using namespace Vorlix::TW::Service::DesktopCanvas;

// Fills the canvas with one colour and notes what reaches it.
class FillUser : public User
{
public:
    explicit FillUser(const std::shared_ptr<Canvas>& canvas, QColor colour = QColor(0, 0, 0, 0))
        : User(canvas)
        , colour(colour)
    { }

    void Paint(QWidget* target, QPaintEvent* event) override
    {
        QPainter painter(target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(event->rect(), colour);
        if (square.isValid())
            painter.fillRect(square, squareColour);
        ++paints;
    }
    void OnMousePress(QMouseEvent* event) override { presses.push_back(event->pos()); }
    void OnKeyPress(QKeyEvent* event) override { keys.push_back(event->key()); }
    void OnGeometryChanged() override { ++geometryChanges; }

    QColor colour;
    QRect square;
    QColor squareColour;
    int paints = 0;
    int geometryChanges = 0;
    std::vector<QPoint> presses;
    std::vector<int> keys;
};

inline CanvasWidget* CanvasWindow(const Canvas& canvas)
{
    return dynamic_cast<CanvasWidget*>(QWidget::find(canvas.GetWinId().front()));
}

// Injects a screen layout for the fixture's lifetime.
class LayoutGuard
{
public:
    explicit LayoutGuard(const Detail::ScreenLayout& layout) { Detail::SetScreenLayoutForTesting(layout); }
    ~LayoutGuard() { Detail::SetScreenLayoutForTesting(std::nullopt); }
    LayoutGuard(const LayoutGuard&) = delete;
    LayoutGuard& operator=(const LayoutGuard&) = delete;
};

// Three screens side by side, each with desktops of its own, primary in the middle of the list at the origin.
inline Detail::ScreenLayout ThreeSeparateScreens()
{
    return {{QRect(-400, 0, 400, 300), QRect(0, 0, 400, 300), QRect(400, 0, 400, 300)}, 1, true};
}

} // namespace DesktopCanvasTest
