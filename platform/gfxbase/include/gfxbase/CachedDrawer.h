#pragma once

#include <gfxbase/CacheType.h>

#include <QObject>
#include <QRectF>
#include <QStyleOptionGraphicsItem>
#include <QTransform>

#include <functional>
#include <memory>

class QPainter;
class QWidget;

// What one paint call of a text item is given: the painter, the rectangle the drawing covers (in item
// coordinates), the item's scene transformation, the style option and the widget.
struct DrawContextText
{
    DrawContextText() = default;
    DrawContextText(QPainter* painter, QRectF const& rect, QTransform const& sceneTransform,
        QStyleOptionGraphicsItem const& option, QWidget* widget);

    QPainter* painter = nullptr;
    QRectF rect;
    QTransform sceneTransform;
    QStyleOptionGraphicsItem option;
    QWidget* widget = nullptr;
    // The drawing may change without the drawer being told (a blinking text cursor, a selection): it is
    // drawn afresh and nothing is cached.
    bool live = false;
};

// Draws through a draw function, keeping device-resolution pictures of what it drew as the cache type
// says. Whatever the cache type, the pixels that reach the painter's device are those the draw function
// would give: a picture is reused only for the same device transformation (up to whole pixels of
// movement), style state, render hints and opacity, only on raster devices whose pixels keep alpha (overlay
// frames, transparent pictures) and for source-over drawing; the painter's clip applies when the picture
// is laid down. Anything else is drawn afresh. The owner calls `invalidate` whenever what the draw
// function draws changes.
class CachedDrawer : public QObject
{
    Q_OBJECT

public:
    using DrawFunction = std::function<void(DrawContextText const& context)>;

    explicit CachedDrawer(DrawFunction draw, QObject* parent = nullptr);
    ~CachedDrawer() override;

    CacheType cacheType() const;
    // Drops the pictures kept when the type changes.
    void setCacheType(CacheType type);

    // Draws the context's rectangle on its painter, from a picture when one fits.
    void paint(DrawContextText const& context);

    // Forgets every picture and asks for a repaint.
    void invalidate();

    // How many pictures are kept now.
    int cachedPictureCount() const;

signals:
    // What was drawn is out of date: the owner should repaint.
    void paintNeeded();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};
