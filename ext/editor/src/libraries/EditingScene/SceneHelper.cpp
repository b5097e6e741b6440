#include "SceneHelper.h"

#include <gfxdecor/StylingObject.h>

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

SceneHelper::SceneHelper(QGraphicsScene* scene, QObject* parent)
    : ExclusiveService(parent)
    , m_scene(scene)
{
    // Queued connections and signal spies carry these.
    qRegisterMetaType<QGraphicsItem*>();
    qRegisterMetaType<SceneHelper::Time>("SceneHelper::Time");
    if (m_scene)
        m_scene->setParent(this);
}

SceneHelper::~SceneHelper() = default;

void SceneHelper::setItemViewScale(QGraphicsItem* item, double scale)
{
    QGraphicsObject* object = item ? item->toGraphicsObject() : nullptr;
    if (!object || object->metaObject()->indexOfSlot("setViewScale(qreal)") < 0)
        return;
    QMetaObject::invokeMethod(object, "setViewScale", Qt::AutoConnection, Q_ARG(qreal, scale));
}

void SceneHelper::addItem(QGraphicsItem* item)
{
    if (!item || !m_scene)
        return;
    m_scene->addItem(item);
    m_items.insert(item);
    setItemViewScale(item, m_viewScale);
    emit itemAdded(item);
}

void SceneHelper::removeItem(QGraphicsItem* item)
{
    if (!m_scene || !m_items.remove(item))
        return;
    m_scene->removeItem(item);
    emit itemRemoved(item);
}

void SceneHelper::clear()
{
    if (!m_scene)
        return;
    QSet<QGraphicsItem*> const items = std::move(m_items);
    m_items.clear();
    for (QGraphicsItem* item : items) {
        // Children of recorded items leave with their parent.
        if (item->scene() == m_scene && !(item->parentItem() && items.contains(item->parentItem())))
            m_scene->removeItem(item);
    }
    emit sceneCleared();
}

void SceneHelper::deleteItemLater(QGraphicsObject* item)
{
    if (!m_scene || !m_items.remove(item))
        return;
    item->hide();
    emit itemRemoved(item);
    item->deleteLater();
}

void SceneHelper::setSceneTime(Time time)
{
    if (time == m_sceneTime && time != 0)
        return;
    m_sceneTime = time;
    emit sceneTimeChanged(time);
}

void SceneHelper::setSceneBackground(QPixmap const& background)
{
    m_background = background;
    emit sceneBackgroundChanged(background);
}

void SceneHelper::setViewScale(double scale)
{
    m_viewScale = scale;
    for (QGraphicsItem* item : qAsConst(m_items))
        setItemViewScale(item, scale);
}

void SceneHelper::setViewPadding(double padding)
{
    if (std::abs(padding - m_viewPadding) * 1e12 <= std::min(std::abs(padding), std::abs(m_viewPadding)))
        return;
    m_viewPadding = padding;
    emit viewPaddingChanged(padding);
}

void SceneHelper::setStylingObject(StylingObject* styling)
{
    m_styling = styling;
}

StylingObject* SceneHelper::stylingObject() const
{
    return m_styling.data();
}
