#include "Overlay/TitleScriptsEffects.h"

#include "Overlay/Preset.h"
#include "PropertyAnimationControlled.h"
#include "SequentialAnimationControlled.h"
#include "TimerItem/TimerItem.h"
#include "VisibleCharUpdater.h"

#include <gfxbase/CacheType.h>
#include <gfxbase/GraphicsEffectClip.h>
#include <gfxbase/GraphicsEffectClipPathRotated.h>
#include <libVQtUtil/TimeUpdater.h>

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPolygonF>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Script {

namespace {

bool isText(Overlay::Item const& item)
{
    return item.type == Overlay::Item::Text;
}

bool isPicture(Overlay::Item const& item)
{
    return item.type == Overlay::Item::Svg;
}

// A time formed in double precision, truncated toward zero. A speed of 0 makes quotients infinite:
// they saturate instead of overflowing, and a value that is not a number is 0.
int toTime(double value)
{
    if (std::isnan(value))
        return 0;
    double const limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(value), -limit, limit));
}

QRectF sceneRectOf(QGraphicsItem const* item)
{
    return item->scene() ? item->scene()->sceneRect() : QRectF();
}

// The scale at which the item's bounds cover the scene in both directions, times `times`; an item without
// bounds has nothing to cover the scene with and keeps the scale 1.
double coveringScale(QGraphicsItem const* item, double times)
{
    QRectF const bounds = item->boundingRect();
    if (bounds.isEmpty())
        return 1.0;
    QRectF const scene = sceneRectOf(item);
    return times * std::max(scene.width() / bounds.width(), scene.height() / bounds.height());
}

// Shown over a timing: the animation follows the timing's local time, the item is visible within it.
void showOver(QGraphicsObject* item, QAbstractAnimation* animation, SceneTiming const& timing)
{
    TitleHelper::addTimingWrapper(item, animation, timing);
    TitleHelper::addVisibilitySwitcher(item, timing);
}

void showOverSwitcherFirst(QGraphicsObject* item, QAbstractAnimation* animation, SceneTiming const& timing)
{
    TitleHelper::addVisibilitySwitcher(item, timing);
    TitleHelper::addTimingWrapper(item, animation, timing);
}

void addPause(QSequentialAnimationGroup* group, int length)
{
    if (length > 0)
        group->addPause(length);
}

// Created for the scene, added to it and re-expressed; no standard role.
QGraphicsObject* addPlacedItem(Overlay::Item const& item, SceneTiming const& timing, QGraphicsScene* scene)
{
    QGraphicsObject* const graphicsItem = TitleHelper::createGraphicsItem(item, scene->sceneRect().size(), timing);
    if (!graphicsItem)
        return nullptr;
    scene->addItem(graphicsItem);
    TitleHelper::setDefaultTransform(graphicsItem);
    return graphicsItem;
}

// A timed item (standard role and visibility switcher) whose placement is re-expressed.
QGraphicsObject* addTimedPlacedItem(Overlay::Item const& item, SceneTiming const& timing, QGraphicsScene* scene)
{
    QGraphicsObject* const graphicsItem = TitleHelper::addTimedItem(item, timing, scene);
    if (graphicsItem)
        TitleHelper::setDefaultTransform(graphicsItem);
    return graphicsItem;
}

// Created for the scene and added to it, placed as stored.
QGraphicsObject* addPlainItem(Overlay::Item const& item, SceneTiming const& timing, QGraphicsScene* scene)
{
    QGraphicsObject* const graphicsItem = TitleHelper::createGraphicsItem(item, scene->sceneRect().size(), timing);
    if (graphicsItem)
        scene->addItem(graphicsItem);
    return graphicsItem;
}

