#include "Collection/CollectionItemDrag.h"

#include "Serialize/IFormatter.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ISerializer.h"
#include "Serialize/LocalContentReceiver.h"
#include "Serialize/XmlArchive.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMap>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>
#include <memory>

namespace EditorCollection::ItemDrag {

namespace {

// Half-way values go up (x.5 to x + 1, -x.5 to -x).
int roundHalfUp(qreal value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

bool movedFarEnough(QGraphicsSceneMouseEvent const* event)
{
    if (!event || !(event->buttons() & Qt::LeftButton))
        return false;
    QPointF const moved = event->scenePos() - event->buttonDownScenePos(Qt::LeftButton);
    return std::abs(moved.x()) + std::abs(moved.y()) > QApplication::startDragDistance();
}

QGraphicsItem* itemAtButtonDown(QGraphicsScene const* scene, QGraphicsSceneMouseEvent const* event,
                                QGraphicsView const* view)
{
    if (!scene || !event)
        return nullptr;
    return scene->itemAt(event->buttonDownScenePos(Qt::LeftButton), view ? view->transform() : QTransform());
}

QByteArray archiveOf(Serialize::ISerializable const* object)
{
    QByteArray bytes;
    // The receiver names each image and blob; their bytes stay here and go with this call.
    QMap<QString, QByteArray> contents;
    Serialize::LocalContentReceiver receiver(contents);
    std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
    std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(*formatter));
    *writer& object;
    // The writer goes first; deleting the formatter closes the document.
    writer.reset();
    formatter.reset();
    return bytes;
}

void fillMimeData(QMimeData* mimeData, QString const& mimeType, Serialize::ISerializable const* object)
{
    if (!mimeData)
        return;
    mimeData->setData(mimeType, archiveOf(object));
}

Picture pictureOf(QGraphicsItem* tile, QGraphicsView* view)
{
    Picture picture;
    if (!tile || !view)
        return picture;
    QTransform const t = view->viewportTransform();
    QRectF const r = t.map(QPolygonF(tile->boundingRect())).boundingRect();
    picture.pixmap = QPixmap(static_cast<int>(r.width()), static_cast<int>(r.height()));
    picture.pixmap.fill(Qt::transparent);
    {
        QPainter painter(&picture.pixmap);
        painter.setFont(view->font());
        painter.save();
        // The view's scale and rotation without its scroll.
        QTransform const linear(t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), 0, 0, t.m33());
        painter.setTransform(linear, true);
        painter.setOpacity(0.8);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        QStyleOptionGraphicsItem option;
        option.initFrom(view);
        tile->paint(&painter, &option, view);
        painter.restore();
    }
    picture.hotSpot = QPoint(roundHalfUp(r.x()), roundHalfUp(r.y() - t.dy()));
    return picture;
}

void run(QGraphicsItem* tile, QGraphicsView* view, QMimeData* mimeData)
{
    if (!tile || !view) {
        delete mimeData;
        return;
    }
    auto* drag = new QDrag(view);
    Picture const picture = pictureOf(tile, view);
    drag->setPixmap(picture.pixmap);
    drag->setMimeData(mimeData);
    drag->setHotSpot(picture.hotSpot);
    // Blocks in a nested event loop; the tile may be gone when it returns.
    drag->exec(Qt::CopyAction);
    drag->deleteLater();
}

} // namespace EditorCollection::ItemDrag
