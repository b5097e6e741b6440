#include "Overlay/TitleRoles.h"

#include "PropertyAnimationControlled.h"
#include "SequentialAnimationControlled.h"
#include "VisibleCharUpdater.h"
#include <gfxbase/GraphicsEffectClip.h>
#include <gfxbase/GraphicsEffectGradientNoise.h>

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTextDocument>

#include <algorithm>

namespace {

int lengthOf(SceneTiming const& timing)
{
    return timing.end - timing.start;
}

// A constant time divided by the speed, truncated: the unit most roles scale by.
int perSpeed(double ms, SceneTiming const& timing)
{
    return TitleHelper::timeBySpeed(ms, timing.speed);
}

QRectF sceneRectOf(QGraphicsObject* item)
{
    return item->scene() ? item->scene()->sceneRect() : QRectF();
}

PropertyAnimationControlled* opacity(QGraphicsObject* item, int duration, double from, double to)
{
    return TitleHelper::addPropertyAnimation(item, "opacity", duration, from, to, QEasingCurve::Linear);
}

// Shown at full opacity between a fade in and a fade out of d each.
QAbstractAnimation* fadeInOut(QGraphicsObject* item, int length, int d)
{
    auto* group = new SequentialAnimationControlled(item);
    group->addAnimation(opacity(item, d, 0.0, 1.0));
    if (length - 2 * d > 0)
        group->addPause(length - 2 * d);
    group->addAnimation(opacity(item, d, 1.0, 0.0));
    return group;
}

// A fade after a pause, or the fade alone when no time is left before it.
QAbstractAnimation* pauseThen(QGraphicsObject* item, int pause, PropertyAnimationControlled* fade)
{
    if (pause <= 0)
        return fade;
    auto* group = new SequentialAnimationControlled(item);
    group->addPause(pause);
    group->addAnimation(fade);
    return group;
}

// Across the whole scene along one axis, from just outside its far edge to just outside its near one.
QAbstractAnimation* creep(QGraphicsObject* item, SceneTiming const& timing, bool vertical)
{
    QRectF const scene = sceneRectOf(item);
    QRectF const bounds = item->mapRectToScene(item->boundingRect());
    QPointF const position = item->scenePos();
    TitleHelper::setDefaultTransform(item);
    double from = 0;
    double to = 0;
    if (vertical) {
        from = scene.bottom() + (position.y() - bounds.top());
        to = scene.top() - (bounds.bottom() - position.y());
    } else {
        from = scene.right() + (position.x() - bounds.left());
        to = scene.left() - (bounds.right() - position.x());
    }
    return TitleHelper::addPropertyAnimation(
        item, vertical ? "y" : "x", lengthOf(timing), from, to, QEasingCurve::Linear);
}

RoleFactory roll(bool vertical, bool reverse)
{
    return [vertical, reverse](QGraphicsObject* item, SceneTiming const& timing) -> QAbstractAnimation* {
        // A speed below 1 never makes the roll outlast the item's life.
        int const length = lengthOf(timing);
        int const duration = std::min(length, TitleHelper::timeBySpeed(length, timing.speed));
        return TitleHelper::makeRollAnimation(item, duration, vertical, reverse, 0.0, 0.0, QEasingCurve::Linear);
    };
}

RoleFactory zoom(bool zoomOut)
{
    return [zoomOut](QGraphicsObject* item, SceneTiming const& timing) -> QAbstractAnimation* {
        return TitleHelper::makeZoomAnimation(item, timing, zoomOut);
    };
}

} // namespace