// A clip effect that opens over `opening`, followed by a fade tail when the opening ends before the
// overlay does; it runs from the opening's start to the overlay's end.
void addOpeningAfterDelay(QGraphicsObject* item, PropertyAnimationControlled* opening, SceneTiming const& openingTiming,
    SceneTiming const& timing)
{
    QAbstractAnimation* animation = opening;
    if (openingTiming.end < timing.end)
        animation = TitleHelper::addFadeOutToAnimation(
            opening, item, timing.end - openingTiming.start, TitleHelper::timeBySpeed(1000, timing.speed));
    showOver(item, animation, timing.between(openingTiming.start, timing.end));
}

// The clip of a text item opening from `from` to its bounds, delayed by `delay` and lasting `length`
// (both before the speed); the item is dropped when the delay does not fit into the overlay's life.
void addDelayedClipOpening(Overlay::Item const& item, SceneTiming const& timing, QGraphicsScene* scene, double delay,
    double length, bool fromCentre)
{
    if (timing.length() <= delay / timing.speed)
        return;
    int const start = toTime(timing.start + delay / timing.speed);
    SceneTiming const opening = timing.between(start, toTime(start + length / timing.speed));
    QGraphicsObject* const graphicsItem = addPlainItem(item, opening, scene);
    if (!graphicsItem)
        return;
    QRectF const bounds = graphicsItem->boundingRect();
    auto* const clip = new GraphicsEffectClip(bounds);
    graphicsItem->setGraphicsEffect(clip);
    QRectF const from(
        fromCentre ? bounds.left() + 0.5 * bounds.width() : bounds.left(), bounds.top(), 0, bounds.height());
    PropertyAnimationControlled* const animation
        = TitleHelper::addPropertyAnimation(clip, "clipRect", opening.length(), from, bounds);
    addOpeningAfterDelay(graphicsItem, animation, opening, timing);
}

// The first two text items of the preset, created, added and measured; items of other kinds and later
// texts are not created.
struct Line
{
    QGraphicsObject* item;
    QRectF rect;
};

std::vector<Line> addTwoLines(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    std::vector<Line> lines;
    for (Overlay::Item const& item : preset.items) {
        if (lines.size() == 2)
            break;
        if (!isText(item))
            continue;
        if (QGraphicsObject* const graphicsItem = addPlainItem(item, timing, scene))
            lines.push_back({graphicsItem, graphicsItem->sceneBoundingRect()});
    }
    return lines;
}

struct Roll
{
    double startOffset;
    double endOffset;
};

void addRolls(std::vector<Line> const& lines, SceneTiming const& timing, int duration, bool vertical,
    Roll const (&rolls)[2], QEasingCurve::Type easing)
{
    for (int index = 0; index < 2; ++index) {
        // The first line of a horizontal roll travels the other way.
        bool const reverse = !vertical && index == 0;
        PropertyAnimationControlled* const animation = TitleHelper::makeRollAnimation(
            lines[index].item, duration, vertical, reverse, rolls[index].startOffset, rolls[index].endOffset, easing);
        showOver(lines[index].item, animation, timing);
    }
}

} // namespace

ScriptDescription Quotes::description()
{
    return ScriptDescription(&Quotes::build, QStringList());
}

void Quotes::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    int const length = timing.length();
    int const h = std::min(length / 3, TitleHelper::timeBySpeed(2000, 3 * timing.speed));
    for (Overlay::Item const& item : preset.items) {
        QGraphicsObject* const graphicsItem = TitleHelper::addTimedItem(item, timing, scene);
        if (!graphicsItem)
            continue;
        graphicsItem->setProperty("scale", 1.0);

        auto* const scale = new SequentialAnimationControlled(graphicsItem);
        scale->addAnimation(TitleHelper::addPropertyAnimation(graphicsItem, "scale", h, 0.24f, 0.56f));
        scale->addAnimation(TitleHelper::addPropertyAnimation(graphicsItem, "scale", length - 2 * h, 0.56f, 1.27f));
        float const flyBy = static_cast<float>(coveringScale(graphicsItem, 30.0));
        scale->addAnimation(
            TitleHelper::addPropertyAnimation(graphicsItem, "scale", h, 1.27f, flyBy, QEasingCurve::InCubic));

        auto* const opacity = new SequentialAnimationControlled(graphicsItem);
        opacity->addAnimation(TitleHelper::addPropertyAnimation(graphicsItem, "opacity", h, 0.5, 1.0));
        addPause(opacity, length - 2 * h);
        opacity->addAnimation(
            TitleHelper::addPropertyAnimation(graphicsItem, "opacity", h, 1.0, 0.3, QEasingCurve::InCubic));

        auto* const both = new QParallelAnimationGroup(graphicsItem);
        both->addAnimation(scale);
        both->addAnimation(opacity);
        showOver(graphicsItem, both, timing);
    }
}

