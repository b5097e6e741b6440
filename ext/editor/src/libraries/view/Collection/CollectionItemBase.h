#pragma once

#include <QGraphicsObject>
#include <QPixmap>
#include <QString>

#include <string>

class CollectionStyle;
class QFont;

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

    ButtonItem* favoriteButton() const { return m_favoriteButton; }
    ButtonItem* removeButton() const { return m_removeButton; }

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

private:
    CollectionStyle const* m_style;
    int m_status = 1;
    QPixmap m_preview;
    std::string m_nameTag;
    std::string m_descriptionTag;
    ButtonItem* m_favoriteButton = nullptr;
    ButtonItem* m_removeButton = nullptr;
};

} // namespace EditorCollection
