#include "Overlay/TitleCatalogue.h"

#include "Overlay/TitleRoles.h"
#include "Overlay/TitleScripts.h"
#include "Overlay/TitleScriptsEffects.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace TitleCatalogue {

void registerAll()
{
    // The scrolling script's items are animated by their roles, which presets name per item.
    auto const addNothing = [](Overlay::Preset const&, SceneTiming const&, QGraphicsScene*) {};
    std::vector<std::pair<QString, ScriptDescription>> const scripts {
        {QStringLiteral("Empty"), Script::Empty::description()},
        {QStringLiteral("TitleStandard"), Script::TitleStandard::description()},
        {QStringLiteral("Quotes"), Script::Quotes::description()},
        {QStringLiteral("Text With Line"), Script::TextWithLine::description()},
        {QStringLiteral("Line To Right"), Script::LineToRight::description()},
        {QStringLiteral("Zoom Out Rotation"), Script::ZoomOutRotation::description()},
        {QStringLiteral("Simple3"), Script::Simple3::description()},
        {QStringLiteral("Simple4"), Script::Simple4::description()},
        {QStringLiteral("Simple5"), Script::Simple5::description()},
        {QStringLiteral("Glitch"), Script::Glitch::description()},
        {QStringLiteral("Simple1"), Script::Simple1::description()},
        {QStringLiteral("Hipster Intro 1"), Script::HipsterIntro1::description()},
        {QStringLiteral("Simple6"), Script::Simple6::description()},
        {QStringLiteral("Studio Information"), Script::StudioInformation::description()},
        {QStringLiteral("About Author"), Script::AboutAuthor::description()},
        {QStringLiteral("OneByOne"), Script::OneByOne::description()},
        {QStringLiteral("Frame"), Script::Frame::description()},
        {QStringLiteral("Line"), Script::Line::description()},
        {QStringLiteral("TvExperts"), Script::TvExperts::description()},
        {QStringLiteral("RibbonTheEnd"), Script::RibbonTheEnd::description()},
        {QStringLiteral("RibbonAndStars"), Script::RibbonAndStars::description()},
        {QStringLiteral("SimpleStars"), Script::SimpleStars::description()},
        {QStringLiteral("LabelGeometric"), Script::LabelGeometric::description()},
        {QStringLiteral("DiamondLabel"), Script::DiamondLabel::description()},
        {QStringLiteral("ModernRibbon"), Script::ModernRibbon::description()},
        {QStringLiteral("SunLabel"), Script::SunLabel::description()},
        {QStringLiteral("HeartLabel"), Script::HeartLabel::description()},
        {QStringLiteral("DoodleFriendship"), Script::DoodleFriendship::description()},
        {QStringLiteral("Credits"), Script::Credits::description()},
        {QStringLiteral("Overlap"), Script::Overlap::description()},
        {QStringLiteral("Drifting"), Script::Drifting::description()},
        {QStringLiteral("Timer"), Script::Timer::description()},
        {QStringLiteral("CalloutStandard"), Script::CalloutStandard::description()},
        {QStringLiteral("CalloutAnimated"), Script::CalloutAnimated::description()},
        {QStringLiteral("Something scrolling"),
            ScriptDescription(addNothing, QStringList {QStringLiteral("Background"), QStringLiteral("MainTitle")})},
    };
    TitleHelper::scriptMap.clear();
    TitleHelper::scriptMap.insert(scripts.begin(), scripts.end());

    std::vector<std::pair<QString, RoleFactory>> const roles {
        {QStringLiteral("Creeping Line"), Role::CreepingLine::description()},
        {QStringLiteral("Fade Out"), Role::FadeOut::description()},
        {QStringLiteral("Scrolling Credits"), Role::ScrollingCredits::description()},
        {QStringLiteral("Roll Up"), Role::RollUp::description()},
        {QStringLiteral("Roll Down"), Role::RollDown::description()},
        {QStringLiteral("Roll Left"), Role::RollLeft::description()},
        {QStringLiteral("Roll Right"), Role::RollRight::description()},
        {QStringLiteral("Zoom Out"), Role::ZoomOut::description()},
        {QStringLiteral("Zoom In"), Role::ZoomIn::description()},
        {QStringLiteral("Typewriter"), Role::Typewriter::description()},
        {QStringLiteral("Fade In"), Role::FadeIn::description()},
        {QStringLiteral("Callout Fade Out"), Role::CalloutFadeOut::description()},
        {QStringLiteral("Fade In Out"), Role::FadeInOut::description()},
        {QStringLiteral("Fade In Out Gradient"), Role::FadeInOutGradient::description()},
        {QStringLiteral("Clipping"), Role::Clipping::description()},
    };
    TitleHelper::standardRoleMap.clear();
    TitleHelper::standardRoleMap.insert(roles.begin(), roles.end());
}

ScriptDescription const& scriptOrEmpty(QString const& name)
{
    auto found = TitleHelper::scriptMap.find(name);
    if (found == TitleHelper::scriptMap.end())
        found = TitleHelper::scriptMap.find(QStringLiteral("Empty"));
    if (found != TitleHelper::scriptMap.end())
        return found->second;
    // Before registration nothing is built.
    static ScriptDescription const nothing(
        [](Overlay::Preset const&, SceneTiming const&, QGraphicsScene*) {}, QStringList());
    return nothing;
}

} // namespace TitleCatalogue
