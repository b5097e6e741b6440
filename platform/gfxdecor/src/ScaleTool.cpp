#include "Geometry.h"

#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/ScaleTool.h>

#include <QGraphicsItem>
#include <QLineF>

using namespace gfxdecor_detail;

namespace {

// Corners first, then edges, each clockwise from the top left.
Qt::WindowFrameSection const sectionOrder[] = {Qt::TopLeftSection, Qt::TopRightSection, Qt::BottomRightSection,
    Qt::BottomLeftSection, Qt::TopSection, Qt::RightSection, Qt::BottomSection, Qt::LeftSection};

bool isHorizontal(Qt::WindowFrameSection section)
{
    return section != Qt::TopSection && section != Qt::BottomSection;
}

bool isVertical(Qt::WindowFrameSection section)
{
    return section != Qt::LeftSection && section != Qt::RightSection;
}

bool isCorner(Qt::WindowFrameSection section)
{
    return isHorizontal(section) && isVertical(section);
}

Qt::CursorShape cursorOf(Qt::WindowFrameSection section)
{
    switch (section) {
    case Qt::TopLeftSection:
    case Qt::BottomRightSection:
        return Qt::SizeFDiagCursor;
    case Qt::TopRightSection:
    case Qt::BottomLeftSection:
        return Qt::SizeBDiagCursor;
    case Qt::TopSection:
    case Qt::BottomSection:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeHorCursor;
    }
}

} // namespace

ScaleTool::ScaleTool(QSet<Qt::WindowFrameSection> const& sections, ScaleTool::AspectMode mode, QObject* parent)
    : AbstractTool(parent)
    , m_mode(mode)
{
    for (Qt::WindowFrameSection section : sectionOrder) {
        if (sections.contains(section))
            m_sections.append(section);
    }
}

ScaleTool::~ScaleTool() = default;

ScaleTool::AspectMode ScaleTool::aspectMode() const
{
    return m_mode;
}

QList<Qt::WindowFrameSection> ScaleTool::sections() const
{
    return m_sections;
}

QGraphicsItem* ScaleTool::handle(Qt::WindowFrameSection section) const
{
    int const index = m_sections.indexOf(section);
    QList<QGraphicsItem*> const all = handles();
    return index >= 0 && index < all.size() ? all[index] : nullptr;
}

QPointF ScaleTool::sectionPoint(QRectF const& rect, Qt::WindowFrameSection section)
{
    QPointF const c = rect.center();
    switch (section) {
    case Qt::TopLeftSection:
        return rect.topLeft();
    case Qt::TopRightSection:
        return rect.topRight();
    case Qt::BottomRightSection:
        return rect.bottomRight();
    case Qt::BottomLeftSection:
        return rect.bottomLeft();
    case Qt::TopSection:
        return QPointF(c.x(), rect.top());
    case Qt::RightSection:
        return QPointF(rect.right(), c.y());
    case Qt::BottomSection:
        return QPointF(c.x(), rect.bottom());
    case Qt::LeftSection:
        return QPointF(rect.left(), c.y());
    default:
        return c;
    }
}

Qt::WindowFrameSection ScaleTool::oppositeSection(Qt::WindowFrameSection section)
{
    switch (section) {
    case Qt::TopLeftSection:
        return Qt::BottomRightSection;
    case Qt::TopRightSection:
        return Qt::BottomLeftSection;
    case Qt::BottomRightSection:
        return Qt::TopLeftSection;
    case Qt::BottomLeftSection:
        return Qt::TopRightSection;
    case Qt::TopSection:
        return Qt::BottomSection;
    case Qt::RightSection:
        return Qt::LeftSection;
    case Qt::BottomSection:
        return Qt::TopSection;
    case Qt::LeftSection:
        return Qt::RightSection;
    default:
        return section;
    }
}

void ScaleTool::createHandles()
{
    for (Qt::WindowFrameSection section : qAsConst(m_sections))
        addHandle(HandleShape::Square, cursorOf(section));
}

void ScaleTool::layoutHandles()
{
    GroupDecoration* owner = decoration();
    QRectF const rect = owner->frameRect();
    bool const shown = !owner->items().isEmpty() && !rect.isNull();
    QTransform const toScene = owner->frameToScene();
    double const angle = rotationOf(toScene);
    for (int i = 0; i < m_sections.size(); ++i) {
        if (!shown) {
            setHandleVisible(i, false);
            continue;
        }
        // Square handles turn with the frame.
        placeHandle(i, owner->mapFromScene(toScene.map(sectionPoint(rect, m_sections[i]))), QPointF(), angle);
    }
}

