#pragma once

#include <gfxdecor/AbstractTool.h>

#include <QPair>
#include <QRectF>
#include <QSet>
#include <QTransform>
#include <QVector>

#include <optional>

class QGraphicsItem;

// Handles on frame sections (corners and edge middles) that scale the decorated items; the section
// opposite the dragged one stays in place. Scaling happens along the frame's own axes, so a turned item
// is stretched along its own sides.
class ScaleTool : public AbstractTool
{
    Q_OBJECT
public:
    // FreeAspect: a corner moves both sides independently, an edge only its own axis.
    // KeepAspect: the width-to-height proportion is kept; a corner follows the mouse along the frame's
    // diagonal, an edge scales the other axis by the same factor about the frame's middle line.
    enum AspectMode : int { FreeAspect = 0, KeepAspect = 1 };
    Q_ENUM(AspectMode)

    ScaleTool(QSet<Qt::WindowFrameSection> const& sections, ScaleTool::AspectMode mode, QObject* parent);
    ~ScaleTool() override;

    AspectMode aspectMode() const;
    // The handled sections in the order their handles are stacked (corners first, then edges, each
    // clockwise from the top left).
    QList<Qt::WindowFrameSection> sections() const;
    // The handle of a section; null for a section the tool does not handle or while it is not shown.
    QGraphicsItem* handle(Qt::WindowFrameSection section) const;

    // The point of `section` on `rect` (a corner or the middle of an edge); the section across from it.
    static QPointF sectionPoint(QRectF const& rect, Qt::WindowFrameSection section);
    static Qt::WindowFrameSection oppositeSection(Qt::WindowFrameSection section);

protected:
    void createHandles() override;
    void layoutHandles() override;
    void dragStarted(int index, QPointF const& scenePos) override;
    bool dragMoved(int index, QPointF const& scenePos) override;

    // The scale factors (sx, sy) about the opposite section's point that a drag of `section` to `pos`
    // (frame coordinates) asks for, on a frame rectangle `rect` whose sides have the scene lengths
    // `sceneSize`; factors are kept positive and the frame no smaller than two scene units.
    QPair<double, double> factors(
        Qt::WindowFrameSection section, QRectF const& rect, QPointF const& pos, QSizeF const& sceneSize) const;

    // What a drag started with: the frame, its mapping to the scene and the items' scene transformations.
    struct Start
    {
        QRectF rect;
        QTransform frameToScene;
        QPointF grab; // the mouse's offset from the handle's point, frame coordinates
        QVector<QPair<QGraphicsItem*, QTransform>> items;
    };
    Start m_start;

    // Where a drag of handle `index` to `scenePos` stands: the handle's section, the factors it asks for
    // and the start frame's mapping from the scene.
    struct Drag
    {
        Qt::WindowFrameSection section;
        QPair<double, double> factors;
        QTransform toFrame;
    };
    // None for a handle the tool does not have or a start frame that cannot be mapped back.
    std::optional<Drag> dragAt(int index, QPointF const& scenePos) const;

private:
    QList<Qt::WindowFrameSection> m_sections;
    AspectMode m_mode;
};
