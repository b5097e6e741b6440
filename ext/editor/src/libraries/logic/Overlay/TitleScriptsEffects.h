#pragma once

#include "Overlay/TitleHelper.h"

class QGraphicsObject;
class QGraphicsScene;

namespace Overlay {
class Preset;
}

// Title scripts that animate their items with values of their own: scale, rotation, position, opacity,
// clipping and character reveal; the three scripts that move the first two text lines across the scene;
// and the timer script. Each builder adds the preset's items with their animations to the scene, all
// seeked from the scene's time line; the role lists are empty.
namespace Script {

// Items grow out of the scene's centre, then fly past the viewer while fading.
class Quotes
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
};

// Items come in from the right and leave to the left.
class LineToRight
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
};

// Items fall from far in front of the scene, turning into place.
class ZoomOutRotation
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
};

// Texts with a coloured shadow type themselves in and delete themselves from the front.
class Glitch
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
    static void addText(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene* scene);
};

// Pictures and the first three texts open behind clips.
class Simple1
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
    static void addTextMid(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene* scene);
    static void addTextTop(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene* scene);
    static void addTextBot(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene* scene);
    static void addSVG(QGraphicsObject* item, SceneTiming const& timing, QGraphicsScene* scene, bool first);
};

// Pictures spin in; the first three texts jump in, later ones emerge behind a clip.
class HipsterIntro1
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
    static void addJumpingText(QGraphicsObject* item, SceneTiming const& timing, int textIndex);
    static void addEmergingText(QGraphicsObject* item, SceneTiming const& timing);
    static void addSVG(QGraphicsObject* item, SceneTiming const& timing);
};

// Items that show in the scene slide in from the left.
class AboutAuthor
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
};

// The first text opens behind a turning clip over the ribbon picture, later texts from their left edge.
class ModernRibbon
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
};

// Texts open from their centre line after the pictures have played.
class HeartLabel
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
};

// Texts open from their left edge after the pictures have begun.
class DoodleFriendship
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
};

// The first two text lines roll up through the scene as one block.
class Credits
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
};

// The first two text lines come in from both sides and meet at the scene's centre.
class Overlap
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
};

// The first two text lines cross the whole scene in opposite directions.
class Drifting
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
};

// Timer items show their clock for the scene time; other items are left out.
class Timer
{
public:
    static ScriptDescription description();
    static void build(Overlay::Preset const& preset, SceneTiming const& timing, QGraphicsScene* scene);
};

} // namespace Script
