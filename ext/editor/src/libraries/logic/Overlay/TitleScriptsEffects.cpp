#include "Overlay/TitleScriptsEffects.h"

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QStringList>

namespace Script {

ScriptDescription Quotes::description()
{
    return ScriptDescription(&Quotes::build, QStringList());
}

void Quotes::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

ScriptDescription LineToRight::description()
{
    return ScriptDescription(&LineToRight::build, QStringList());
}

void LineToRight::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

ScriptDescription ZoomOutRotation::description()
{
    return ScriptDescription(&ZoomOutRotation::build, QStringList());
}

void ZoomOutRotation::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

ScriptDescription Glitch::description()
{
    return ScriptDescription(&Glitch::build, QStringList());
}

void Glitch::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

ScriptDescription Simple1::description()
{
    return ScriptDescription(&Simple1::build, QStringList());
}

void Simple1::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

ScriptDescription HipsterIntro1::description()
{
    return ScriptDescription(&HipsterIntro1::build, QStringList());
}

void HipsterIntro1::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

ScriptDescription AboutAuthor::description()
{
    return ScriptDescription(&AboutAuthor::build, QStringList());
}

void AboutAuthor::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

ScriptDescription ModernRibbon::description()
{
    return ScriptDescription(&ModernRibbon::build, QStringList());
}

void ModernRibbon::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

ScriptDescription HeartLabel::description()
{
    return ScriptDescription(&HeartLabel::build, QStringList());
}

void HeartLabel::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

ScriptDescription DoodleFriendship::description()
{
    return ScriptDescription(&DoodleFriendship::build, QStringList());
}

void DoodleFriendship::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

ScriptDescription Credits::description()
{
    return ScriptDescription(&Credits::build, QStringList());
}

void Credits::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

ScriptDescription Overlap::description()
{
    return ScriptDescription(&Overlap::build, QStringList());
}

void Overlap::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

ScriptDescription Drifting::description()
{
    return ScriptDescription(&Drifting::build, QStringList());
}

void Drifting::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

ScriptDescription Timer::description()
{
    return ScriptDescription(&Timer::build, QStringList());
}

void Timer::build(Overlay::Preset const&, SceneTiming const&, QGraphicsScene*)
{ }

void Glitch::addText(QGraphicsObject*, SceneTiming const&, QGraphicsScene*)
{ }

void Simple1::addTextMid(QGraphicsObject*, SceneTiming const&, QGraphicsScene*)
{ }

void Simple1::addTextTop(QGraphicsObject*, SceneTiming const&, QGraphicsScene*)
{ }

void Simple1::addTextBot(QGraphicsObject*, SceneTiming const&, QGraphicsScene*)
{ }

void Simple1::addSVG(QGraphicsObject*, SceneTiming const&, QGraphicsScene*, bool)
{ }

void HipsterIntro1::addJumpingText(QGraphicsObject*, SceneTiming const&, int)
{ }

void HipsterIntro1::addEmergingText(QGraphicsObject*, SceneTiming const&)
{ }

void HipsterIntro1::addSVG(QGraphicsObject*, SceneTiming const&)
{ }

} // namespace Script