ScriptDescription LineToRight::description()
{
    return ScriptDescription(&LineToRight::build, QStringList());
}

void LineToRight::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    int const length = timing.length();
    int const d = std::min(length / 2, TitleHelper::timeBySpeed(2000, timing.speed));
    double const width = scene->sceneRect().width();
    for (Overlay::Item const& item : preset.items) {
        QGraphicsObject* const graphicsItem = addPlacedItem(item, timing, scene);
        if (!graphicsItem)
            continue;
        QPointF const rest = graphicsItem->pos();
        auto* const group = new SequentialAnimationControlled(graphicsItem);
        group->addAnimation(TitleHelper::addPropertyAnimation(graphicsItem, "pos", d, rest + QPointF(width, 0), rest));
        addPause(group, length - 2 * d);
        group->addAnimation(TitleHelper::addPropertyAnimation(graphicsItem, "pos", d, rest, rest - QPointF(width, 0)));
        showOver(graphicsItem, group, timing);
    }
}

ScriptDescription ZoomOutRotation::description()
{
    return ScriptDescription(&ZoomOutRotation::build, QStringList());
}

void ZoomOutRotation::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    int const length = timing.length();
    int const d = std::min(length / 2, TitleHelper::timeBySpeed(2000, timing.speed));
    for (Overlay::Item const& item : preset.items) {
        QGraphicsObject* const graphicsItem = TitleHelper::addTimedItem(item, timing, scene);
        if (!graphicsItem)
            continue;
        // Scaled and turned every frame: a cached picture would be redrawn anyway.
        graphicsItem->setProperty("cacheType", QVariant::fromValue(NoCache));
        TitleHelper::setDefaultTransform(graphicsItem);

        auto* const scale = new SequentialAnimationControlled(graphicsItem);
        float const closeBy = static_cast<float>(coveringScale(graphicsItem, 30.0));
        scale->addAnimation(TitleHelper::addPropertyAnimation(graphicsItem, "scale", d, closeBy, 1.0));
        addPause(scale, length - d);

        auto* const rotation = new SequentialAnimationControlled(graphicsItem);
        rotation->addAnimation(TitleHelper::addPropertyAnimation(graphicsItem, "rotation", d, -40.0, 0.0));
        addPause(rotation, length - d);

        auto* const opacity = new SequentialAnimationControlled(graphicsItem);
        opacity->addAnimation(TitleHelper::addPropertyAnimation(graphicsItem, "opacity", d, 0.0, 1.0));
        addPause(opacity, length - 2 * d);
        opacity->addAnimation(TitleHelper::addPropertyAnimation(graphicsItem, "opacity", d, 1.0, 0.0));

        auto* const all = new QParallelAnimationGroup(graphicsItem);
        all->addAnimation(scale);
        all->addAnimation(rotation);
        all->addAnimation(opacity);
        showOver(graphicsItem, all, timing);
    }
}

ScriptDescription Glitch::description()
{
    return ScriptDescription(&Glitch::build, QStringList());
}

void Glitch::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    for (Overlay::Item const& item : preset.items) {
        QGraphicsObject* const graphicsItem = addPlacedItem(item, timing, scene);
        if (!graphicsItem)
            continue;
        if (isText(item))
            addText(graphicsItem, timing, scene);
        else
            TitleHelper::addVisibilitySwitcher(graphicsItem, timing);
    }
}

