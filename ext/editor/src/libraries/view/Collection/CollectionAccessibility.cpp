#include "Collection/CollectionAccessibility.h"

#include "Collection/ButtonItem.h"
#include "Collection/CollectionItemBase.h"
#include "Collection/CollectionSceneBase.h"
#include "Collection/CollectionView.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QGraphicsView>
#include <QPointer>
#include <QWindow>

namespace EditorCollection {

namespace {

QGraphicsView* viewOf(CollectionItemBase const* tile)
{
    QGraphicsScene const* scene = tile ? tile->scene() : nullptr;
    return scene && !scene->views().isEmpty() ? scene->views().first() : nullptr;
}

CollectionSceneBase* sceneOf(CollectionItemBase const* tile)
{
    return tile ? qobject_cast<CollectionSceneBase*>(tile->scene()) : nullptr;
}

// The tile view: a list of the tiles the filters let through.
class TileListInterface : public QAccessibleWidget
{
public:
    explicit TileListInterface(CollectionView* view)
        : QAccessibleWidget(view, QAccessible::List)
    { }

    int childCount() const override { return tiles().size(); }
    QAccessibleInterface* child(int index) const override
    {
        QList<CollectionItemBase*> const shown = tiles();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
    }
    int indexOfChild(QAccessibleInterface const* child) const override
    {
        return child ? tiles().indexOf(qobject_cast<CollectionItemBase*>(child->object())) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QGraphicsItem* under = view()->itemAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        // The star and the cross are parts of their tile.
        while (under && under->parentItem())
            under = under->parentItem();
        auto* tile = dynamic_cast<CollectionItemBase*>(under);
        return tile && tiles().contains(tile) ? QAccessible::queryAccessibleInterface(tile) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        CollectionSceneBase const* shown = scene();
        CollectionItemBase* current = shown && view()->hasFocus() ? shown->currentItem() : nullptr;
        return current ? QAccessible::queryAccessibleInterface(current) : nullptr;
    }

private:
    QGraphicsView* view() const { return static_cast<QGraphicsView*>(widget()); }
    CollectionSceneBase* scene() const { return qobject_cast<CollectionSceneBase*>(view()->scene()); }
    QList<CollectionItemBase*> tiles() const
    {
        CollectionSceneBase const* shown = scene();
        return shown ? shown->currentItems() : QList<CollectionItemBase*>();
    }
};

// A tile: an item of its view's list, named by its caption.
class TileInterface : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    explicit TileInterface(CollectionItemBase* tile)
        : QAccessibleObject(tile)
    { }

    QWindow* window() const override
    {
        QGraphicsView const* view = viewOf(tile());
        return view ? view->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        QGraphicsView* view = viewOf(tile());
        return view ? QAccessible::queryAccessibleInterface(view) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(QAccessibleInterface const*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text kind) const override
    {
        CollectionItemBase const* shown = tile();
        if (!shown)
            return QString();
        switch (kind) {
        case QAccessible::Name:
            return shown->name();
        case QAccessible::Description:
            return shown->toolTip();
        default:
            return QString();
        }
    }
    QRect rect() const override
    {
        QGraphicsView const* view = viewOf(tile());
        if (!view)
            return QRect();
        QRect const inView = view->mapFromScene(tile()->sceneBoundingRect()).boundingRect();
        return QRect(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        CollectionItemBase const* shown = tile();
        if (!shown)
            return state;
        QGraphicsView const* view = viewOf(shown);
        CollectionSceneBase const* scene = sceneOf(shown);
        state.invisible = !shown->isVisible();
        state.disabled = !shown->isEnabled();
        state.selectable = true;
        state.selected = shown->isSelected();
        state.focusable = true;
        state.focused = view && view->hasFocus() && scene && scene->currentItem() == shown;
        state.offscreen = !view
            || !view->viewport()->rect().intersects(view->mapFromScene(shown->sceneBoundingRect()).boundingRect());
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        CollectionItemBase const* shown = tile();
        if (!shown || !shown->isEnabled())
            return {};
        QStringList names {pressAction(), showMenuAction()};
        if (shown->favoriteButton()->isEnabled())
            names << toggleAction();
        if (shown->removeButton()->isEnabled())
            names << removeAction();
        return names;
    }
    QString localizedActionDescription(QString const& name) const override
    {
        CollectionItemBase const* shown = tile();
        if (shown && name == toggleAction())
            return shown->favoriteButton()->toolTip();
        if (shown && name == removeAction())
            return shown->removeButton()->toolTip();
        return QAccessibleActionInterface::localizedActionDescription(name);
    }
    void doAction(QString const& name) override
    {
        if (!actionNames().contains(name))
            return;
        CollectionSceneBase* scene = sceneOf(tile());
        QPointer<CollectionItemBase> const shown = tile();
        if (name == pressAction() && scene) {
            scene->activateItem(shown);
        } else if (name == showMenuAction() && scene) {
            // Later, so that the reader's call returns before the menu runs.
            QMetaObject::invokeMethod(
                scene, [scene, shown] { scene->openItemMenu(shown); }, Qt::QueuedConnection);
        } else if (name == toggleAction()) {
            emit shown->favoriteButton()->clicked();
        } else if (name == removeAction()) {
            // The question it asks waits for the reader's call no more than the menu does.
            QMetaObject::invokeMethod(
                shown, [shown] { emit shown->removeRequested(); }, Qt::QueuedConnection);
        }
    }
    QStringList keyBindingsForAction(QString const&) const override { return {}; }

private:
    static QString removeAction() { return QStringLiteral("Remove"); }
    CollectionItemBase* tile() const { return static_cast<CollectionItemBase*>(object()); }
};

QAccessibleInterface* collectionInterfaces(QString const& className, QObject* object)
{
    if (auto* tile = qobject_cast<CollectionItemBase*>(object))
        return new TileInterface(tile);
    if (className == QLatin1String("CollectionView"))
        return new TileListInterface(static_cast<CollectionView*>(object));
    return nullptr;
}

} // namespace

namespace CollectionAccessibility {

void install()
{
    static bool const installed = [] {
        QAccessible::installFactory(&collectionInterfaces);
        return true;
    }();
    Q_UNUSED(installed);
}

void announceFocus(CollectionItemBase* tile)
{
    if (!tile || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(tile, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

} // namespace CollectionAccessibility

} // namespace EditorCollection
