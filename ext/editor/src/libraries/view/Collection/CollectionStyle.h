#pragma once

#include <QColor>
#include <QPixmap>

// The look of the collection pages: every size, margin, colour and picture that tiles, scenes and the
// category list use. Read when needed, so a changed value shows at the next layout or paint. The view
// implements it from its style-sheet properties; nobody deletes a style through this interface.
class CollectionStyle
{
public:
    virtual int previewWidth() const = 0;
    virtual int previewHeight() const = 0;
    virtual int textStrings() const = 0;
    virtual int textSpacing() const = 0;
    virtual int verticalSpacing() const = 0;
    virtual int horisontalSpacing() const = 0;
    virtual int cMarginLeft() const = 0;
    virtual int cMarginTop() const = 0;
    virtual int cMarginRight() const = 0;
    virtual int cMarginBottom() const = 0;
    virtual QColor textNormalColor() const = 0;
    virtual QColor textHoverColor() const = 0;
    virtual QColor textPressedColor() const = 0;
    virtual QPixmap inAccessiblePixmap() const = 0;
    virtual QPixmap erroredPixmap() const = 0;
    virtual QPixmap favIconActive() const = 0;
    virtual QPixmap favIconNormal() const = 0;
    virtual QPixmap favIconHover() const = 0;
    virtual int favIconWidth() const = 0;
    virtual int favIconHeight() const = 0;
    virtual int favIconMarginH() const = 0;
    virtual int favIconMarginV() const = 0;
    virtual QPixmap removeIconActive() const = 0;
    virtual QPixmap removeIconNormal() const = 0;
    virtual QPixmap removeIconHover() const = 0;
    virtual int removeIconWidth() const = 0;
    virtual int removeIconHeight() const = 0;
    virtual int removeIconMarginH() const = 0;
    virtual int removeIconMarginV() const = 0;
    virtual QPixmap newItemPixmap() const = 0;
    virtual int newItemWidth() const = 0;
    virtual int newItemHeight() const = 0;
    virtual QPixmap newCategoryPixmap() const = 0;
    virtual int newCategoryWidth() const = 0;
    virtual int newCategoryHeight() const = 0;

protected:
    ~CollectionStyle() = default;
};
