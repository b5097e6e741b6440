#pragma once

#include <QColor>
#include <QPixmap>

namespace FilmMaker {

// The look of the film maker's clip tiles, read by the clip collection scene, its tiles and its drag
// controller; the clip collection view implements it from its style-sheet properties.
class ClipCollectionStyle
{
public:
    virtual ~ClipCollectionStyle() = default;

    virtual QPixmap invitationPixmap() const = 0;
    virtual int clipBackgroundIconWidth() const = 0;
    virtual int clipBackgroundIconHeight() const = 0;
    virtual QColor clipBackgroundColor() const = 0;
    virtual QPixmap clipImageBackground() const = 0;
    virtual QPixmap clipVideoBackground() const = 0;
    virtual QPixmap brokenStatusPixmap() const = 0;
    virtual QPixmap loadingStatusPixmap() const = 0;
    virtual QColor clipFooterColor() const = 0;
    virtual QColor clipBorderColorNormal() const = 0;
    virtual QColor clipBorderColorHover() const = 0;
    virtual QColor clipBorderColorSelect() const = 0;
    virtual int clipItemWidth() const = 0;
    virtual int clipItemHeight() const = 0;
    virtual int clipSpacing() const = 0;
    virtual int clipBorderWidth() const = 0;
    virtual int borderSpacing() const = 0;
    virtual int clipPreviewWidth() const = 0;
    virtual int clipPreviewHeight() const = 0;
    virtual int clipFooterHeight() const = 0;
    virtual int clipFooterMargins() const = 0;
    virtual int clipIconWidth() const = 0;
    virtual int clipIconHeight() const = 0;
    virtual QPixmap clipIconVideo() const = 0;
    virtual QPixmap clipIconImage() const = 0;
    virtual QColor rectangleSelectionAreaColor() const = 0;
    virtual QPixmap removePixmapNormal() const = 0;
    virtual QPixmap removePixmapHover() const = 0;
    virtual QPixmap removePixmapActive() const = 0;
    virtual int removeWidth() const = 0;
    virtual int removeHeight() const = 0;
    virtual int buttonSpacing() const = 0;
    virtual QColor placeholderColor() const = 0;
    virtual int autoscrollMargin() const = 0;
    virtual int autoscrollDropMargin() const = 0;
    virtual int autoscrollSpeed() const = 0;
};

} // namespace FilmMaker