void Glitch::addText(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene*)
{
    auto* const textItem = qobject_cast<QGraphicsTextItem*>(item);
    if (!textItem || !textItem->document())
        return;
    int const s = timing.start;
    int const e = timing.end;

    auto* const shadow = new QGraphicsDropShadowEffect(item);
    shadow->setColor(QColor(128, 255, 255, 255));
    float const k = static_cast<float>(sceneRectOf(item).width() / 1280.0);
    shadow->setOffset(-3.0 * k, 3.0 * k);
    item->setGraphicsEffect(shadow);

    int const n = textItem->document()->characterCount();
    int const d = std::min(timing.length() / 2, TitleHelper::timeBySpeed(1000, timing.speed));

    auto* const revealer = new VisibleCharUpdater(n, textItem, false);
    PropertyAnimationControlled* const reveal
        = TitleHelper::addPropertyAnimation(revealer, "currentVisibleChar", d, 0, n);

    int const hideStart = std::max(s + 2 * d, toTime((e - d) - 0.1 * d));
    int const hideEnd = toTime(e - 0.25 * d);
    auto* const hider = new VisibleCharUpdater(n, textItem, true);
    PropertyAnimationControlled* const hide
        = TitleHelper::addPropertyAnimation(hider, "currentVisibleChar", hideEnd - hideStart, n, 0);

    auto* const group = new SequentialAnimationControlled(item);
    group->addAnimation(reveal);
    addPause(group, hideStart - (s + 2 * d));
    group->addAnimation(hide);
    showOverSwitcherFirst(item, group, timing.between(s + d, hideEnd));
}

ScriptDescription Simple1::description()
{
    return ScriptDescription(&Simple1::build, QStringList());
}

void Simple1::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    int pictures = 0;
    int texts = 0;
    for (Overlay::Item const& item : preset.items) {
        QGraphicsObject* const graphicsItem = TitleHelper::createGraphicsItem(item, scene->sceneRect().size(), timing);
        if (!graphicsItem)
            continue;
        scene->addItem(graphicsItem);
        TitleHelper::createStandardRole(graphicsItem, item, timing);
        TitleHelper::setDefaultTransform(graphicsItem);
        if (isPicture(item)) {
            addSVG(graphicsItem, timing, scene, pictures++ == 0);
        } else if (isText(item)) {
            switch (texts++) {
            case 0:
                addTextMid(graphicsItem, timing, scene);
                break;
            case 1:
                addTextTop(graphicsItem, timing, scene);
                break;
            case 2:
                addTextBot(graphicsItem, timing, scene);
                break;
            default:
                break;
            }
        }
    }
}

namespace {

int simple1Unit(SceneTiming const& timing)
{
    return std::min(timing.length() / 4, TitleHelper::timeBySpeed(2000, timing.speed));
}

void addSimple1Slide(QGraphicsObject* item, SceneTiming const& timing, TitleHelper::Direction direction)
{
    int const u = simple1Unit(timing);
    auto* const clip = new GraphicsEffectClip(item->sceneBoundingRect());
    item->setGraphicsEffect(clip);
    int const start = timing.start + u / 2 + u / 5;
    SceneTiming const in = timing.between(start, start + u / 2);
    PropertyAnimationControlled* const slide
        = TitleHelper::addSlideEffectAppearing(item, clip, in, direction, QEasingCurve::Linear);
    showOverSwitcherFirst(item, slide, timing.between(in.start, timing.end));
}

} // namespace

void Simple1::addTextMid(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene*)
{
    int const u = simple1Unit(timing);
    QRectF const bounds = item->boundingRect();
    auto* const clip = new GraphicsEffectClip(bounds);
    item->setGraphicsEffect(clip);
    QRectF const centreLine(QRect(static_cast<int>(bounds.left() + 0.5 * bounds.width()),
        static_cast<int>(bounds.top()), 0, static_cast<int>(bounds.height())));
    PropertyAnimationControlled* const open
        = TitleHelper::addPropertyAnimation(clip, "clipRect", toTime(u * 0.87 * 0.5), centreLine, bounds);
    showOverSwitcherFirst(item, open, timing.between(timing.start + u / 2, timing.end));
}

