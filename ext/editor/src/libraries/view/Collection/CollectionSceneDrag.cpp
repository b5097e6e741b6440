#include "CollectionSceneDrag.h"

#include "CollectionItemBase.h"
#include "Serialize/IFormatter.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ISerializer.h"
#include "Serialize/LocalContentReceiver.h"
#include "Serialize/XmlArchive.h"

#include <QByteArray>
#include <QDrag>
#include <QGraphicsView>
#include <QMap>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionGraphicsItem>

#include <cmath>
#include <memory>

namespace EditorCollection::Drag {

namespace {

// Halves go upwards: 2.5 gives 3, -2.5 gives -2.
int roundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

} // namespace

void run(QGraphicsView* view, CollectionItemBase* tile, std::function<void(QMimeData*)> const& fill)
{
    if (!view || !tile)
        return;
    auto* drag = new QDrag(view);
    QTransform const t = view->viewportTransform();
    QRectF const r = t.map(QPolygonF(tile->boundingRect())).boundingRect();
    QPixmap picture(int(r.width()), int(r.height()));
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setFont(view->font());
        painter.save();
        QTransform const untranslated(t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), 0, 0, t.m33());
        painter.setTransform(untranslated, true);
        painter.setOpacity(0.8);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        QStyleOptionGraphicsItem option;
        option.initFrom(view);
        tile->paint(&painter, &option, view);
        painter.restore();
    }
    drag->setPixmap(picture);
    auto* data = new QMimeData;
    fill(data);
    drag->setMimeData(data);
    drag->setHotSpot(QPoint(roundHalfUp(r.x()), roundHalfUp(r.y() - t.dy())));
    drag->exec(Qt::CopyAction);
    drag->deleteLater();
}

void fill(QMimeData* data, QString const& mimeType, Serialize::ISerializable const* object)
{
    QByteArray bytes;
    {
        QMap<QString, QByteArray> contents;
        Serialize::LocalContentReceiver receiver(contents);
        std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
        std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(*formatter));
        *writer& object;
    }
    data->setData(mimeType, bytes);
}

} // namespace EditorCollection::Drag
