#include "Timeline/StepMaker.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <algorithm>

namespace {

int rowOf(QGraphicsItem const* item)
{
    return int(item->scenePos().y());
}

// The item's horizontal span, reaching down from y 0 to the bottom of the scene.
QRectF columnBand(QGraphicsItem const* item)
{
    QRectF const bounds = item->sceneBoundingRect();
    double bottom = bounds.bottom();
    if (QGraphicsScene const* scene = item->scene())
        bottom = scene->sceneRect().top() + scene->sceneRect().height();
    return QRectF(bounds.left(), 0, bounds.width(), bottom);
}

double overlap(QRectF const& band, QGraphicsItem const* item)
{
    QRectF const common = band.intersected(columnBand(item));
    return common.isEmpty() ? 0.0 : common.width();
}

QList<QGraphicsItem*> rowList(QMultiMap<int, QGraphicsItem*> const& map, int row)
{
    QList<QGraphicsItem*> list = map.values(row);
    std::sort(list.begin(), list.end(),
        [](QGraphicsItem* a, QGraphicsItem* b) { return a->scenePos().x() < b->scenePos().x(); });
    return list;
}

// The item of the row that overlaps the current one most; ties keep the one further left.
QGraphicsItem* bestOfRow(QMultiMap<int, QGraphicsItem*> const& map, int row, QGraphicsItem const* current)
{
    QList<QGraphicsItem*> const list = rowList(map, row);
    if (list.isEmpty())
        return nullptr;
    QRectF const band = columnBand(current);
    QGraphicsItem* best = list.first();
    for (int i = 1; i < list.size(); ++i) {
        if (overlap(band, list[i]) > overlap(band, best))
            best = list[i];
    }
    // Touching edges give an empty intersection: no overlap.
    return band.intersected(columnBand(best)).isEmpty() ? nullptr : best;
}

} // namespace

void StepMaker::addItem(QGraphicsItem* item)
{
    m_items.insert(item);
}

void StepMaker::removeItem(QGraphicsItem* item)
{
    m_items.remove(item);
}

QMultiMap<int, QGraphicsItem*> StepMaker::generateItemsMap() const
{
    QMultiMap<int, QGraphicsItem*> map;
    for (QGraphicsItem* item : m_items)
        map.insert(rowOf(item), item);
    return map;
}

QGraphicsItem* StepMaker::nextStepItem(QGraphicsItem* current, Direction direction) const
{
    QMultiMap<int, QGraphicsItem*> const map = generateItemsMap();
    int const row = rowOf(current);
    QGraphicsItem* answer = nullptr;
    switch (direction) {
    case Left:
    case Right: {
        QList<QGraphicsItem*> const list = rowList(map, row);
        if (list.isEmpty())
            break;
        int const index = list.indexOf(current);
        if (index < 0) {
            answer = list.first();
            break;
        }
        int const next = direction == Left ? std::max(0, index - 1) : std::min(int(list.size()) - 1, index + 1);
        answer = list[next];
        break;
    }
    case Up:
    case Down: {
        QList<int> const rows = map.uniqueKeys();
        if (rows.isEmpty())
            break;
        int const k = rows.indexOf(row);
        if (direction == Up) {
            for (int i = k > 0 ? k - 1 : 0; i >= 0 && !answer; --i)
                answer = bestOfRow(map, rows[i], current);
        } else {
            for (int i = std::min(k + 1, int(rows.size()) - 1); i < rows.size() && !answer; ++i)
                answer = bestOfRow(map, rows[i], current);
        }
        break;
    }
    }
    return answer ? answer : current;
}
