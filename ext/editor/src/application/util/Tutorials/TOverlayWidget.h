#pragma once

#include "util/Tutorials/TutorialWidget.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QResizeEvent>
#include <QWindow>

// Makes a tutorial page an overlay of its parent: it takes the parent's size and stays on top of
// the parent's other children.
//
// A native window inside the parent's window (the player's video window) lies over every widget
// drawn into the parent's window, whatever their order. The page's own controls and notes therefore
// get native windows of their own, raised over the others when the page shows, and again whenever,
// while it shows, a native window joins the parent's window or a widget of it is raised (a window
// container raises its window with it, as a stack of pages raises the page it turns to). The page itself stays a plain widget: as a native window it
// would cover the video window's picture with its own.
template <class T> class TOverlayWidget : public T
{
public:
    explicit TOverlayWidget(QWidget* parent)
        : T(parent)
    {
        for (QWidget* control : controls()) {
            control->setAttribute(Qt::WA_DontCreateNativeAncestors);
            control->setAttribute(Qt::WA_NativeWindow);
        }
        if (QWidget* owner = this->parentWidget()) {
            owner->installEventFilter(this);
            this->raise();
            this->resize(owner->size());
        }
    }

    QString tutorialName() const override { return T::tutorialName(); }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ParentAboutToChange) {
            if (QWidget* owner = this->parentWidget())
                owner->removeEventFilter(this);
        } else if (event->type() == QEvent::ParentChange) {
            if (QWidget* owner = this->parentWidget()) {
                owner->installEventFilter(this);
                this->raise();
            }
        } else if (event->type() == QEvent::Show) {
            QCoreApplication::instance()->installEventFilter(this);
            // Its children are shown first: the controls have their windows.
            raiseControls();
        } else if (event->type() == QEvent::Hide) {
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return T::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == this->parentWidget()) {
            if (event->type() == QEvent::ChildAdded)
                this->raise();
            else if (event->type() == QEvent::Resize)
                this->resize(static_cast<QResizeEvent*>(event)->size());
        } else if (mayCoverControls(watched, event) && !m_raisePending) {
            // The platform raises or makes that window after the event; the controls follow it there.
            m_raisePending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_raisePending = false;
                    raiseControls();
                },
                Qt::QueuedConnection);
        }
        return T::eventFilter(watched, event);
    }

private:
    QList<QWidget*> controls() const
    {
        return this->template findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // A widget of the parent's window raised, or a window joining the parent's window.
    bool mayCoverControls(QObject* watched, QEvent* event) const
    {
        if (event->type() == QEvent::ZOrderChange && watched != this && watched->isWidgetType()) {
            auto const* raised = static_cast<QWidget*>(watched);
            return raised->parentWidget() != this && raised->window() == this->window();
        }
        if (event->type() == QEvent::ChildAdded && watched->isWindowType() && watched == this->window()->windowHandle())
            return static_cast<QChildEvent*>(event)->child()->isWindowType();
        return false;
    }

    void raiseControls()
    {
        if (!this->isVisible())
            return;
        for (QWidget* control : controls()) {
            if (QWindow* own = control->windowHandle())
                own->raise();
        }
    }

    bool m_raisePending = false;
};
