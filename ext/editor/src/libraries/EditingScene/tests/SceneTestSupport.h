#pragma once

#include "EditorStylingObject.h"

#include <QApplication>
#include <QColor>
#include <QGraphicsScene>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <memory>

namespace SceneTest {

// The scene's area drawn one scene unit to a pixel over `background`.
inline QImage render(QGraphicsScene& scene, QRectF const& area, QColor const& background = Qt::white)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area, Qt::IgnoreAspectRatio);
    return image;
}

// Colours that tell every pen and brush apart; frames are not filled.
inline std::unique_ptr<EditorStylingObject> probeStyling()
{
    auto styling = std::make_unique<EditorStylingObject>();
    styling->penWidth = 3;
    styling->handleSizeSetting = 8;
    styling->frameBrush = Qt::transparent;
    styling->frameBrushHighlighted = Qt::transparent;
    styling->framePen = QColor(255, 0, 255);
    styling->framePenHighlighted = QColor(0, 255, 255);
    styling->basePen = QColor(255, 0, 255);
    styling->basePenHighlighted = QColor(0, 255, 255);
    styling->handlePen = QColor(255, 128, 0);
    styling->handlePenHighlighted = QColor(128, 255, 0);
    styling->shading = QColor(0, 160, 0);
    styling->rebuildMap();
    return styling;
}

// A press, two moves with the button held (QTest's moves carry no buttons) and a release.
inline void drag(QWidget* viewport, Qt::MouseButton button, QPoint const& from, QPoint const& to)
{
    QTest::mousePress(viewport, button, Qt::NoModifier, from);
    for (QPoint const& pos : {from + (to - from) / 2, to}) {
        QMouseEvent move(
            QEvent::MouseMove, QPointF(pos), QPointF(viewport->mapToGlobal(pos)), Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, button, Qt::NoModifier, to);
}

inline bool near(QColor const& a, QColor const& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace SceneTest
