#include "SceneAccessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QWindow>

#include <algorithm>

namespace {

// The view that shows a widget embedded in a scene: the first view of the scene.
QGraphicsView* viewShowing(QWidget const* embedded)
{
    QGraphicsProxyWidget const* proxy = embedded ? embedded->graphicsProxyWidget() : nullptr;
    QGraphicsScene const* scene = proxy ? proxy->scene() : nullptr;
    return scene && !scene->views().isEmpty() ? scene->views().first() : nullptr;
}

// A widget a proxy puts into a scene: a window for Qt, but no window the user sees.
bool isEmbedded(QObject const* object)
{
    auto const* widget = qobject_cast<QWidget const*>(object);
    return widget && widget->isWindow() && widget->graphicsProxyWidget();
}

QAccessibleInterface* viewportOf(QGraphicsView const* view)
{
    return view ? QAccessible::queryAccessibleInterface(view->viewport()) : nullptr;
}

// "Pan && Zoom" reads "Pan & Zoom", "E&xit" reads "Exit".
QString withoutMnemonic(QString const& text)
{
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain.trimmed();
}

// A context menu or a control's pop-up (the volume's slider) that shows: a popup whose place in the tree is
// the application's, not an entry's or a control's.
bool isShownPopup(QWidget const* widget, QAccessibleInterface const* application)
{
    if (!widget->isVisible() || (!qobject_cast<QMenu const*>(widget) && widget->windowType() != Qt::Popup))
        return false;
    QAccessibleInterface const* iface = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
    return iface && iface->parent() == application;
}

// The application's windows, without the widgets embedded in graphics scenes, and with the context
// menus and pop-ups that show: Qt leaves popups out, so a screen reader would never meet them in the tree.
class ApplicationInterface : public QAccessibleApplication
{
public:
    int childCount() const override { return windows().size(); }
    QAccessibleInterface* child(int index) const override
    {
        QList<QAccessibleInterface*> const shown = windows();
        return index >= 0 && index < shown.size() ? shown.at(index) : nullptr;
    }
    int indexOfChild(QAccessibleInterface const* child) const override
    {
        return windows().indexOf(const_cast<QAccessibleInterface*>(child));
    }

private:
    QList<QAccessibleInterface*> windows() const
    {
        QList<QAccessibleInterface*> shown;
        for (int i = 0; i < QAccessibleApplication::childCount(); ++i) {
            QAccessibleInterface* window = QAccessibleApplication::child(i);
            if (window && !isEmbedded(window->object()))
                shown << window;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (isShownPopup(widget, this))
                shown << QAccessible::queryAccessibleInterface(widget);
        }
        return shown;
    }
};

// Tells a screen reader of a context menu or a pop-up as it shows: a new child of the application, which a
// reader that keeps the tree it has read learns of from this event only.
class PopupAnnouncer : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && QAccessible::isActive() && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (isShownPopup(widget, QAccessible::queryAccessibleInterface(qApp))) {
                QAccessibleEvent created(widget, QAccessible::ObjectCreated);
                QAccessible::updateAccessibility(&created);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The viewport of a graphics view, with the widgets its scene embeds.
class ViewportInterface : public QAccessibleWidget
{
public:
    explicit ViewportInterface(QWidget* viewport)
        : QAccessibleWidget(viewport, QAccessible::Client)
    { }

    int childCount() const override { return QAccessibleWidget::childCount() + shown().size(); }
    QAccessibleInterface* child(int index) const override
    {
        int const own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        QList<QWidget*> const more = shown();
        index -= own;
        return index < more.size() ? QAccessible::queryAccessibleInterface(more.at(index)) : nullptr;
    }
    int indexOfChild(QAccessibleInterface const* child) const override
    {
        int const own = QAccessibleWidget::indexOfChild(child);
        if (own >= 0 || !child)
            return own;
        int const more = shown().indexOf(qobject_cast<QWidget*>(child->object()));
        return more < 0 ? -1 : QAccessibleWidget::childCount() + more;
    }

private:
    QList<QWidget*> shown() const
    {
        QList<QWidget*> found;
        auto const* view = qobject_cast<QGraphicsView const*>(widget()->parentWidget());
        if (!view || view->viewport() != widget())
            return found;
        if (QGraphicsScene const* scene = view->scene()) {
            QList<QGraphicsProxyWidget*> proxies;
            for (QGraphicsItem* item : scene->items()) {
                auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item);
                if (proxy && proxy->widget() && viewShowing(proxy->widget()) == view)
                    proxies << proxy;
            }
            // In the order a reader meets them: top to bottom, then left to right.
            std::sort(proxies.begin(), proxies.end(), [](QGraphicsProxyWidget const* a, QGraphicsProxyWidget const* b) {
                QPointF const pa = a->scenePos();
                QPointF const pb = b->scenePos();
                return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
            });
            for (QGraphicsProxyWidget* proxy : proxies)
                found << proxy->widget();
        }
        return found;
    }
};

// A widget embedded in a scene, as a part of the view that shows it.
class EmbeddedInterface : public QAccessibleWidget
{
public:
    explicit EmbeddedInterface(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Grouping)
    { }

    QWindow* window() const override
    {
        QGraphicsView const* view = viewShowing(widget());
        return view ? view->window()->windowHandle() : QAccessibleWidget::window();
    }
    QAccessibleInterface* parent() const override
    {
        QAccessibleInterface* viewport = viewportOf(viewShowing(widget()));
        return viewport ? viewport : QAccessibleWidget::parent();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.movable = false;
        state.sizeable = false;
        return state;
    }
};

// An entry of a menu that a view pops up.
class MenuItemInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuItemInterface(QMenu* menu, QAction* action)
        : m_menu(menu)
        , m_action(action)
    { }

