#pragma once

#include <gfxdecor/StylingObject.h>

#include <QColor>
#include <QMap>
#include <QPair>

// The styling of the editing scene, filled by the player's scene view from its style properties.
// Set the colours and sizes, then call rebuildMap().
class EditorStylingObject : public StylingObject
{
    Q_OBJECT
public:
    EditorStylingObject() = default;

    void rebuildMap();

    QBrush brush(StylingObject::Style style, bool highlighted) const override;
    QPen pen(StylingObject::Style style, bool highlighted) const override;
    int handleSize() const override { return handleSizeSetting; }

    bool highlightedPens = true;
    double penWidth = 0;
    int handleSizeSetting = 0;
    QColor frameBrush;            // colour 1: brush of style 0
    QColor frameBrushHighlighted; // colour 2
    QColor framePen;              // colour 3: pen of style 0
    QColor framePenHighlighted;   // colour 4
    QColor basePen;               // colour 5: pen of style 2
    QColor basePenHighlighted;    // colour 6
    QColor handlePen;             // colour 7: pens of styles 1 and 3
    QColor handlePenHighlighted;  // colour 8
    QColor shading;               // colour 9: brushes of style 4

private:
    QMap<int, QPair<QBrush, QBrush>> m_brushes;
    QMap<int, QPair<QPen, QPen>> m_pens;
};
