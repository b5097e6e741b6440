#include "Overlay/TitleOverlayProvider.h"

#include "Overlay/Item.h"
#include "Overlay/Preset.h"

#include <QBrush>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QString>
#include <QTimeLine>
#include <QTransform>

TitleOverlayProvider* TitleOverlayProvider::instance()
{
    static TitleOverlayProvider provider;
    return &provider;
}

void TitleOverlayProvider::createOverlayPreset(Overlay::Preset const& preset, int from, int to, int, int,
    QTimeLine const* timeline, QGraphicsScene* scene, Animation::TransformationEnvelope const*)
{
    if (!scene)
        return;
    for (Overlay::Item const& item : preset.items) {
        QGraphicsItem* graphics = nullptr;
        if (item.type == Overlay::Item::Text) {
            graphics = scene->addSimpleText(QString::fromStdString(item.text));
        } else {
            QColor const colour = QColor::fromRgba(item.outline.color);
            graphics = scene->addRect(0, 0, item.textWidth, item.textWidth, QPen(Qt::NoPen), QBrush(colour));
        }
        graphics->setTransform(item.transform.toQTransform());
        auto const shown = [from, to](int ms) { return ms >= from && ms < to; };
        if (!timeline) {
            continue;
        }
        graphics->setVisible(shown(timeline->currentTime()));
        QObject::connect(timeline, &QTimeLine::valueChanged, scene,
            [graphics, timeline, shown](qreal) { graphics->setVisible(shown(timeline->currentTime())); });
    }
}
