#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <libSettings/SettingsComposition.h>

// The settings of every catalogue transition preset, by preset name, as the settings factory makes
// them from the presets' parameters.
namespace TransitionPresets {

using namespace Vorlix::Proc;

struct Preset
{
    std::string name;
    std::shared_ptr<const Settings> settings;
};

template <class Kind, class Fill> Preset preset(const char* name, Fill&& fill)
{
    auto settings = std::make_shared<Kind>();
    fill(*settings);
    return {name, settings};
}

inline const std::vector<Preset>& all()
{
    static const std::vector<Preset> presets {
        preset<SettingsTransitionFadeInFadeOut>("FadeInFadeOut", [](auto&) {}),
        preset<SettingsTransitionCrossfade>("Crossfade", [](auto&) {}),
        preset<SettingsTransitionKenBurns>("KenBurnsIntense",
            [](auto& s) {
                s.SetDirection(5);
                s.SetFade(90);
                s.SetZoom(50);
            }),
        preset<SettingsTransitionKenBurns>("KenBurnsSharp",
            [](auto& s) {
                s.SetDirection(5);
                s.SetFade(5);
                s.SetZoom(50);
            }),
        preset<SettingsTransitionKenBurns>("KenBurnsSmooth",
            [](auto& s) {
                s.SetDirection(5);
                s.SetFade(50);
                s.SetZoom(5);
            }),
        preset<SettingsTransitionBlur>("BlurIn", [](auto& s) { s.blurType = 0; }),
        preset<SettingsTransitionBlur>("BlurInOut", [](auto& s) { s.blurType = 2; }),
        preset<SettingsTransitionBlur>("BlurOut", [](auto& s) { s.blurType = 1; }),
        preset<SettingsTransitionOrigamiPleats>("Origami4PleatsRight",
            [](auto& s) {
                s.SetDir(1);
                s.SetNum(4);
            }),
        preset<SettingsTransitionOrigamiValley>("OrigamiValley", [](auto&) {}),
        preset<SettingsTransitionOrigamiFlips>("Origami2Flaps", [](auto& s) { s.SetNum(2); }),
        preset<SettingsTransitionSmear>("SmearDown", [](auto& s) { s.SetDirection(0); }),
        preset<SettingsTransitionSmear>("SmearLeft", [](auto& s) { s.SetDirection(1); }),
        preset<SettingsTransitionSmear>("SmearLeftDown", [](auto& s) { s.SetDirection(2); }),
        preset<SettingsTransitionSmear>("SmearRight", [](auto& s) { s.SetDirection(3); }),
        preset<SettingsTransitionSmear>("SmearRightDown", [](auto& s) { s.SetDirection(6); }),
        preset<SettingsTransitionSmear>("SmearUp", [](auto& s) { s.SetDirection(5); }),
        preset<SettingsTransitionBarnDoor>("BarnDoorCorners", [](auto& s) { s.direction = 5; }),
        preset<SettingsTransitionBarnDoor>("BarnDoorHorisontal", [](auto& s) { s.direction = 0; }),
        preset<SettingsTransitionBarnDoor>("BarnDoorVertical", [](auto& s) { s.direction = 3; }),
        preset<SettingsTransitionCircle>("CircleOut", [](auto& s) { s.direction = 1; }),
        preset<SettingsTransitionCircle>("CircleIn", [](auto& s) { s.direction = 0; }),
        preset<SettingsTransitionSlidingDoor>("SlidingDoorVertical", [](auto& s) { s.direction = 0; }),
        preset<SettingsTransitionSlidingDoor>("SlidingDoorHorisontal", [](auto& s) { s.direction = 1; }),
        preset<SettingsTransitionSlide>("SlideRight", [](auto& s) { s.direction = 0; }),
        preset<SettingsTransitionSlide>("SlideDown", [](auto& s) { s.direction = 3; }),
        preset<SettingsTransitionSlide>("SlideRightDown", [](auto& s) { s.direction = 4; }),
        preset<SettingsTransitionRadial>("RadialClockwise", [](auto& s) { s.direction = 0; }),
        preset<SettingsTransitionRadial>("RadialCounterclockwise", [](auto& s) { s.direction = 1; }),
        preset<SettingsTransitionWipe>("DirectCrossFadeUp",
            [](auto& s) {
                s.direction = 0;
                s.SetSmoothWidth(4);
            }),
        preset<SettingsTransitionWipe>("DirectCrossFadeDown",
            [](auto& s) {
                s.direction = 1;
                s.SetSmoothWidth(4);
            }),
        preset<SettingsTransitionWipe>("DirectCrossFadeLeftUp",
            [](auto& s) {
                s.direction = 4;
                s.SetSmoothWidth(4);
            }),
        preset<SettingsTransitionWipe>("DirectCrossFadeRightUp",
            [](auto& s) {
                s.direction = 6;
                s.SetSmoothWidth(4);
            }),
        preset<SettingsTransitionWipe>("DirectCrossFadeLeft",
            [](auto& s) {
                s.direction = 2;
                s.SetSmoothWidth(4);
            }),
        preset<SettingsTransitionWipe>("DirectCrossFadeRight",
            [](auto& s) {
                s.direction = 3;
                s.SetSmoothWidth(4);
            }),
        preset<SettingsTransitionWipe>("WipeCornerRightSmooth",
            [](auto& s) {
                s.direction = 8;
                s.SetSmoothWidth(0);
            }),
        preset<SettingsTransitionWipe>("WipeDownSmooth",
            [](auto& s) {
                s.direction = 1;
                s.SetSmoothWidth(0);
            }),
        preset<SettingsTransitionWipe>("WipeRightSmooth",
            [](auto& s) {
                s.direction = 3;
                s.SetSmoothWidth(0);
            }),
        preset<SettingsTransitionWipe>("WipeRightDownSmooth",
            [](auto& s) {
                s.direction = 7;
                s.SetSmoothWidth(0);
            }),
        preset<SettingsTransitionMatrix>("MatrixMediumBlocksSmooth",
            [](auto& s) {
                s.SetBlockCount(3);
                s.SetSmoothness(0);
            }),
        preset<SettingsTransitionMatrix>("MatrixSmallBlocksSmooth",
            [](auto& s) {
                s.SetBlockCount(15);
                s.SetSmoothness(0);
            }),
        preset<SettingsTransitionRipple>("Ripple2WavesFromCenter",
            [](auto& s) {
                s.SetAmpMode(64);
                s.SetAmplitude(32);
                s.SetPeriod(7);
                s.SetWaveCount(2);
                s.SetPoint(static_cast<RelativePoint::Centers>(4));
                s.SetMode(0);
            }),
        preset<SettingsTransitionRipple>("Ripple2WavesRightUp",
            [](auto& s) {
                s.SetAmpMode(64);
                s.SetAmplitude(32);
                s.SetPeriod(24);
                s.SetWaveCount(2);
                s.SetPoint(static_cast<RelativePoint::Centers>(2));
                s.SetMode(0);
            }),
        preset<SettingsTransitionRipple>("Ripple3WavesLeftDown",
            [](auto& s) {
                s.SetAmpMode(64);
                s.SetAmplitude(24);
                s.SetPeriod(35);
                s.SetWaveCount(3);
                s.SetPoint(static_cast<RelativePoint::Centers>(1));
                s.SetMode(0);
            }),
        preset<SettingsTransitionRipple>("Ripple4WavesRightDown",
            [](auto& s) {
                s.SetAmpMode(64);
                s.SetAmplitude(24);
                s.SetPeriod(10);
                s.SetWaveCount(4);
                s.SetPoint(static_cast<RelativePoint::Centers>(0));
                s.SetMode(0);
            }),
        preset<SettingsTransitionRipple>("Warp1WaveFromCenter",
            [](auto& s) {
                s.SetAmpMode(48);
                s.SetAmplitude(64);
                s.SetPeriod(16);
                s.SetWaveCount(1);
                s.SetPoint(static_cast<RelativePoint::Centers>(4));
                s.SetMode(1);
            }),
        preset<SettingsTransitionRipple>("Warp2WavesLeftDown",
            [](auto& s) {
                s.SetAmpMode(48);
                s.SetAmplitude(48);
                s.SetPeriod(24);
                s.SetWaveCount(2);
                s.SetPoint(static_cast<RelativePoint::Centers>(1));
                s.SetMode(1);
            }),
        preset<SettingsTransitionRipple>("Warp3WavesRightUp",
            [](auto& s) {
                s.SetAmpMode(48);
                s.SetAmplitude(48);
                s.SetPeriod(32);
                s.SetWaveCount(3);
                s.SetPoint(static_cast<RelativePoint::Centers>(2));
                s.SetMode(1);
            }),
        preset<SettingsTransitionSnake>("SnakeThinSharp",
            [](auto& s) {
                s.SetThickness(4);
                s.SetSmoothness(2);
            }),
        preset<SettingsTransitionSnake>("SnakeMidThickSmooth",
            [](auto& s) {
                s.SetThickness(2);
                s.SetSmoothness(6);
            }),
        preset<SettingsTransitionSnake>("SnakeTickSmooth",
            [](auto& s) {
                s.SetThickness(1);
                s.SetSmoothness(3);
            }),
        preset<SettingsTransitionZoom>("Cross Zoom - In", [](auto& s) { s.SetType(0); }),
        preset<SettingsTransitionZoom>("Cross Zoom - Out", [](auto& s) { s.SetType(1); }),
        preset<SettingsTransitionZoom>("Cross Zoom - In - Out", [](auto& s) { s.SetType(2); }),
        preset<SettingsTransitionScale>("Scale - In", [](auto& s) { s.SetType(0); }),
        preset<SettingsTransitionScale>("Scale - Out", [](auto& s) { s.SetType(1); }),
        preset<SettingsTransitionBlinds>("Blinds - Down", [](auto& s) { s.SetType(0); }),
        preset<SettingsTransitionPush>("Push - Right", [](auto& s) { s.SetDir(1); }),
        preset<SettingsTransitionPush>("Push - Left", [](auto& s) { s.SetDir(0); }),
        preset<SettingsTransitionPush>("Push - Down", [](auto& s) { s.SetDir(2); }),
        preset<SettingsTransitionPush>("Push - Up", [](auto& s) { s.SetDir(3); }),
        preset<SettingsTransitionLens>("Lens - Right Down", [](auto& s) { s.SetType(0); }),
        preset<SettingsTransitionLens>("Lens - Right Up", [](auto& s) { s.SetType(1); }),
        preset<SettingsTransitionLens>("Lens - From Center", [](auto& s) { s.SetType(2); }),
        preset<SettingsTransitionSpiral>("Spiral - Left Up", [](auto& s) { s.SetType(1); }),
        preset<SettingsTransitionSpiral>("Spiral - Right Down", [](auto& s) { s.SetType(0); }),
        preset<SettingsTransitionSpiral>("Spiral - From Center", [](auto& s) { s.SetType(2); }),
        preset<SettingsTransitionDisintegrate>("Disintegrate", [](auto& s) { s.SetNum(2); }),
        preset<SettingsTransitionShatter>("Shatter - Large Blocks",
            [](auto& s) {
                s.SetNum(2);
                s.SetDir(0);
            }),
        preset<SettingsTransitionShatter>("Shatter - Large Blocks Down",
            [](auto& s) {
                s.SetNum(2);
                s.SetDir(2);
            }),
        preset<SettingsTransitionShatter>("Shatter - Medium Blocks",
            [](auto& s) {
                s.SetNum(4);
                s.SetDir(0);
            }),
        preset<SettingsTransitionShatter>("Shatter - Small Blocks Up",
            [](auto& s) {
                s.SetNum(8);
                s.SetDir(1);
            }),
        preset<SettingsTransitionRippleSmooth>("Ripple - Smooth",
            [](auto& s) {
                s.SetFreq(30);
                s.SetAmpl(60);
            }),
        preset<SettingsTransitionPinwheel>("Pinwheel - 13",
            [](auto& s) {
                s.SetNum(13);
                s.SetFreq(50);
                s.SetAmpl(50);
                s.SetSmoothness(100);
            }),
        preset<SettingsTransitionPinwheel>("Pinwheel - 5",
            [](auto& s) {
                s.SetNum(5);
                s.SetFreq(50);
                s.SetAmpl(50);
                s.SetSmoothness(100);
            }),
        preset<SettingsTransitionRoll>("Roll - Left",
            [](auto& s) {
                s.SetSize(10);
                s.SetDir(0);
                s.SetType(0);
            }),
        preset<SettingsTransitionRoll>("Roll - Thick Unroll Down",
            [](auto& s) {
                s.SetSize(18);
                s.SetDir(3);
                s.SetType(1);
            }),
        preset<SettingsTransitionTwist>("Twist - Down", [](auto& s) { s.SetType(0); }),
        preset<SettingsTransitionTwist>("Twist - Left", [](auto& s) { s.SetType(1); }),
        preset<SettingsTransitionTwist>("Twist - Left Down", [](auto& s) { s.SetType(2); }),
        preset<SettingsTransitionTwist>("Twist - Left Up", [](auto& s) { s.SetType(3); }),
        preset<SettingsTransitionTwist>("Twist - Right", [](auto& s) { s.SetType(4); }),
        preset<SettingsTransitionTwist>("Twist - Right Down", [](auto& s) { s.SetType(5); }),
        preset<SettingsTransitionTwist>("Twist - Right Up", [](auto& s) { s.SetType(6); }),
        preset<SettingsTransitionTwist>("Twist - Up", [](auto& s) { s.SetType(7); }),
        preset<SettingsTransitionWaterbrush>("Waterbrush - Smooth",
            [](auto& s) {
                s.SetAngle(-45);
                s.SetSize(45);
                s.SetRough(0);
                s.SetType(0);
            }),
        preset<SettingsTransitionWaterbrush>("Waterbrush - Rough",
            [](auto& s) {
                s.SetAngle(45);
                s.SetSize(45);
                s.SetRough(30);
                s.SetType(1);
            }),
        preset<SettingsTransitionPageturn>("Page Turn - Left Up",
            [](auto& s) {
                s.SetDir(0);
                s.SetType(0);
            }),
        preset<SettingsTransitionPageturn>("Page Turn - Right Up",
            [](auto& s) {
                s.SetDir(1);
                s.SetType(0);
            }),
        preset<SettingsTransitionPageturn>("Page Turn 2 - Left Up",
            [](auto& s) {
                s.SetDir(0);
                s.SetType(1);
            }),
        preset<SettingsTransitionPageturn>("Page Turn 2 - Right Up",
            [](auto& s) {
                s.SetDir(1);
                s.SetType(1);
            }),
        preset<SettingsTransitionPixels>("Pixels 1", [](auto& s) { s.type = 0; }),
        preset<SettingsTransitionPixels>("Pixels 2", [](auto& s) { s.type = 1; }),
        preset<SettingsTransitionFlash>("Flash", [](auto&) {}),
        preset<SettingsTransitionCube>("Cube", [](auto&) {}),
        preset<SettingsTransitionCross>("Cross 1", [](auto& s) { s.cross2 = false; }),
        preset<SettingsTransitionCross>("Cross 2", [](auto& s) { s.cross2 = true; }),
        preset<SettingsTransitionSpin>("Spin - In", [](auto& s) { s.mode = 0; }),
        preset<SettingsTransitionSpin>("Spin - Out", [](auto& s) { s.mode = 1; }),
        preset<SettingsTransitionPieces>("Pieces", [](auto&) {}),
        preset<SettingsTransitionPuzzle>("Puzzle Left", [](auto& s) { s.mode = 0; }),
        preset<SettingsTransitionPuzzle>("Puzzle Right", [](auto& s) { s.mode = 1; }),
        preset<SettingsTransitionPuzzle>("Puzzle Middle", [](auto& s) { s.mode = 2; }),
        preset<SettingsTransitionPuzzle>("Puzzle Circle", [](auto& s) { s.mode = 3; }),
        preset<SettingsTransitionMosaic>("Mosaic", [](auto&) {}),
    };
    return presets;
}

// The presets that the shipped catalogue lists let through.
inline const std::vector<std::string>& shipped()
{
    static const std::vector<std::string> names {"FadeInFadeOut", "Crossfade", "KenBurnsSmooth", "BlurIn", "BlurInOut",
        "BlurOut", "Cross Zoom - In", "Cross Zoom - Out", "Cross Zoom - In - Out", "Page Turn - Left Up",
        "Page Turn - Right Up"};
    return names;
}

inline const Settings& named(const std::string& name)
{
    for (const Preset& p : all())
        if (p.name == name)
            return *p.settings;
    throw std::out_of_range(name);
}

} // namespace TransitionPresets