namespace Role {

RoleFactory CreepingLine::description()
{
    return [](QGraphicsObject* item, SceneTiming const& timing) { return creep(item, timing, false); };
}

RoleFactory ScrollingCredits::description()
{
    return [](QGraphicsObject* item, SceneTiming const& timing) { return creep(item, timing, true); };
}

RoleFactory FadeOut::description()
{
    return [](QGraphicsObject* item, SceneTiming const& timing) -> QAbstractAnimation* {
        int const length = lengthOf(timing);
        int const d = std::min(length, perSpeed(2000, timing));
        return pauseThen(item, length - d, opacity(item, d, 1.0, 0.0));
    };
}

RoleFactory RollUp::description()
{
    return roll(true, false);
}

RoleFactory RollDown::description()
{
    return roll(true, true);
}

RoleFactory RollLeft::description()
{
    return roll(false, false);
}

RoleFactory RollRight::description()
{
    return roll(false, true);
}

RoleFactory ZoomOut::description()
{
    return zoom(true);
}

RoleFactory ZoomIn::description()
{
    return zoom(false);
}

RoleFactory Typewriter::description()
{
    return [](QGraphicsObject* item, SceneTiming const& timing) -> QAbstractAnimation* {
        auto* const text = qobject_cast<QGraphicsTextItem*>(item);
        if (!text || !text->document())
            return nullptr;
        int const length = lengthOf(timing);
        int const count = text->document()->characterCount();
        auto* const updater = new VisibleCharUpdater(count, text, false);
        int const d = std::min(length, perSpeed(2000, timing));
        auto* group = new SequentialAnimationControlled(item);
        group->addAnimation(
            TitleHelper::addPropertyAnimation(updater, "currentVisibleChar", d, 0, count, QEasingCurve::Linear));
        if (length - d > 0)
            group->addPause(length - d);
        return group;
    };
}

RoleFactory FadeIn::description()
{
    return [](QGraphicsObject* item, SceneTiming const& timing) -> QAbstractAnimation* {
        int const length = lengthOf(timing);
        int const d = std::min(length, perSpeed(2000, timing));
        auto* group = new SequentialAnimationControlled(item);
        group->addAnimation(opacity(item, d, 0.0, 1.0));
        if (length - d > 0)
            group->addPause(length - d);
        return group;
    };
}

RoleFactory CalloutFadeOut::description()
{
    return [](QGraphicsObject* item, SceneTiming const& timing) -> QAbstractAnimation* {
        // The fade ends with the life but never starts within its first unit; a life shorter than the
        // unit ends before the fade would start (a fade of no length rather than a negative one).
        int const length = lengthOf(timing);
        int const unit = perSpeed(2000, timing);
        int const fade = std::max(0, std::min(unit, length - unit));
        return pauseThen(item, length - fade, opacity(item, fade, 1.0, 0.0));
    };
}

RoleFactory FadeInOut::description()
{
    return [](QGraphicsObject* item, SceneTiming const& timing) -> QAbstractAnimation* {
        int const length = lengthOf(timing);
        int const d = std::min(length / 2, perSpeed(2000, timing));
        if (d <= 0)
            return nullptr;
        return fadeInOut(item, length, d);
    };
}

RoleFactory FadeInOutGradient::description()
{
    return [](QGraphicsObject* item, SceneTiming const& timing) -> QAbstractAnimation* {
        int const length = lengthOf(timing);
        int const d = std::min(length / 2, perSpeed(1000, timing));
        if (d <= 0)
            return nullptr;
        item->setGraphicsEffect(new GraphicsEffectGradientNoise());
        return fadeInOut(item, length, d);
    };
}

RoleFactory Clipping::description()
{
    return [](QGraphicsObject* item, SceneTiming const& timing) -> QAbstractAnimation* {
        QRectF const bounds = item->boundingRect();
        auto* const clip = new GraphicsEffectClip(bounds);
        item->setGraphicsEffect(clip);
        QRectF const centreLine(bounds.left() + 0.5 * bounds.width(), bounds.top(), 0, bounds.height());
        return TitleHelper::addPropertyAnimation(
            clip, "clipRect", lengthOf(timing), centreLine, bounds, QEasingCurve::Linear);
    };
}

} // namespace Role
