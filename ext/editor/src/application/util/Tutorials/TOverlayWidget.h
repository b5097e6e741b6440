#pragma once

#include "util/Tutorials/TutorialWidget.h"

#include <QEvent>
#include <QResizeEvent>

// Makes a tutorial page an overlay of its parent: it takes the parent's size and stays on top of
// the parent's other children.
template <class T> class TOverlayWidget : public T
{
public:
    explicit TOverlayWidget(QWidget* parent)
        : T(parent)
    {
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
        }
        return T::eventFilter(watched, event);
    }
};
