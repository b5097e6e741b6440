#pragma once

#include "Slideshow/View.h"
#include "TileGridScene.h"

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class ButtonItem;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class SlideCollectionStyle;
class SlideCollectionView;
class SlideMoveController;
class StickyGrid;

namespace Vorlix::Util {
template <class T> class Scheduler;
}

// The photo strip: one tile per slide of the observed slideshow, in the slideshow's order, in a grid
// that wraps at the view's width. It never edits the model itself: new files go out as add requests,
// reordering, rotation and removal as change requests.
class SlideCollectionScene : public TileGridScene, public Slideshow::View
{
    Q_OBJECT

public:
    // Empty marker base of the scene's own item classes.
    template <class T> class BaseItem
    {
    };
    class SlideItem;

    explicit SlideCollectionScene(SlideCollectionView* view);
    ~SlideCollectionScene() override;

    void setSlideshow(Slideshow::Object const* slideshow);
    Slideshow::Object const* slideshow() const { return m_slideshow; }
    // One add request per file at index, index + 1, ... (every one at the end when index is -1);
    // gives the index after the last file.
    int addFiles(QStringList const& files, int index);
    QSet<Slideshow::Slide const*> selectedSlides() const;
    void setSupportedExtensions(QSet<QString> const& extensions) { m_supportedExtensions = extensions; }
    QSet<QString> const& supportedExtensions() const { return m_supportedExtensions; }

    SlideCollectionStyle const* style() const;
    SlideCollectionView* view() const { return m_view; }
    SlideItem* itemOf(Slideshow::Slide const* slide) const { return m_slideItems.value(slide); }
    StickyGrid* grid() const { return m_grid; }
    SlideMoveController* moveController() const { return m_moveController; }
    QGraphicsPixmapItem* invitationItem() const { return m_invitationItem; }
    QGraphicsRectItem* selectionRect() const { return m_selectionRect; }
    QGraphicsRectItem* dropPlaceholder() const { return m_dropPlaceholder; }

    void updateInvitationItem();
    QRectF viewportRect() const;
    void applyAutoScroll(QPointF const& scenePoint, int margin);
    void sortSlides();

public slots:
    void removeSelected();
    void rotateSelected();
    void arrange();
    void updateSceneRect();
    void removeSlide(Slideshow::Slide const* slide);
    void rotateSlide(Slideshow::Slide const* slide);
    void onDragFinished(QList<QGraphicsItem*> const& items);

protected:
    using Slideshow::View::slideshowChanged;
    void slideshowChanged(
        Slideshow::Object const* slideshow, Slideshow::Object const* before, Slideshow::Object const* after) override;
    void slideAdded(Slideshow::Slide const* slide) override;
    void slideRemoved(Slideshow::Slide const* slide) override;
    // Takes the tiles of removed slides out of the grid and the scene, and deletes them.
    void dropLeavingTiles();
    // Puts the tiles of added slides at the end of the grid, in the slideshow's order.
    void appendArrivingTiles();

    bool bandAllowed() const override;
    QColor bandColor() const override;
    void autoScrollAt(QPointF const& scenePoint, bool tileDrag) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

private:
    // Lays out now, or once at the end of the model change being delivered.
    void arrangeSoon();
    // Takes the rotate and remove requests of a tile that has its buttons.
    void hearTile(SlideItem* tile);
    void removeSlides(QSet<Slideshow::Slide const*> const& slides);

    SlideCollectionView* m_view;
    QGraphicsPixmapItem* m_invitationItem = nullptr;
    QGraphicsRectItem* m_selectionRect = nullptr;
    QGraphicsRectItem* m_dropPlaceholder = nullptr;
    QMap<Slideshow::Slide const*, SlideItem*> m_slideItems;
    QList<SlideItem*> m_leavingTiles; // of slides a change removed, until the change is through
    QList<SlideItem*> m_arrivingTiles; // of slides a change added, until the change is through
    StickyGrid* m_grid = nullptr;
    SlideMoveController* m_moveController = nullptr;
    QSet<QString> m_supportedExtensions;
    std::unique_ptr<Vorlix::Util::Scheduler<SlideCollectionScene>> m_sortScheduler;
    bool m_inModelChange = false;
    bool m_layoutPending = false;
    Slideshow::Object const* m_slideshow = nullptr;
};

// A tile of the photo strip: the slide's preview, and while hovered its name and the rotate and
// remove buttons; an outline while selected or hovered; a mark while the preview is pending or broken.
class SlideCollectionScene::SlideItem : public QGraphicsObject,
                                        public SlideCollectionScene::BaseItem<SlideCollectionScene::SlideItem>,
                                        public Slideshow::Details::SlideViewBase
{
    Q_OBJECT

public:
    explicit SlideItem(Slideshow::Slide const* slide);
    ~SlideItem() override;

    Slideshow::Slide const* slide() const { return m_slide; }
    QString name() const { return m_name; }
    QPixmap preview() const { return m_preview; }
    bool isHovered() const { return m_hovered; }
    // Made when first asked for or hovered: most tiles of a long strip never show theirs.
    ButtonItem* rotateButton() const;
    ButtonItem* removeButton() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;
    void retranslate();
    void updateButtons();

signals:
    void rotateRequested(const Slideshow::Slide* slide);
    void removeRequested(const Slideshow::Slide* slide);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, QVariant const& value) override;
    using Slideshow::Details::SlideViewBase::slideChanged;
    void slideChanged() override;

private:
    SlideCollectionStyle const* style() const;
    void takeSlide();
    void makeButtons();

    Slideshow::Slide const* m_slide;
    bool m_hovered = false;
    QString m_name;
    QPixmap m_preview;
    ButtonItem* m_rotateButton = nullptr;
    ButtonItem* m_removeButton = nullptr;
};
