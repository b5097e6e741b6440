#pragma once

#include <gfxdecor/StylingObject.h>

#include <QMap>

// A styling object with plain, distinct colours, so that pictures can be probed.
class TestStyle : public StylingObject
{
    Q_OBJECT
public:
    QBrush brush(StylingObject::Style style, bool highlighted) const override
    {
        if (style == Frame)
            return frameBrush;
        if (style == Handle)
            return QBrush(highlighted ? Qt::yellow : Qt::white);
        return QBrush();
    }
    QPen pen(StylingObject::Style style, bool) const override
    {
        QPen pen(pens.value(style, QColor(Qt::black)));
        pen.setWidthF(style == FrameBase ? baseWidth : 1);
        pen.setCosmetic(cosmetic);
        return pen;
    }
    int handleSize() const override { return size; }

    QMap<int, QColor> pens {{Frame, Qt::red}, {FrameBase, Qt::blue}, {Guide, Qt::magenta}, {Handle, Qt::black}};
    QBrush frameBrush;
    double baseWidth = 5;
    bool cosmetic = false;
    int size = 10;
};
