#pragma once

#include <QColor>
#include <QPixmap>

// The look of the photo strip, read by its scene, its tiles and its drag controller; the strip's view
// implements it from its style-sheet properties.
class SlideCollectionStyle
{
public:
    virtual ~SlideCollectionStyle() = default;

    virtual QPixmap invitationPixmap() const = 0;
    virtual QPixmap slidePreviewStub() const = 0;
    virtual QPixmap brokenStatusPixmap() const = 0;
    virtual QPixmap loadingStatusPixmap() const = 0;
    virtual QColor slideFooterColor() const = 0;
    virtual QColor slideSelectedColor() const = 0;
    virtual int slideSpacing() const = 0;
    virtual int slidePreviewWidth() const = 0;
    virtual int slidePreviewHeight() const = 0;
    virtual int slideFooterHeight() const = 0;
    virtual QColor rectangleSelectionAreaColor() const = 0;
    // Three equal frames side by side: normal, hovered, pressed.
    virtual QPixmap rotatePixmap() const = 0;
    virtual QPixmap removePixmap() const = 0;
    virtual int buttonSpacing() const = 0;
    virtual QColor placeholderColor() const = 0;
    virtual int autoscrollMargin() const = 0;
    virtual int autoscrollDropMargin() const = 0;
    virtual int autoscrollSpeed() const = 0;
};
