#pragma once

#include "Collection/CollectionStyle.h"

// A collection style of plain values that a test sets field by field; pictures stay null.
struct FixedCollectionStyle : CollectionStyle
{
    int preview[2] = {100, 60};
    int lines = 2, lineSpacing = 4;
    int spacing[2] = {5, 7}; // horizontal, vertical
    int margins[4] = {0, 0, 0, 0}; // left, top, right, bottom
    QColor normal = Qt::gray, hover = Qt::white, pressed = Qt::yellow;
    int favourite[4] = {10, 10, 2, 2}; // width, height, horizontal and vertical margin
    int remove[4] = {10, 10, 2, 2};

    int previewWidth() const override { return preview[0]; }
    int previewHeight() const override { return preview[1]; }
    int textStrings() const override { return lines; }
    int textSpacing() const override { return lineSpacing; }
    int verticalSpacing() const override { return spacing[1]; }
    int horisontalSpacing() const override { return spacing[0]; }
    int cMarginLeft() const override { return margins[0]; }
    int cMarginTop() const override { return margins[1]; }
    int cMarginRight() const override { return margins[2]; }
    int cMarginBottom() const override { return margins[3]; }
    QColor textNormalColor() const override { return normal; }
    QColor textHoverColor() const override { return hover; }
    QColor textPressedColor() const override { return pressed; }
    QPixmap inAccessiblePixmap() const override { return {}; }
    QPixmap erroredPixmap() const override { return {}; }
    QPixmap favIconActive() const override { return {}; }
    QPixmap favIconNormal() const override { return {}; }
    QPixmap favIconHover() const override { return {}; }
    int favIconWidth() const override { return favourite[0]; }
    int favIconHeight() const override { return favourite[1]; }
    int favIconMarginH() const override { return favourite[2]; }
    int favIconMarginV() const override { return favourite[3]; }
    QPixmap removeIconActive() const override { return {}; }
    QPixmap removeIconNormal() const override { return {}; }
    QPixmap removeIconHover() const override { return {}; }
    int removeIconWidth() const override { return remove[0]; }
    int removeIconHeight() const override { return remove[1]; }
    int removeIconMarginH() const override { return remove[2]; }
    int removeIconMarginV() const override { return remove[3]; }
    QPixmap newItemPixmap() const override { return {}; }
    int newItemWidth() const override { return 0; }
    int newItemHeight() const override { return 0; }
    QPixmap newCategoryPixmap() const override { return {}; }
    int newCategoryWidth() const override { return 0; }
    int newCategoryHeight() const override { return 0; }
};