    bool isValid() const override { return m_menu && m_action; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_menu); }
    QAccessibleInterface* child(int index) const override
    {
        QMenu* submenu = m_action ? m_action->menu() : nullptr;
        return index == 0 && submenu ? QAccessible::queryAccessibleInterface(submenu) : nullptr;
    }
    int childCount() const override { return m_action && m_action->menu() ? 1 : 0; }
    int indexOfChild(QAccessibleInterface const* child) const override
    {
        return child && m_action && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (!m_action)
            return QString();
        switch (kind) {
        case QAccessible::Name:
            return withoutMnemonic(m_action->text());
        case QAccessible::Description:
            return m_action->toolTip() != m_action->text() ? m_action->toolTip() : QString();
        case QAccessible::Accelerator:
            return m_action->shortcut().toString(QKeySequence::NativeText);
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, QString const&) override { }
    QRect rect() const override
    {
        if (!m_menu || !m_action)
            return QRect();
        QRect const area = m_menu->actionGeometry(m_action);
        return QRect(m_menu->mapToGlobal(area.topLeft()), area.size());
    }
    QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.invisible = !m_action->isVisible() || !m_menu->isVisible();
        state.disabled = !m_action->isEnabled();
        state.focusable = !m_action->isSeparator();
        state.focused = m_menu->activeAction() == m_action;
        state.hotTracked = state.focused;
        state.checkable = m_action->isCheckable();
        state.checked = m_action->isChecked();
        state.hasPopup = m_action->menu() != nullptr;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid() || m_action->isSeparator() || !m_action->isEnabled())
            return {};
        return {m_action->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(QString const& name) override
    {
        if (!actionNames().contains(name))
            return;
        if (m_action->menu()) {
            m_menu->setActiveAction(m_action);
            return;
        }
        // As a click on the entry: the menu goes, then the action runs.
        QPointer<QAction> const action = m_action;
        m_menu->hide();
        if (action)
            action->trigger();
    }
    QStringList keyBindingsForAction(QString const&) const override { return {}; }

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

// A menu a view pops up: a popup of the application, whose entries close it before they act.
class MenuInterface : public QAccessibleWidget
{
public:
    explicit MenuInterface(QMenu* menu)
        : QAccessibleWidget(menu, QAccessible::PopupMenu)
    { }
    ~MenuInterface() override
    {
        for (QAccessible::Id id : qAsConst(m_items)) {
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return menu()->actions().size(); }
    QAccessibleInterface* child(int index) const override
    {
        QList<QAction*> const actions = menu()->actions();
        return index >= 0 && index < actions.size() ? itemFor(actions.at(index)) : nullptr;
    }
    int indexOfChild(QAccessibleInterface const* child) const override
    {
        return child ? menu()->actions().indexOf(qobject_cast<QAction*>(child->object())) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action ? itemFor(action) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        QAction* active = menu()->activeAction();
        return active ? itemFor(active) : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        QString const text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            return withoutMnemonic(menu()->title());
        return text;
    }

private:
    QMenu* menu() const { return static_cast<QMenu*>(widget()); }

    QAccessibleInterface* itemFor(QAction* action) const
    {
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(m_items.value(action)))
            return known;
        auto* item = new MenuItemInterface(menu(), action);
        m_items.insert(action, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    mutable QHash<QAction*, QAccessible::Id> m_items;
};

// A frame a control pops up (the volume's slider): a window of the application while it shows, named after
// the control, instead of a part of the control that the control does not list.
class PopupInterface : public QAccessibleWidget
{
public:
    explicit PopupInterface(QWidget* popup)
        : QAccessibleWidget(popup, QAccessible::Window)
    { }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
    QString text(QAccessible::Text kind) const override
    {
        QString const text = QAccessibleWidget::text(kind);
        QWidget const* owner = widget()->parentWidget();
        if (kind == QAccessible::Name && text.isEmpty() && owner)
            return owner->accessibleName().isEmpty() ? owner->toolTip() : owner->accessibleName();
        return text;
    }
};

QAccessibleInterface* sceneInterfaces(QString const& className, QObject* object)
{
    if (object == qApp)
        return new ApplicationInterface;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("QMenu")) {
        auto* menu = static_cast<QMenu*>(widget);
        return qobject_cast<QGraphicsView*>(menu->parentWidget()) ? new MenuInterface(menu) : nullptr;
    }
    // A combo box's list is read through the combo box.
    if (className == QLatin1String("QFrame") && widget->windowType() == Qt::Popup
        && !qobject_cast<QComboBox*>(widget->parentWidget()))
        return new PopupInterface(widget);
    if (className != QLatin1String("QWidget"))
        return nullptr;
    if (isEmbedded(widget))
        return new EmbeddedInterface(widget);
    auto const* view = qobject_cast<QGraphicsView const*>(widget->parentWidget());
    if (view && view->viewport() == widget)
        return new ViewportInterface(widget);
    return nullptr;
}

} // namespace

namespace SceneAccessibility {

void install()
{
    static bool const installed = [] {
        QAccessible::installFactory(&sceneInterfaces);
        if (qApp)
            qApp->installEventFilter(new PopupAnnouncer(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace SceneAccessibility
