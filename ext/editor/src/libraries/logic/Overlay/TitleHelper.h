#pragma once

#include <QByteArray>
#include <QEasingCurve>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVariant>

#include <functional>
#include <map>

class GraphicsEffectClip;
class PropertyAnimationControlled;
class QAbstractAnimation;
class QGraphicsObject;
class QGraphicsScene;
class QObject;
class QTimeLine;
class SequentialAnimationControlled;
class SvgItem;
class TimelineAnimationWrapper;
class TitleItem;
class VideoItem;

namespace Overlay {
class Item;
class Preset;
} // namespace Overlay

// Where a title element lives on its overlay's scene time, in ms. The time line's frame number is the scene
// time. Animation durations are divided by `speed`. A timing whose start is not below its end never lives.
struct SceneTiming
{
    int start = 0;
    int end = 0;
    double speed = 1.0;
    QTimeLine const* timeline = nullptr;

    // A copy over [start, end], same time line and speed.
    SceneTiming between(int newStart, int newEnd) const
    {
        SceneTiming copy = *this;
        copy.start = newStart;
        copy.end = newEnd;
        return copy;
    }
    int length() const { return end - start; }
};

// One title script: what it adds to a scene for a preset, and the item roles it tells apart.
struct ScriptDescription
{
    using Builder = std::function<void(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)>;

    ScriptDescription() = default;
    ScriptDescription(Builder builder, QStringList roles)
        : builder(std::move(builder))
        , roles(std::move(roles))
    { }

    Builder builder;
    QStringList roles;
};

// Makes the animation of a standard role for an item (its local time 0 is the timing's start), or null.
using RoleFactory = std::function<QAbstractAnimation*(QGraphicsObject*, SceneTiming const&)>;

// Static operations from which titles are built. Scene building runs on the thread owning the scene (an
// overlay's worker); every object made here is a child of the item it serves and lives in that thread.
// The edit-item operations also serve the item editors on the GUI thread.
class TitleHelper
{
public:
    // The numbers are fixed: scripts compute directions from a flag (flag + 2).
    enum Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

    // Filled once by the catalogue before any title is built, read-only afterwards (from many threads).
    static std::map<QString, ScriptDescription> scriptMap;
    static std::map<QString, RoleFactory> standardRoleMap;

    TitleHelper() = delete;

    // Stored transforms refer to a 1280 x 720 scene: the scaling onto `sceneSize`, the identity when the
    // size is 1280 x 720.
    static QTransform referenceRescale(QSizeF const& sceneSize);

    // int(ms / speed), truncated toward zero: what a constant duration lasts at a speed. A quotient beyond
    // the int range (a speed of 0) saturates; a speed that is not a number gives 0.
    static int timeBySpeed(double ms, double speed);

    // Item creation.
    // A TimerItem (settings from the item's text) for a timer item, else a TitleItem; no parent.
    static TitleItem* createEditItem(Overlay::Item const& item, QSizeF const& sceneSize);
    static void fillEditItem(TitleItem* titleItem, Overlay::Item const& item, QSizeF const& sceneSize);
    static SvgItem* createEditItemSvg(Overlay::Item const& item, QSizeF const& sceneSize, int duration);
    // The int is not used.
    static VideoItem* createEditItemVideo(Overlay::Item const& item, QSizeF const& sceneSize, int);
    // The item of a scene, tied to the timing; null for a kind without one (then nothing is made).
    static QGraphicsObject* createGraphicsItem(
        Overlay::Item const& item, QSizeF const& sceneSize, SceneTiming const& timing);
    // Created, added to the scene, given its standard role and visibility switcher; null when the timing
    // never lives or the kind has no item.
    static QGraphicsObject* addTimedItem(Overlay::Item const& item, SceneTiming const& timing, QGraphicsScene* scene);

    // Timing.
    // The wrapper driving the item's standard role (its scriptRole), or null when it has none.
    static TimelineAnimationWrapper* createStandardRole(
        QGraphicsObject* graphicsItem, Overlay::Item const& item, SceneTiming const& timing);
    // Shows the item while the scene time is within [start, end), hides it outside. Connected to the time
    // line before any mediator made afterwards, so the item is shown or hidden before it is animated.
    static void addVisibilitySwitcher(QGraphicsObject* graphicsItem, SceneTiming const& timing);
    // Drives the animation from the time line over the timing; mediator and wrapper are children of owner.
    static TimelineAnimationWrapper* addTimingWrapper(
        QObject* owner, QAbstractAnimation* animation, SceneTiming const& timing);

    // Animation shapes; each is new and unstarted, a child of the item unless said otherwise.
    // A child of the target.
    static PropertyAnimationControlled* addPropertyAnimation(QObject* target, QByteArray const& propertyName,
        int duration, QVariant const& from, QVariant const& to, QEasingCurve::Type easing = QEasingCurve::Linear);
    // The animation, a pause of at least 1000 ms, then a fade of opacity to 0 of at most `fadeLength` so that
    // the whole lasts `total`; no fade when less than 1 ms would be left for it.
    static SequentialAnimationControlled* addFadeOutToAnimation(
        PropertyAnimationControlled* animation, QGraphicsObject* graphicsItem, int total, int fadeLength);
    // "y" (vertical) or "x" from just outside the bottom (right) edge to just outside the top (left) edge,
    // the other way when reversed; the offsets are added to both ends. Re-expresses the placement.
    static PropertyAnimationControlled* makeRollAnimation(QGraphicsObject* graphicsItem, int duration, bool vertical,
        bool reverse, double startOffset, double endOffset, QEasingCurve::Type easing);
    // The same scene placement as a transform without translation and a position in scene coordinates.
    static void setDefaultTransform(QGraphicsObject* graphicsItem);
    // "scale" between 1 and the factor at which 60 % of the item's height fills the scene (1 for an item
    // without height), over min(length, 4000 / speed), then a hold up to the timing's end.
    static SequentialAnimationControlled* makeZoomAnimation(
        QGraphicsObject* graphicsItem, SceneTiming const& timing, bool zoomOut);
    // The clip's "clipRect" from an edge line of the item's bounds to the bounds (appearing) or back to an
    // edge (disappearing), over the timing; children of the clip.
    static PropertyAnimationControlled* addSlideEffectAppearing(QGraphicsObject* graphicsItem, GraphicsEffectClip* clip,
        SceneTiming const& timing, Direction direction, QEasingCurve::Type easing);
    static PropertyAnimationControlled* addSlideEffectDisappearing(QGraphicsObject* graphicsItem,
        GraphicsEffectClip* clip, SceneTiming const& timing, Direction direction, QEasingCurve::Type easing);
    // "y" (Up, Down) or "x" (Left, Right) moved by the item's height or width into its resting place
    // (appearing) or out of it (disappearing), over the timing.
    static PropertyAnimationControlled* addShiftAppearing(
        QGraphicsObject* graphicsItem, SceneTiming const& timing, Direction direction, QEasingCurve::Type easing);
    static PropertyAnimationControlled* addShiftDisappearing(
        QGraphicsObject* graphicsItem, SceneTiming const& timing, Direction direction, QEasingCurve::Type easing);
};
