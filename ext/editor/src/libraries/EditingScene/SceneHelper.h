#pragma once

#include <libVQtUtil/ExclusiveService.h>

#include <QPixmap>
#include <QPointer>
#include <QSet>

class QGraphicsItem;
class QGraphicsObject;
class QGraphicsScene;
class StylingObject;

// The player's editing scene, which one scene tool at a time holds (the service's client). Editors
// add and remove their items through it, so that it can clear them and hand every item the
// player's view scale; the views follow its background, padding and styling.
class SceneHelper : public ExclusiveService
{
    Q_OBJECT
public:
    using Time = qint64;

    // Takes the scene as its child.
    SceneHelper(QGraphicsScene* scene, QObject* parent);
    ~SceneHelper() override;

    QGraphicsScene* scene() const { return m_scene; }
    bool hasItems() const { return !m_items.isEmpty(); }
    Time sceneTime() const { return m_sceneTime; }
    QPixmap sceneBackground() const { return m_background; }
    double viewScale() const { return m_viewScale; }
    double viewPadding() const { return m_viewPadding; }

    // Calls the item's "setViewScale(qreal)" slot when it has one.
    static void setItemViewScale(QGraphicsItem* item, double scale);

signals:
    void itemAdded(QGraphicsItem* item);
    void itemRemoved(QGraphicsItem* item);
    void sceneCleared();
    void sceneTimeChanged(SceneHelper::Time time);
    void sceneBackgroundChanged(QPixmap background);
    void viewPaddingChanged(double padding);

public slots:
    void addItem(QGraphicsItem* item);
    // Gives a recorded item back to the caller; others are left alone.
    void removeItem(QGraphicsItem* item);
    // Gives every recorded item back, undeleted.
    void clear();
    void deleteItemLater(QGraphicsObject* item);
    void setSceneTime(SceneHelper::Time time);
    void setSceneBackground(QPixmap const& background);
    void setViewScale(double scale);
    void setViewPadding(double padding);
    // Not owned: the styling object's creator keeps it.
    void setStylingObject(StylingObject* styling);
    StylingObject* stylingObject() const;

private:
    Time m_sceneTime = 0;
    double m_viewScale = 1.0;
    double m_viewPadding = 0.0;
    QGraphicsScene* m_scene;
    QSet<QGraphicsItem*> m_items;
    QPointer<StylingObject> m_styling;
    QPixmap m_background;
};
