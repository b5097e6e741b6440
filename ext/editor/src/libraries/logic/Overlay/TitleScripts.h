#pragma once

#include "Overlay/TitleHelper.h"

#include <QEasingCurve>

class QGraphicsObject;
class QGraphicsScene;

// Title scripts that place, stagger, shift and slide a preset's items with the toolkit. Each script's
// description() returns its builder with an empty role list; a builder keeps no state, so building a
// preset twice into one scene adds its content twice.
namespace Script {

// Scripts that only place items or stagger them by kind.
struct Empty
{
    static ScriptDescription description();
};

struct TitleStandard
{
    static ScriptDescription description();
};

struct CalloutStandard
{
    static ScriptDescription description();
};

struct CalloutAnimated
{
    static ScriptDescription description();
};

struct OneByOne
{
    static ScriptDescription description();
};

struct Frame
{
    static ScriptDescription description();
};

struct Line
{
    static ScriptDescription description();
};

struct TvExperts
{
    static ScriptDescription description();
};

struct RibbonTheEnd
{
    static ScriptDescription description();
};

struct RibbonAndStars
{
    static ScriptDescription description();
};

struct SimpleStars
{
    static ScriptDescription description();
};

struct LabelGeometric
{
    static ScriptDescription description();
};

struct SunLabel
{
    static ScriptDescription description();
};

struct DiamondLabel
{
    static ScriptDescription description();
};

// Scripts whose text items enter and leave with a shift and a slide; `first` is whether the item is the
// preset's first text item. The scene parameters are not used.
struct TextWithLine
{
    static ScriptDescription description();
    static void addText(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene* scene, bool first);
};

struct Simple3
{
    static ScriptDescription description();
    static void addText(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene* scene, bool first);
};

struct Simple4
{
    static ScriptDescription description();
    static void addText(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene* scene, bool first);
};

struct Simple5
{
    static ScriptDescription description();
    static void addText(QGraphicsObject* item, SceneTiming const& timing, bool first);
    // `notFirst` turns the horizontal directions round; shown over [entrance.start, exit.end].
    static void setAnimation(QGraphicsObject* item, SceneTiming const& entrance, SceneTiming const& exit, bool notFirst,
        QEasingCurve::Type easingIn, QEasingCurve::Type easingOut);
};

struct Simple6
{
    static ScriptDescription description();
    static void addText(QGraphicsObject* item, SceneTiming const& timing, bool first);
};

struct StudioInformation
{
    static ScriptDescription description();
    static void addText(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene* scene, bool first);
    // A picture that drops in from above the scene and falls on out of it at the end.
    static void addCallout(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene* scene);
};

} // namespace Script