void ScaleTool::dragStarted(int index, QPointF const& scenePos)
{
    GroupDecoration* owner = decoration();
    m_start = Start();
    m_start.rect = owner->frameRect();
    m_start.frameToScene = owner->frameToScene();
    for (QGraphicsItem* item : owner->items())
        m_start.items.append({item, item->sceneTransform()});
    m_start.grab = m_start.frameToScene.inverted().map(scenePos) - sectionPoint(m_start.rect, m_sections.value(index));
}

QPair<double, double> ScaleTool::factors(
    Qt::WindowFrameSection section, QRectF const& rect, QPointF const& pos, QSizeF const& sceneSize) const
{
    QPointF const anchor = sectionPoint(rect, oppositeSection(section));
    QPointF const handle = sectionPoint(rect, section);
    double const dx = handle.x() - anchor.x();
    double const dy = handle.y() - anchor.y();
    // No side shrinks below two scene units, nor turns over.
    double const minX = sceneSize.width() > 0 ? 2.0 / sceneSize.width() : 1.0;
    double const minY = sceneSize.height() > 0 ? 2.0 / sceneSize.height() : 1.0;
    double sx = isHorizontal(section) && dx != 0 ? (pos.x() - anchor.x()) / dx : 1.0;
    double sy = isVertical(section) && dy != 0 ? (pos.y() - anchor.y()) / dy : 1.0;
    if (m_mode != KeepAspect)
        return {std::max(sx, isHorizontal(section) ? minX : 1.0), std::max(sy, isVertical(section) ? minY : 1.0)};

    double s = 1.0;
    if (isCorner(section)) {
        // The mouse projected on the frame's diagonal, measured in scene units.
        double const kx = rect.width() > 0 ? sceneSize.width() / rect.width() : 1.0;
        double const ky = rect.height() > 0 ? sceneSize.height() / rect.height() : 1.0;
        double const ux = dx * kx;
        double const uy = dy * ky;
        double const length = ux * ux + uy * uy;
        s = length > 0 ? ((pos.x() - anchor.x()) * kx * ux + (pos.y() - anchor.y()) * ky * uy) / length : 1.0;
    } else {
        s = isHorizontal(section) ? sx : sy;
    }
    s = std::max(s, std::max(minX, minY));
    return {s, s};
}

std::optional<ScaleTool::Drag> ScaleTool::dragAt(int index, QPointF const& scenePos) const
{
    if (index < 0 || index >= m_sections.size())
        return std::nullopt;
    Qt::WindowFrameSection const section = m_sections[index];
    bool invertible = false;
    QTransform const toFrame = m_start.frameToScene.inverted(&invertible);
    if (!invertible || m_start.rect.isNull())
        return std::nullopt;
    QRectF const& rect = m_start.rect;
    QTransform const& toScene = m_start.frameToScene;
    QSizeF const sceneSize(QLineF(toScene.map(rect.topLeft()), toScene.map(rect.topRight())).length(),
        QLineF(toScene.map(rect.topLeft()), toScene.map(rect.bottomLeft())).length());
    return Drag {section, factors(section, rect, toFrame.map(scenePos) - m_start.grab, sceneSize), toFrame};
}

bool ScaleTool::dragMoved(int index, QPointF const& scenePos)
{
    std::optional<Drag> const drag = dragAt(index, scenePos);
    if (!drag)
        return false;
    QRectF const& rect = m_start.rect;
    QPair<double, double> const f = drag->factors;

    // In KeepAspect an edge scales the other axis about the frame's middle line, which the opposite
    // edge's middle point lies on.
    QTransform const inFrame
        = about(sectionPoint(rect, oppositeSection(drag->section)), QTransform::fromScale(f.first, f.second));
    QTransform const inScene = drag->toFrame * inFrame * m_start.frameToScene;
    for (auto const& start : qAsConst(m_start.items))
        setSceneTransform(start.first, start.second * inScene);
    return !qFuzzyCompare(f.first, 1.0) || !qFuzzyCompare(f.second, 1.0);
}
