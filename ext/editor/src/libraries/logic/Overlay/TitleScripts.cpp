#include "Overlay/TitleScripts.h"

#include "Overlay/Item.h"
#include "Overlay/Preset.h"

#include "PropertyAnimationControlled.h"
#include "SequentialAnimationControlled.h"
#include <gfxbase/GraphicsEffectClip.h>

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QParallelAnimationGroup>

#include <algorithm>

namespace {

using Direction = TitleHelper::Direction;

int lengthOf(SceneTiming const& timing)
{
    return timing.end - timing.start;
}

// A constant time divided by the speed, in double precision and truncated.
int perSpeed(double ms, double speed)
{
    return TitleHelper::timeBySpeed(ms, speed);
}

// A time computed in double precision, truncated toward zero; out of range (a speed of 0) it saturates.
int toTime(double ms)
{
    return TitleHelper::timeBySpeed(ms, 1.0);
}

SceneTiming span(SceneTiming const& timing, int start, int end)
{
    SceneTiming result = timing;
    result.start = start;
    result.end = end;
    return result;
}

// Text items of the staggering scripts run their standard roles three times faster than the preset.
SceneTiming textSpan(SceneTiming const& timing, int start, int end)
{
    SceneTiming result = span(timing, start, end);
    result.speed = 3 * timing.speed;
    return result;
}

bool isText(Overlay::Item const& item)
{
    return item.type == Overlay::Item::Text;
}

bool isPicture(Overlay::Item const& item)
{
    return item.type == Overlay::Item::Svg;
}

// Created, added and re-expressed in scene coordinates; no standard role, no visibility.
QGraphicsObject* placeItem(Overlay::Item const& item, SceneTiming const& timing, QGraphicsScene* scene)
{
    QGraphicsObject* const graphics = TitleHelper::createGraphicsItem(item, scene->sceneRect().size(), timing);
    if (!graphics)
        return nullptr;
    scene->addItem(graphics);
    TitleHelper::setDefaultTransform(graphics);
    return graphics;
}

void showOver(QGraphicsObject* item, QAbstractAnimation* animation, SceneTiming const& timing)
{
    TitleHelper::addTimingWrapper(item, animation, timing);
    TitleHelper::addVisibilitySwitcher(item, timing);
}

struct Directions
{
    Direction shiftIn;
    Direction shiftOut;
    Direction slideIn;
    Direction slideOut;
};

// The first text comes out of the edge below it with its lower edge fixed, later ones from the edge above;
// each leaves the way it came.
Directions vertical(bool first)
{
    if (first)
        return {TitleHelper::Up, TitleHelper::Down, TitleHelper::Down, TitleHelper::Up};
    return {TitleHelper::Down, TitleHelper::Up, TitleHelper::Up, TitleHelper::Down};
}

Directions horizontal(bool first)
{
    if (first)
        return {TitleHelper::Left, TitleHelper::Right, TitleHelper::Right, TitleHelper::Left};
    return {TitleHelper::Right, TitleHelper::Left, TitleHelper::Left, TitleHelper::Right};
}

// The item moves in while its clip opens over the entrance, rests, and moves out while the clip closes.
QAbstractAnimation* shiftAndSlide(QGraphicsObject* item, SceneTiming const& entrance, SceneTiming const& exit,
    Directions const& directions, QEasingCurve::Type easingIn, QEasingCurve::Type easingOut)
{
    auto* const clip = new GraphicsEffectClip(item->boundingRect());
    item->setGraphicsEffect(clip);
    int const gap = exit.start - entrance.end;

    auto* const shift = new SequentialAnimationControlled(item);
    shift->addAnimation(TitleHelper::addShiftAppearing(item, entrance, directions.shiftIn, easingIn));
    if (gap > 0)
        shift->addPause(gap);
    shift->addAnimation(TitleHelper::addShiftDisappearing(item, exit, directions.shiftOut, easingOut));

    auto* const slide = new SequentialAnimationControlled(item);
    slide->addAnimation(TitleHelper::addSlideEffectAppearing(item, clip, entrance, directions.slideIn, easingIn));
    if (gap > 0)
        slide->addPause(gap);
    slide->addAnimation(TitleHelper::addSlideEffectDisappearing(item, clip, exit, directions.slideOut, easingOut));

    auto* const pair = new QParallelAnimationGroup(item);
    pair->addAnimation(shift);
    pair->addAnimation(slide);
    return pair;
}

enum class OtherItems { PicturesShown, AllShown };

// Places every item; text items get `addText` with whether they are the first text, the others a
// visibility switcher over the whole timing (pictures only, or every kind).
template <class AddText>
void buildTextFamily(
    Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene, OtherItems others, AddText addText)
{
    if (!scene)
        return;
    int texts = 0;
    for (Overlay::Item const& item : preset.items) {
        QGraphicsObject* const graphics = placeItem(item, timing, scene);
        if (!graphics)
            continue;
        if (isText(item)) {
            addText(graphics, texts == 0);
            ++texts;
        } else if (others == OtherItems::AllShown || isPicture(item)) {
            TitleHelper::addVisibilitySwitcher(graphics, timing);
        }
    }
}

// Pictures and texts become timed items with the timings the two functions give for their index among
// their kind; items of other kinds are not built.
template <class PictureTiming, class TextTiming>
void buildStaggered(
    Overlay::Preset const& preset, QGraphicsScene* scene, PictureTiming pictureTiming, TextTiming textTiming)
{
    if (!scene)
        return;
    int pictures = 0;
    int texts = 0;
    for (Overlay::Item const& item : preset.items) {
        if (isPicture(item))
            TitleHelper::addTimedItem(item, pictureTiming(pictures++), scene);
        else if (isText(item))
            TitleHelper::addTimedItem(item, textTiming(texts++), scene);
    }
}

void buildTimedItems(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    if (!scene)
        return;
    for (Overlay::Item const& item : preset.items)
        TitleHelper::addTimedItem(item, timing, scene);
}

ScriptDescription timedItemsScript()
{
    return ScriptDescription(&buildTimedItems, QStringList());
}

} // namespace

