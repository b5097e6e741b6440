#pragma once

#include "Overlay/TitleHelper.h"

// The standard animations an item of any title can be given by name, whatever its script. Each role's
// description() returns the factory the catalogue registers; a factory takes the item and its timing and
// returns an animation whose local time 0 is the timing's start, or null when it animates nothing.
namespace Role {

struct CreepingLine
{
    static RoleFactory description();
};

struct FadeOut
{
    static RoleFactory description();
};

struct ScrollingCredits
{
    static RoleFactory description();
};

struct RollUp
{
    static RoleFactory description();
};

struct RollDown
{
    static RoleFactory description();
};

struct RollLeft
{
    static RoleFactory description();
};

struct RollRight
{
    static RoleFactory description();
};

struct ZoomOut
{
    static RoleFactory description();
};

struct ZoomIn
{
    static RoleFactory description();
};

struct Typewriter
{
    static RoleFactory description();
};

struct FadeIn
{
    static RoleFactory description();
};

struct CalloutFadeOut
{
    static RoleFactory description();
};

struct FadeInOut
{
    static RoleFactory description();
};

struct FadeInOutGradient
{
    static RoleFactory description();
};

struct Clipping
{
    static RoleFactory description();
};

} // namespace Role
