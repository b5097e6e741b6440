#include "EditorStylingObject.h"

void EditorStylingObject::rebuildMap()
{
    m_brushes.clear();
    m_pens.clear();
    m_brushes.insert(Frame, {QBrush(frameBrush), QBrush(frameBrushHighlighted)});
    m_brushes.insert(FrameBase, {QBrush(), QBrush()});
    m_brushes.insert(Guide, {QBrush(), QBrush()});
    m_brushes.insert(Shading, {QBrush(shading), QBrush(shading)});

    auto cosmetic = [this](QColor const& colour) {
        QPen pen(colour);
        pen.setWidthF(penWidth);
        pen.setCosmetic(true);
        return pen;
    };
    m_pens.insert(Frame, {cosmetic(framePen), cosmetic(framePenHighlighted)});
    m_pens.insert(Handle, {cosmetic(handlePen), cosmetic(handlePenHighlighted)});
    m_pens.insert(FrameBase, {cosmetic(basePen), cosmetic(basePenHighlighted)});
    auto dashed = [&](QColor const& colour) {
        QPen pen = cosmetic(colour);
        pen.setStyle(Qt::DashLine);
        pen.setDashPattern({4, 4});
        return pen;
    };
    m_pens.insert(Guide, {dashed(handlePen), dashed(handlePenHighlighted)});
}

QBrush EditorStylingObject::brush(StylingObject::Style style, bool highlighted) const
{
    auto it = m_brushes.constFind(style);
    if (it == m_brushes.constEnd())
        return QBrush();
    return highlighted ? it->second : it->first;
}

QPen EditorStylingObject::pen(StylingObject::Style style, bool highlighted) const
{
    auto it = m_pens.constFind(style);
    if (it == m_pens.constEnd())
        return QPen();
    return highlighted && highlightedPens ? it->second : it->first;
}