namespace Script {

ScriptDescription Empty::description()
{
    return timedItemsScript();
}

ScriptDescription TitleStandard::description()
{
    return timedItemsScript();
}

ScriptDescription CalloutStandard::description()
{
    return timedItemsScript();
}

ScriptDescription CalloutAnimated::description()
{
    return timedItemsScript();
}

ScriptDescription OneByOne::description()
{
    auto build = [](Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene) {
        if (!scene)
            return;
        // Every item is shown a step later and hidden a step earlier than the one before it.
        double const step = (lengthOf(timing) / 2) / ((static_cast<double>(preset.items.size()) + 1) * timing.speed);
        SceneTiming current = timing;
        for (Overlay::Item const& item : preset.items) {
            TitleHelper::addTimedItem(item, current, scene);
            current = span(current, toTime(current.start + step), toTime(current.end - step));
        }
    };
    return ScriptDescription(build, QStringList());
}

ScriptDescription Frame::description()
{
    auto build = [](Overlay::Preset const& preset, SceneTiming const& t, QGraphicsScene* scene) {
        double const inset = 1500 / t.speed;
        buildStaggered(
            preset, scene, [&](int) { return t; },
            [&](int) { return textSpan(t, toTime(t.start + inset), toTime(t.end - inset)); });
    };
    return ScriptDescription(build, QStringList());
}

ScriptDescription Line::description()
{
    auto build = [](Overlay::Preset const& preset, SceneTiming const& t, QGraphicsScene* scene) {
        buildStaggered(
            preset, scene, [&](int) { return t; },
            [&](int index) { return textSpan(t, toTime(t.start + (index + 1) * 1500 / t.speed), t.end); });
    };
    return ScriptDescription(build, QStringList());
}

ScriptDescription TvExperts::description()
{
    auto build = [](Overlay::Preset const& preset, SceneTiming const& t, QGraphicsScene* scene) {
        buildStaggered(
            preset, scene, [&](int) { return t; }, [&](int) { return textSpan(t, t.start, t.end); });
    };
    return ScriptDescription(build, QStringList());
}

namespace {

// Pictures over the whole timing, texts from a delay on.
ScriptDescription textsDelayedBy(double delay)
{
    auto build = [delay](Overlay::Preset const& preset, SceneTiming const& t, QGraphicsScene* scene) {
        buildStaggered(
            preset, scene, [&](int) { return t; },
            [&](int) { return textSpan(t, toTime(t.start + delay / t.speed), t.end); });
    };
    return ScriptDescription(build, QStringList());
}

} // namespace

ScriptDescription RibbonTheEnd::description()
{
    return textsDelayedBy(1000);
}

ScriptDescription RibbonAndStars::description()
{
    return textsDelayedBy(2000);
}

ScriptDescription LabelGeometric::description()
{
    return textsDelayedBy(4000);
}

ScriptDescription SimpleStars::description()
{
    auto build = [](Overlay::Preset const& preset, SceneTiming const& t, QGraphicsScene* scene) {
        buildStaggered(
            preset, scene, [&](int) { return span(t, toTime(t.start + 1500 / t.speed), t.end); },
            [&](int) { return textSpan(t, t.start, t.end); });
    };
    return ScriptDescription(build, QStringList());
}

ScriptDescription SunLabel::description()
{
    auto build = [](Overlay::Preset const& preset, SceneTiming const& t, QGraphicsScene* scene) {
        buildStaggered(
            preset, scene, [&](int index) { return index == 0 ? t : span(t, toTime(t.start + 2625 / t.speed), t.end); },
            [&](int) { return textSpan(t, toTime(t.start + 3375 / t.speed), t.end); });
    };
    return ScriptDescription(build, QStringList());
}

ScriptDescription DiamondLabel::description()
{
    auto build = [](Overlay::Preset const& preset, SceneTiming const& t, QGraphicsScene* scene) {
        if (!scene)
            return;
        int texts = 0;
        for (Overlay::Item const& item : preset.items) {
            if (isPicture(item)) {
                TitleHelper::addTimedItem(item, t, scene);
            } else if (isText(item)) {
                // Built even when its delay reaches past the end: then it is never shown.
                SceneTiming const timing = textSpan(t, toTime(t.start + (2100 + 2300 * texts) / t.speed), t.end);
                ++texts;
                QGraphicsObject* const graphics
                    = TitleHelper::createGraphicsItem(item, scene->sceneRect().size(), timing);
                if (!graphics)
                    continue;
                scene->addItem(graphics);
                TitleHelper::createStandardRole(graphics, item, timing);
                TitleHelper::addVisibilitySwitcher(graphics, timing);
            }
        }
    };
    return ScriptDescription(build, QStringList());
}

ScriptDescription TextWithLine::description()
{
    auto build = [](Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene) {
        buildTextFamily(preset, timing, scene, OtherItems::PicturesShown,
            [&](QGraphicsObject* item, bool first) { addText(item, timing, scene, first); });
    };
    return ScriptDescription(build, QStringList());
}

void TextWithLine::addText(QGraphicsObject* item, SceneTiming const& t, QGraphicsScene*, bool first)
{
    int const c = std::min(lengthOf(t) / 4, perSpeed(2000, t.speed)) / 2;
    QAbstractAnimation* const pair = shiftAndSlide(item, span(t, t.start + c, t.start + 2 * c),
        span(t, t.end - c, t.end), vertical(first), QEasingCurve::Linear, QEasingCurve::Linear);
    showOver(item, pair, span(t, t.start + c, t.end));
}

ScriptDescription Simple3::description()
{
    auto build = [](Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene) {
        buildTextFamily(preset, timing, scene, OtherItems::AllShown,
            [&](QGraphicsObject* item, bool first) { addText(item, timing, scene, first); });
    };
    return ScriptDescription(build, QStringList());
}

void Simple3::addText(QGraphicsObject* item, SceneTiming const& t, QGraphicsScene*, bool first)
{
    // The text slides and shifts in, and fades out instead of moving.
    int const a = std::min(lengthOf(t) / 4, perSpeed(1000, t.speed));
    int const h = a / 2;
    SceneTiming const whole = first ? span(t, t.start + a, t.end - a) : span(t, t.start + a + h, t.end - a + h);
    SceneTiming const entrance = span(t, whole.start, whole.start + a);
    auto* const clip = new GraphicsEffectClip(item->boundingRect());
    item->setGraphicsEffect(clip);

    auto* const slide = new SequentialAnimationControlled(item);
    slide->addAnimation(
        TitleHelper::addSlideEffectAppearing(item, clip, entrance, TitleHelper::Down, QEasingCurve::Linear));
    int const rest = (whole.end - a - h) - entrance.end;
    if (rest > 0)
        slide->addPause(rest);
    slide->addAnimation(TitleHelper::addPropertyAnimation(item, "opacity", a + h, 1.0, 0.0, QEasingCurve::Linear));

    auto* const shift = new SequentialAnimationControlled(item);
    shift->addAnimation(TitleHelper::addShiftAppearing(item, entrance, TitleHelper::Up, QEasingCurve::Linear));
    if (whole.end - entrance.end > 0)
        shift->addPause(whole.end - entrance.end);

    auto* const both = new QParallelAnimationGroup(item);
    both->addAnimation(slide);
    both->addAnimation(shift);
    showOver(item, both, whole);
}

ScriptDescription Simple4::description()
{
    auto build = [](Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene) {
        buildTextFamily(preset, timing, scene, OtherItems::AllShown,
            [&](QGraphicsObject* item, bool first) { addText(item, timing, scene, first); });
    };
    return ScriptDescription(build, QStringList());
}

void Simple4::addText(QGraphicsObject* item, SceneTiming const& t, QGraphicsScene*, bool first)
{
    // Later lines come in a little after the first one and leave a little after it.
    int const u = std::min(lengthOf(t) / 4, perSpeed(1000, t.speed));
    int const q = u / 20;
    int const h = u / 2;
    int const s = t.start;
    int const e = t.end;
    SceneTiming const entrance = first ? span(t, s + u, s + u + h) : span(t, s + u + 9 * q, s + u + h + 7 * q);
    SceneTiming const exit = first ? span(t, e - u - 5 * q - h, e - u - 5 * q) : span(t, e - u - h, e - u);
    QAbstractAnimation* const pair
        = shiftAndSlide(item, entrance, exit, vertical(first), QEasingCurve::Linear, QEasingCurve::Linear);
    showOver(item, pair, span(t, entrance.start, exit.end));
}

ScriptDescription Simple5::description()
{
    auto build = [](Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene) {
        buildTextFamily(preset, timing, scene, OtherItems::AllShown,
            [&](QGraphicsObject* item, bool first) { addText(item, timing, first); });
    };
    return ScriptDescription(build, QStringList());
}

void Simple5::addText(QGraphicsObject* item, SceneTiming const& t, bool first)
{
    // Not limited by the life, the unit can be as large as an int (a speed of 0): sums are formed in
    // double precision so that none overflows.
    double const unit = perSpeed(1000, t.speed);
    double const in0 = toTime(t.start - 0.2 * unit);
    double const out0 = toTime(toTime(t.end - 0.2 * unit) - 2 * unit);
    SceneTiming entrance = first ? span(t, toTime(in0 + 1.1 * unit), toTime(in0 + 1.8 * unit))
                                 : span(t, toTime(in0 + 1.4 * unit), toTime(in0 + 2.1 * unit));
    SceneTiming exit = first ? span(t, toTime(out0 + 0.5 * unit), toTime(out0 + 1.3 * unit))
                             : span(t, toTime(out0 + 0.9 * unit), toTime(out0 + 1.7 * unit));
    // A short life would make the exit start before the entrance ends: the exit moves later instead.
    if (entrance.end > exit.start) {
        exit.end = toTime(double(exit.end) + entrance.end - exit.start);
        exit.start = entrance.end;
    }
    entrance.start = std::max(t.start, std::min(t.end, entrance.start));
    exit.end = std::max(t.start, std::min(t.end, exit.end));
    setAnimation(item, entrance, exit, !first, QEasingCurve::OutCirc, QEasingCurve::InCirc);
}

void Simple5::setAnimation(QGraphicsObject* item, SceneTiming const& entrance, SceneTiming const& exit, bool notFirst,
    QEasingCurve::Type easingIn, QEasingCurve::Type easingOut)
{
    Directions const directions {static_cast<Direction>(notFirst + 2),
        notFirst ? TitleHelper::Left : TitleHelper::Right, notFirst ? TitleHelper::Left : TitleHelper::Right,
        static_cast<Direction>(notFirst + 2)};
    QAbstractAnimation* const pair = shiftAndSlide(item, entrance, exit, directions, easingIn, easingOut);
    showOver(item, pair, span(entrance, entrance.start, exit.end));
}

ScriptDescription Simple6::description()
{
    auto build = [](Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene) {
        buildTextFamily(preset, timing, scene, OtherItems::AllShown,
            [&](QGraphicsObject* item, bool first) { addText(item, timing, first); });
    };
    return ScriptDescription(build, QStringList());
}

void Simple6::addText(QGraphicsObject* item, SceneTiming const& t, bool first)
{
    int const c = std::min(lengthOf(t) / 4, perSpeed(1000, t.speed));
    double const m = c / 2;
    int const s = t.start;
    int const e = t.end;
    SceneTiming whole = span(t, s + c, e - c);
    SceneTiming entrance = span(t, whole.start, toTime(s + c + m));
    SceneTiming exit = t;
    if (first) {
        exit.start = toTime(e - c - 1.3 * m);
        exit.end = toTime(exit.start + 0.6 * m);
    } else {
        whole.start = toTime(s + c + 0.7 * m);
        entrance = span(t, whole.start, toTime(whole.start + 0.9 * m));
        exit = span(t, toTime(e - c - 0.8 * m), e - c);
    }
    QAbstractAnimation* const pair
        = shiftAndSlide(item, entrance, exit, horizontal(first), QEasingCurve::OutCubic, QEasingCurve::InQuad);
    showOver(item, pair, whole);
}

ScriptDescription StudioInformation::description()
{
    auto build = [](Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene) {
        if (!scene)
            return;
        int texts = 0;
        for (Overlay::Item const& item : preset.items) {
            QGraphicsObject* const graphics = placeItem(item, timing, scene);
            if (!graphics)
                continue;
            if (isText(item))
                addText(graphics, timing, scene, texts++ == 0);
            else if (isPicture(item))
                addCallout(graphics, timing, scene);
        }
    };
    return ScriptDescription(build, QStringList());
}

void StudioInformation::addText(QGraphicsObject* item, SceneTiming const& t, QGraphicsScene*, bool first)
{
    int const c = std::min(lengthOf(t) / 4, perSpeed(1000, t.speed));
    QAbstractAnimation* const pair = shiftAndSlide(item, span(t, t.start + c, t.start + 2 * c),
        span(t, t.end - 2 * c, t.end - c), horizontal(first), QEasingCurve::Linear, QEasingCurve::Linear);
    showOver(item, pair, span(t, t.start + c, t.end - c));
}

void StudioInformation::addCallout(QGraphicsObject* item, SceneTiming const& t, QGraphicsScene*)
{
    int const length = lengthOf(t);
    int const c = std::min(length / 4, perSpeed(1000, t.speed));
    QRectF const scene = item->scene() ? item->scene()->sceneRect() : QRectF();
    QRectF const bounds = item->mapRectToScene(item->boundingRect());
    QPointF const position = item->scenePos();
    auto* const group = new SequentialAnimationControlled(item);
    group->addAnimation(TitleHelper::addPropertyAnimation(
        item, "y", c, scene.top() - bounds.bottom() + position.y(), scene.top() + bounds.top(), QEasingCurve::Linear));
    if (length - 2 * c > 0)
        group->addPause(length - 2 * c);
    group->addAnimation(TitleHelper::addPropertyAnimation(
        item, "y", c, scene.top() + bounds.top(), position.y() + bounds.bottom(), QEasingCurve::Linear));
    showOver(item, group, t);
}

} // namespace Script
