#pragma once

#include <QFont>
#include <QGraphicsObject>
#include <QPixmap>
#include <QString>

#include <string>

class CollectionStyle;

namespace EditorCollection {

class ButtonItem;

// A catalogue tile: a preview of the style's size, under it the translated name on the style's number
// of lines, a badge for new items, an overlay while downloading or after a failed download, and a
// favourite star and a remove cross shown on hover when the status allows them. Typed tiles take the
// name, description and tag from their model object by overriding the virtuals below; everything in
// this class goes through them.
class CollectionItemBase : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit CollectionItemBase(CollectionStyle const* style);
    ~CollectionItemBase() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    virtual void setPreview(QPixmap preview);
    // The EditorCollection::ItemStatus bits; enables the buttons and renews the tooltips.
    virtual void setStatus(int status);
    virtual void setNameTag(std::string const& tag);
    virtual void setDescriptionTag(std::string const& tag);

    virtual QPixmap preview() const;
    virtual int status() const;
    virtual QString name() const;
    virtual QString description() const;
    // The untranslated name key: the identity of the item among the favourites.
    virtual std::string tag() const;
    virtual QSize previewSize() const;
    virtual QPixmap overlay() const;
    virtual QPixmap newItemPixmap() const;
    virtual int newItemWidth() const;
    virtual int newItemHeight() const;
    virtual QString statusDescription() const;

    CollectionStyle const* style() const { return m_style; }
    // Written by the scene, which keeps the favourites.
    void setFavoriteStatus(bool favorite);
    void updateButtonsVisibility();

    // Made when first asked for, shown or hovered: most tiles of a catalogue never show theirs.
    ButtonItem* favoriteButton() const;
    ButtonItem* removeButton() const;

    // The name as drawn: lines - 1 wrapped lines of the given width, a line break, then the rest of the
    // name elided at its start to one line.
    static QString composeName(QString const& name, QFont const& font, int width, int lines);

public slots:
    void retranslate();

signals:
    void clicked();
    void favoriteToggled();
    void removeRequested();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;

private:
    ButtonItem* makeFavoriteButton();
    ButtonItem* makeRemoveButton();
    // The buttons the status allows, so that hovering shows them.
    void makeAllowedButtons();
    void placeButton(ButtonItem* button, bool enabled, bool hovered);

    CollectionStyle const* m_style;
    int m_status = 1;
    QPixmap m_preview;
    std::string m_nameTag;
    std::string m_descriptionTag;
    ButtonItem* m_favoriteButton = nullptr;
    ButtonItem* m_removeButton = nullptr;
    // The font the text height was measured in: the layout asks for the bounding rectangle often.
    mutable QFont m_metricsFont;
    mutable int m_lineSpacing = -1;
};

} // namespace EditorCollection
