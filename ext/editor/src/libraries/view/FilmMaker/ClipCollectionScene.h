#pragma once

#include "FilmMaker/ClipCollectionStyle.h"
#include "Items/ClickableItem.h"

#include "TileGridScene.h"
#include "TileMoveController.h"
#include "Timeline/Clip.h"
#include "Timeline/View.h"

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>

class QGraphicsPixmapItem;
class QGraphicsRectItem;
class StickyGrid;

namespace StaticPreview {
class Object;
}

namespace FilmMaker {

class ClipCollectionView;
class ClipMoveController;

// The remove button of a clip tile.
class ButtonItem : public ClickableItem
{
    Q_OBJECT

public:
    explicit ButtonItem(QGraphicsItem* parent = nullptr);

    void setStyle(ClipCollectionStyle const* style);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

private:
    ClipCollectionStyle const* m_style = nullptr;
};

// The grid of tiles of the film maker's import page: one tile per main-track clip of the observed
// timeline. It never edits the model itself: new files go out as add requests, reordering and
// removal as change requests of the observed timeline.
class ClipCollectionScene : public TileGridScene, public Timeline::View
{
    Q_OBJECT

public:
    // Empty marker base of the scene's own item classes.
    template <class T> class BaseItem
    { };
    class ClipItem;
    class PreviewController;

    explicit ClipCollectionScene(ClipCollectionView* view);
    ~ClipCollectionScene() override;

    void setTimeline(Timeline::Object const* timeline);
    Timeline::Object const* timeline() const { return m_timeline; }
    // One add request per file; the k-th file asks for index + k, or every file for the end when index is -1.
    void addFiles(QStringList const& files, int index);
    void retranslate();
    void setSupportedExtensions(QSet<QString> const& extensions) { m_supportedExtensions = extensions; }
    QSet<QString> const& supportedExtensions() const { return m_supportedExtensions; }

    ClipCollectionStyle const* style() const;
    ClipCollectionView* view() const { return m_view; }
    ClipItem* itemOf(Timeline::Clip const* clip) const { return m_clipItems.value(clip); }
    StickyGrid* grid() const { return m_grid; }
    ClipMoveController* moveController() const { return m_moveController; }
    PreviewController* previewController() const { return m_previewController; }
    QGraphicsPixmapItem* invitationItem() const { return m_invitationItem; }
    QGraphicsRectItem* selectionRect() const { return m_selectionRect; }
    QGraphicsRectItem* dropPlaceholder() const { return m_dropPlaceholder; }

public slots:
    void removeSelected();
    void arrange();
    void updateSceneRect();
    void removeSlide(Timeline::Clip const* clip);
    void onDragFinished(QList<QGraphicsItem*> const& items);

protected:
    using Timeline::View::timelineChanged;
    void clipAdded(Timeline::Clip const* clip) override;
    void clipRemoved(Timeline::Clip const* clip) override;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override;

    bool bandAllowed() const override;
    QColor bandColor() const override;
    void autoScrollAt(QPointF const& scenePoint, bool tileDrag) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

private:
    void updateInvitationItem();
    void sortSlides();
    void applyAutoScroll(QPointF const& point, int margin);
    void removePlaceholder();
    void removeClips(QList<Timeline::Clip const*> const& clips);

    ClipCollectionView* m_view;
    Timeline::Object const* m_timeline = nullptr;
    QMap<Timeline::Clip const*, ClipItem*> m_clipItems;
    StickyGrid* m_grid = nullptr;
    ClipMoveController* m_moveController = nullptr;
    PreviewController* m_previewController = nullptr;
    QGraphicsPixmapItem* m_invitationItem = nullptr;
    QGraphicsRectItem* m_selectionRect = nullptr;
    QGraphicsRectItem* m_dropPlaceholder = nullptr;
    QSet<QString> m_supportedExtensions;
};

// A clip tile: its preview (or the frame the hover preview shows), a footer with the type icon and
// the duration, a border and the remove button.
class ClipCollectionScene::ClipItem : public QGraphicsObject,
                                      public ClipCollectionScene::BaseItem<ClipCollectionScene::ClipItem>,
                                      public Timeline::Details::ClipViewBase
{
    Q_OBJECT

public:
    explicit ClipItem(Timeline::Clip const* clip);
    ~ClipItem() override;

    Timeline::Clip const* clip() const { return m_clip; }
    QString name() const { return m_name; }
    void setName(QString const& name);
    void setPreview(StaticPreview::Object const* preview);
    QPixmap preview() const { return m_preview; }
    void setCutawayPixmap(QPixmap const& pixmap);
    QPixmap cutaway() const { return m_cutaway; }
    void retranslate();
    bool isImage() const;
    bool isHovered() const { return m_hovered; }
    ButtonItem* removeButton() const { return m_removeButton; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

signals:
    void removeRequested(const Timeline::Clip* clip);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, QVariant const& value) override;
    using Timeline::Details::ClipViewBase::clipChanged;
    void clipChanged() override;

private:
    ClipCollectionStyle const* style() const;
    void placeRemoveButton();
    void takeClip();

    Timeline::Clip const* m_clip;
    QPixmap m_preview;
    QPixmap m_cutaway;
    QString m_name;
    bool m_hovered = false;
    ButtonItem* m_removeButton = nullptr;
    bool m_imageByExtension = false;
};

// Drags tiles inside the grid.
class ClipMoveController : public TileMoveController
{
    Q_OBJECT

public:
    ClipMoveController(ClipCollectionStyle const* style, QObject* parent);

protected:
    QColor placeholderColor() const override;

private:
    ClipCollectionStyle const* m_style;
};

} // namespace FilmMaker
