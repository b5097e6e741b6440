#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QVector>

#include <memory>

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QWidget;

namespace Vorlix::TW::Service::DesktopCanvas {

class Canvas;

// A client of the desktop canvas: while active it paints the canvas, gets its input and shows its attached
// widgets on it. Must be owned by a std::shared_ptr to be activated. Owns its attached widgets.
class User : public std::enable_shared_from_this<User>
{
public:
    // A null canvas makes a canvas of this user's own.
    explicit User(const std::shared_ptr<Canvas>& canvas = nullptr);
    virtual ~User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    // Called before every repaint and when an attached widget moves or is resized.
    virtual void Prepare();
    // Draws on the canvas window in its own coordinates.
    virtual void Paint(QWidget* target, QPaintEvent* event);
    virtual void OnMousePress(QMouseEvent* event);
    virtual void OnMouseRelease(QMouseEvent* event);
    virtual void OnMouseMove(QMouseEvent* event);
    virtual void OnKeyPress(QKeyEvent* event);
    virtual void OnKeyRelease(QKeyEvent* event);
    // Called after the canvas was placed anew on the screens.
    virtual void OnGeometryChanged();

    // Deactivates the active user first; throws std::bad_weak_ptr when no shared_ptr owns this user.
    void Activate();
    void Deactivate();
    bool IsActive() const;

    std::shared_ptr<Canvas> GetCanvas();
    std::shared_ptr<const Canvas> GetCanvas() const;

    void AttachWidget(QWidget* widget);
    void DetachWidget(QWidget* widget);
    QVector<QWidget*> GetWidgets();
    QVector<const QWidget*> GetWidgets() const;

    // Null when no attached widget is visible.
    QRect GetBoundingRectOfVisibleWidgets() const;
    bool IsWithinVisibleWidget(const QPoint& global) const;

    // Nearly transparent pixels of the canvas let clicks through while this user is active.
    void SetTransparentForMouseEvents(bool transparent);

private:
    friend class Canvas;
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::Service::DesktopCanvas

// Lets qobject_cast find the canvas user part of QObject-based users.
Q_DECLARE_INTERFACE(Vorlix::TW::Service::DesktopCanvas::User, "DesktopCanvas::User")