void Simple1::addTextTop(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene*)
{
    addSimple1Slide(item, timing, TitleHelper::Right);
}

void Simple1::addTextBot(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene*)
{
    addSimple1Slide(item, timing, TitleHelper::Left);
}

void Simple1::addSVG(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene*, bool first)
{
    if (first) {
        TitleHelper::addVisibilitySwitcher(item, timing);
        return;
    }
    int const u = simple1Unit(timing);
    auto* const clip = new GraphicsEffectClip(item->sceneBoundingRect());
    item->setGraphicsEffect(clip);
    QRectF const bounds = item->boundingRect();
    double const margin = bounds.width() / 3.37 / 2;
    PropertyAnimationControlled* const open
        = TitleHelper::addPropertyAnimation(clip, "clipRect", u / 4, bounds.adjusted(margin, 0, -margin, 0), bounds);
    showOverSwitcherFirst(item, open, timing.between(timing.start + u, timing.end));
}

ScriptDescription HipsterIntro1::description()
{
    return ScriptDescription(&HipsterIntro1::build, QStringList());
}

void HipsterIntro1::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    int texts = 0;
    for (Overlay::Item const& item : preset.items) {
        QGraphicsObject* const graphicsItem = addTimedPlacedItem(item, timing, scene);
        if (!graphicsItem)
            continue;
        if (!isText(item)) {
            addSVG(graphicsItem, timing);
            continue;
        }
        if (texts < 3)
            addJumpingText(graphicsItem, timing, texts);
        else
            addEmergingText(graphicsItem, timing);
        ++texts;
    }
}

namespace {

int hipsterUnit(SceneTiming const& timing)
{
    return std::min(timing.length(), TitleHelper::timeBySpeed(2000, timing.speed));
}

} // namespace

void HipsterIntro1::addJumpingText(QGraphicsObject* item, SceneTiming const& timing, int textIndex)
{
    int const s = timing.start;
    int const e = timing.end;
    int const w = hipsterUnit(timing);
    int const offset = toTime(textIndex * w * 0.01);
    int const a0 = s + offset;
    int const a1 = toTime(s + 0.6 * w + offset);
    QRectF const scene = sceneRectOf(item);
    QPointF const position = item->scenePos();
    double const height = item->sceneBoundingRect().height();

    auto* const x = new SequentialAnimationControlled(item);
    double const restX = position.x() + scene.left();
    x->addAnimation(TitleHelper::addPropertyAnimation(
        item, "x", a1 - a0, restX - 0.25 * scene.width(), restX, QEasingCurve::OutElastic));
    addPause(x, e - a1);

    auto* const y = new SequentialAnimationControlled(item);
    double const restY = position.y() + scene.top();
    y->addAnimation(TitleHelper::addPropertyAnimation(
        item, "y", a1 - a0, restY + 0.995747834658258 * height, restY, QEasingCurve::OutElastic));
    addPause(y, e - a1);

    PropertyAnimationControlled* const fadeIn = TitleHelper::addPropertyAnimation(item, "opacity", w / 8, 0, 1);
    SequentialAnimationControlled* const fade
        = TitleHelper::addFadeOutToAnimation(fadeIn, item, e - a0, TitleHelper::timeBySpeed(1000, timing.speed));

    auto* const all = new QParallelAnimationGroup(item);
    all->addAnimation(fade);
    all->addAnimation(x);
    all->addAnimation(y);
    showOver(item, all, timing.between(a0, e));
}

