#include "User.h"

#include "Canvas.h"
#include "CanvasWidget.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Vorlix::TW::Service::DesktopCanvas {

namespace {

bool IsEmpty(const std::weak_ptr<User>& pointer)
{
    const std::weak_ptr<User> none;
    return !pointer.owner_before(none) && !none.owner_before(pointer);
}

} // namespace

class User::Impl : public QObject
{
public:
    Impl(User* owner, const std::shared_ptr<Canvas>& canvas)
        : m_owner(owner)
        , m_canvas(canvas ? canvas : std::make_shared<Canvas>(nullptr))
    { }

    CanvasWidget* Widget() const { return m_canvas->m_impl->widget; }

    // Compares owners rather than locking, so that it still answers while the user is being destroyed.
    bool IsActive() const
    {
        const std::weak_ptr<User>& active = Widget()->m_activeUser;
        const std::weak_ptr<User> self = m_owner->weak_from_this();
        return !IsEmpty(active) && !active.owner_before(self) && !self.owner_before(active);
    }

    User* m_owner;
    std::shared_ptr<Canvas> m_canvas;
    QVector<QWidget*> m_widgets;
    bool m_transparentForMouse = false;
};

User::User(const std::shared_ptr<Canvas>& canvas)
    : m_impl(std::make_unique<Impl>(this, canvas))
{ }

User::~User()
{
    Deactivate();
    QVector<QPointer<QWidget>> widgets;
    for (QWidget* widget : m_impl->m_widgets)
        widgets.append(widget);
    // One attached widget may own another: each goes once.
    for (const QPointer<QWidget>& widget : widgets)
        delete widget.data();
}

void User::Prepare() { }
void User::Paint(QWidget*, QPaintEvent*) { }
void User::OnMousePress(QMouseEvent*) { }
void User::OnMouseRelease(QMouseEvent*) { }
void User::OnMouseMove(QMouseEvent*) { }
void User::OnKeyPress(QKeyEvent*) { }
void User::OnKeyRelease(QKeyEvent*) { }
void User::OnGeometryChanged() { }

void User::Activate()
{
    CanvasWidget* canvasWidget = m_impl->Widget();
    if (const auto other = canvasWidget->m_activeUser.lock(); other && other.get() != this)
        other->Deactivate();
    const std::shared_ptr<User> self = shared_from_this();
    canvasWidget->m_activeUser = self;
    for (QWidget* widget : m_impl->m_widgets)
        widget->setParent(canvasWidget);
    canvasWidget->m_transparent = m_impl->m_transparentForMouse;
    m_impl->m_canvas->Update();
    m_impl->m_canvas->Raise();
    m_impl->m_canvas->Show();
}

void User::Deactivate()
{
    if (!m_impl->IsActive())
        return;
    CanvasWidget* canvasWidget = m_impl->Widget();
    canvasWidget->hide();
    for (QWidget* widget : m_impl->m_widgets)
        widget->setParent(nullptr);
    canvasWidget->m_activeUser.reset();
    canvasWidget->m_transparent = true;
    m_impl->m_canvas->Update();
}

bool User::IsActive() const
{
    return m_impl->IsActive();
}

std::shared_ptr<Canvas> User::GetCanvas()
{
    return m_impl->m_canvas;
}

std::shared_ptr<const Canvas> User::GetCanvas() const
{
    return m_impl->m_canvas;
}

void User::AttachWidget(QWidget* widget)
{
    if (!widget)
        return;
    const bool added = !m_impl->m_widgets.contains(widget);
    if (added)
        m_impl->m_widgets.append(widget);
    if (IsActive()) {
        widget->setParent(m_impl->Widget());
        m_impl->m_canvas->Update();
    }
    if (added) {
        QObject::connect(widget, &QObject::destroyed, m_impl.get(), [impl = m_impl.get(), widget] {
            impl->m_widgets.removeAll(widget);
            if (impl->IsActive())
                impl->m_canvas->Update();
        });
    }
    widget->installEventFilter(m_impl->Widget());
}

void User::DetachWidget(QWidget* widget)
{
    if (!widget)
        return;
    m_impl->m_widgets.removeAll(widget);
    widget->removeEventFilter(m_impl->Widget());
    QObject::disconnect(widget, &QObject::destroyed, m_impl.get(), nullptr);
    if (IsActive() && widget->parentWidget() == m_impl->Widget()) {
        widget->setParent(nullptr);
        m_impl->m_canvas->Update();
    }
}

QVector<QWidget*> User::GetWidgets()
{
    return m_impl->m_widgets;
}

QVector<const QWidget*> User::GetWidgets() const
{
    QVector<const QWidget*> widgets;
    for (QWidget* widget : m_impl->m_widgets)
        widgets.append(widget);
    return widgets;
}

QRect User::GetBoundingRectOfVisibleWidgets() const
{
    QRegion area;
    for (QWidget* widget : m_impl->m_widgets) {
        if (widget->isVisible())
            area += QRect(m_impl->Widget()->mapToGlobal(widget->geometry().topLeft()), widget->size());
    }
    return area.isEmpty() ? QRect() : area.boundingRect();
}

bool User::IsWithinVisibleWidget(const QPoint& global) const
{
    for (QWidget* widget : m_impl->m_widgets) {
        if (widget->isVisible() && QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(global))
            return true;
    }
    return false;
}

void User::SetTransparentForMouseEvents(bool transparent)
{
    m_impl->m_transparentForMouse = transparent;
    if (IsActive())
        m_impl->Widget()->m_transparent = transparent;
}

} // namespace Vorlix::TW::Service::DesktopCanvas
