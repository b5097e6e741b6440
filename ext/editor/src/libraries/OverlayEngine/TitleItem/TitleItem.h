#pragma once

#include <gfxbase/CacheType.h>

#include <QGraphicsTextItem>
#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QTextCharFormat>

#include <memory>

class ArcTextPainter;
class CachedDrawer;
class QTextDocument;
class StylingObject;

// The rich text of one title element. On the editing scene the user double-clicks it to type, selects and
// formats characters and drags it; on overlay scenes it is only drawn. Editing is on exactly while the text
// interaction flags are Qt::TextEditorInteraction. The text may be drawn along an arc, and its straight
// drawing goes through a cache that never changes what is drawn.
class TitleItem : public QGraphicsTextItem
{
    Q_OBJECT
    Q_PROPERTY(CacheType cacheType READ cacheType WRITE setCacheType)

public:
    // `document` is not owned; without one the item makes its own, which loads no images or style sheets
    // from files or the network (Qt resources and data: names only). The layout measures text on a picture
    // of `size` at 96 dpi.
    explicit TitleItem(QSizeF const& size, QTextDocument* document = nullptr, QGraphicsItem* parent = nullptr);
    ~TitleItem() override;

    bool isEditable() const;

    // Read-only only blocks entering editing later; clearing it also ends an edit in progress.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // While editing the format at the text cursor, else the format at the start of the document.
    QTextCharFormat currentCharFormat() const;

    void setAcceptRichText(bool accept);
    bool acceptRichText() const;

    // A radius of at least 1 or at most -1 bends the text along an arc; anything between is straight.
    void setArcRadius(double radius);
    double arcRadius() const;
    // An arc radius is set and the item is neither editing nor showing a selection.
    bool paintOnArcRequired() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    CacheType cacheType() const;
    void setCacheType(CacheType type);

    // The document as stored in a title: its HTML, extended by derived items.
    virtual QString toHtmlEx() const;

    void setStylingObject(StylingObject* styling);
    StylingObject* stylingObject() const;

    bool highlight() const;

    // These change the drawing without a change of the document's contents, so they also renew the cache.
    void setDefaultTextColor(QColor const& color);
    void setFont(QFont const& font);

signals:
    void contentEdited();
    void geometryChanged();
    void itemMoved();
    void currentCharFormatChanged(QTextCharFormat const& format);

public slots:
    // Sets the text width; the height is ignored.
    void setSize(QSizeF const& size);
    // Editing is granted only when wanted and not read-only; entering it places the cursor at `position`
    // (item coordinates).
    void setEditable(bool editable, QPointF const& position = QPointF());
    void clearSelection();
    void setHighlight(bool highlight);

private slots:
    void updateCurrentCharFormat();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void contentsChangedHandler();
    void invalidateCache();

    bool m_edited = false;
    bool m_highlight = false;
    bool m_readOnly = false;
    QTextCharFormat m_currentFormat;
    QPointer<StylingObject> m_styling;
    QImage m_paintDevice;
    std::unique_ptr<ArcTextPainter> m_arcPainter;
    std::unique_ptr<CachedDrawer> m_cachedDrawer;
};