void HipsterIntro1::addEmergingText(QGraphicsObject* item, SceneTiming const& timing)
{
    int const s = timing.start;
    int const v = hipsterUnit(timing) / 20;
    SceneTiming const in = timing.between(s + 3 * v, s + 13 * v);
    auto* const clip = new GraphicsEffectClip(item->boundingRect());
    item->setGraphicsEffect(clip);
    PropertyAnimationControlled* const slide
        = TitleHelper::addSlideEffectAppearing(item, clip, in, TitleHelper::Right, QEasingCurve::Linear);
    SequentialAnimationControlled* const group = TitleHelper::addFadeOutToAnimation(
        slide, item, timing.end - in.start, TitleHelper::timeBySpeed(1000, timing.speed));
    showOverSwitcherFirst(item, group, timing.between(in.start, timing.end));
}

void HipsterIntro1::addSVG(QGraphicsObject* item, SceneTiming const& timing)
{
    int const w = hipsterUnit(timing);
    PropertyAnimationControlled* const spin
        = TitleHelper::addPropertyAnimation(item, "rotation", (w / 4) * 3, -180, 0, QEasingCurve::OutElastic);
    showOver(item, spin, timing);
}

ScriptDescription AboutAuthor::description()
{
    return ScriptDescription(&AboutAuthor::build, QStringList());
}

void AboutAuthor::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    QRectF const sceneRect = scene->sceneRect();
    int const duration = std::min(timing.length(), TitleHelper::timeBySpeed(2000, timing.speed));
    for (Overlay::Item const& item : preset.items) {
        QGraphicsObject* const graphicsItem = addTimedPlacedItem(item, timing, scene);
        if (!graphicsItem)
            continue;
        QRectF const bounds = graphicsItem->sceneBoundingRect();
        // An item that shows nowhere in the scene has nothing to slide in.
        bool const shows = sceneRect.contains(bounds.topLeft()) || sceneRect.contains(bounds.topRight())
            || sceneRect.contains(bounds.bottomLeft()) || sceneRect.contains(bounds.bottomRight());
        if (!shows)
            continue;
        QPointF const rest = graphicsItem->pos();
        PropertyAnimationControlled* const slide = TitleHelper::addPropertyAnimation(
            graphicsItem, "pos", duration, rest - QPointF(sceneRect.width(), 0), rest);
        showOver(graphicsItem, slide, timing);
    }
}

ScriptDescription ModernRibbon::description()
{
    return ScriptDescription(&ModernRibbon::build, QStringList());
}

void ModernRibbon::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    QGraphicsObject* ribbon = nullptr;
    int texts = 0;
    for (Overlay::Item const& item : preset.items) {
        if (isPicture(item)) {
            if (QGraphicsObject* const picture = TitleHelper::addTimedItem(item, timing, scene))
                ribbon = picture;
            continue;
        }
        if (!isText(item))
            continue;
        double const delay = texts == 0 ? 0.0 : 2000 / timing.speed;
        if (timing.length() <= delay)
            continue;
        int const start = toTime(timing.start + delay);
        SceneTiming const opening = timing.between(start, toTime(start + 2000 / timing.speed));
        QGraphicsObject* const graphicsItem = addPlainItem(item, opening, scene);
        if (!graphicsItem)
            continue;
        PropertyAnimationControlled* animation = nullptr;
        if (texts == 0) {
            QPainterPath path;
            path.addPolygon(QPolygonF({QPointF(-700, 110), QPointF(-50, -160), QPointF(100, 350), QPointF(-650, 730)}));
            path.closeSubpath();
            QTransform const toText = ribbon ? ribbon->itemTransform(graphicsItem) : QTransform();
            auto* const effect = new GraphicsEffectClipPathRotated(40.0, path, QPointF(275, 930), toText);
            graphicsItem->setGraphicsEffect(effect);
            animation = TitleHelper::addPropertyAnimation(effect, "angle", opening.length(), 0.0, 40.0);
        } else {
            QRectF const bounds = graphicsItem->boundingRect();
            auto* const clip = new GraphicsEffectClip(bounds);
            graphicsItem->setGraphicsEffect(clip);
            animation = TitleHelper::addPropertyAnimation(
                clip, "clipRect", opening.length(), QRectF(bounds.left(), bounds.top(), 0, bounds.height()), bounds);
        }
        ++texts;
        addOpeningAfterDelay(graphicsItem, animation, opening, timing);
    }
}

ScriptDescription HeartLabel::description()
{
    return ScriptDescription(&HeartLabel::build, QStringList());
}

void HeartLabel::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    for (Overlay::Item const& item : preset.items) {
        if (isPicture(item))
            TitleHelper::addTimedItem(item, timing, scene);
        else if (isText(item))
            addDelayedClipOpening(item, timing, scene, 3250, 1150, true);
    }
}

ScriptDescription DoodleFriendship::description()
{
    return ScriptDescription(&DoodleFriendship::build, QStringList());
}

void DoodleFriendship::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    for (Overlay::Item const& item : preset.items) {
        if (isPicture(item))
            TitleHelper::addTimedItem(item, timing, scene);
        else if (isText(item))
            addDelayedClipOpening(item, timing, scene, 900, 3100, false);
    }
}

ScriptDescription Credits::description()
{
    return ScriptDescription(&Credits::build, QStringList());
}

void Credits::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    std::vector<Line> lines = addTwoLines(preset, timing, scene);
    if (lines.size() < 2)
        return;
    // The block rolls with its upper line first, whichever order the preset keeps them in.
    if (lines[0].rect.top() > lines[1].rect.top())
        std::swap(lines[0], lines[1]);
    int const length = timing.length();
    int const duration = std::min(length, TitleHelper::timeBySpeed(length, timing.speed));
    Roll const rolls[2] = {{0, -lines[1].rect.height()}, {lines[0].rect.height(), 0}};
    addRolls(lines, timing, duration, true, rolls, QEasingCurve::Linear);
}

ScriptDescription Overlap::description()
{
    return ScriptDescription(&Overlap::build, QStringList());
}

void Overlap::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    std::vector<Line> const lines = addTwoLines(preset, timing, scene);
    if (lines.size() < 2)
        return;
    int const duration = std::min(timing.length(), TitleHelper::timeBySpeed(2000, timing.speed));
    double const half = 0.5 * scene->sceneRect().width();
    Roll const rolls[2] = {{0, -(half + lines[0].rect.width())}, {0, half + lines[1].rect.width()}};
    addRolls(lines, timing, duration, false, rolls, QEasingCurve::Linear);
}

ScriptDescription Drifting::description()
{
    return ScriptDescription(&Drifting::build, QStringList());
}

void Drifting::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    std::vector<Line> const lines = addTwoLines(preset, timing, scene);
    if (lines.size() < 2)
        return;
    int const duration = std::min(timing.length(), TitleHelper::timeBySpeed(8000, timing.speed));
    Roll const rolls[2] = {{0, 0}, {0, 0}};
    addRolls(lines, timing, duration, false, rolls, QEasingCurve::OutInCubic);
}

ScriptDescription Timer::description()
{
    return ScriptDescription(&Timer::build, QStringList());
}

void Timer::build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene)
{
    for (Overlay::Item const& item : preset.items) {
        if (item.type != Overlay::Item::Timer)
            continue;
        QGraphicsObject* const graphicsItem = addTimedPlacedItem(item, timing, scene);
        auto* const textItem = qobject_cast<QGraphicsTextItem*>(graphicsItem);
        if (!textItem || !textItem->document())
            continue;
        TimerItem::Settings settings;
        settings.parse(QString::fromStdString(item.text));
        // A child of the document: it lives as long as the text it writes.
        auto* const updater = new Vorlix::Util::TimeUpdater(
            settings.startTime, timing.start, timing.end, settings.format, textItem->document(), settings.reverse);
        PropertyAnimationControlled* const clock
            = TitleHelper::addPropertyAnimation(updater, "currentTime", timing.length(), timing.start, timing.end);
        showOver(graphicsItem, clock, timing);
    }
}

} // namespace Script
