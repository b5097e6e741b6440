#include "KeyMap.h"

#include <unordered_map>

#include <Qt>

// After Qt: the X headers define macros that clash with Qt names.
#include <X11/X.h>
#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace Vorlix::Util::X11Keys {

int QtKeyOf(unsigned long keysym)
{
    // Latin-1 symbols are Qt's codes, letters in upper case.
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<int>(Qt::Key_A + (keysym - XK_a));
    if (keysym >= 0x20 && keysym <= 0x7e)
        return static_cast<int>(keysym);
    if (keysym >= 0xa0 && keysym <= 0xff)
        return static_cast<int>(keysym);
    if (keysym >= XK_F1 && keysym <= XK_F35)
        return static_cast<int>(Qt::Key_F1 + (keysym - XK_F1));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<int>(Qt::Key_0 + (keysym - XK_KP_0));
    static const std::unordered_map<unsigned long, int> table = {
        {XK_Escape, Qt::Key_Escape}, {XK_Tab, Qt::Key_Tab}, {XK_ISO_Left_Tab, Qt::Key_Backtab},
        {XK_BackSpace, Qt::Key_Backspace}, {XK_Return, Qt::Key_Return}, {XK_KP_Enter, Qt::Key_Enter},
        {XK_Insert, Qt::Key_Insert}, {XK_Delete, Qt::Key_Delete}, {XK_Pause, Qt::Key_Pause},
        {XK_Print, Qt::Key_Print}, {XK_Sys_Req, Qt::Key_SysReq}, {XK_Home, Qt::Key_Home}, {XK_End, Qt::Key_End},
        {XK_Left, Qt::Key_Left}, {XK_Up, Qt::Key_Up}, {XK_Right, Qt::Key_Right}, {XK_Down, Qt::Key_Down},
        {XK_Prior, Qt::Key_PageUp}, {XK_Next, Qt::Key_PageDown}, {XK_Shift_L, Qt::Key_Shift},
        {XK_Shift_R, Qt::Key_Shift}, {XK_Control_L, Qt::Key_Control}, {XK_Control_R, Qt::Key_Control},
        {XK_Meta_L, Qt::Key_Meta}, {XK_Meta_R, Qt::Key_Meta}, {XK_Super_L, Qt::Key_Meta}, {XK_Super_R, Qt::Key_Meta},
        {XK_Alt_L, Qt::Key_Alt}, {XK_Alt_R, Qt::Key_Alt}, {XK_ISO_Level3_Shift, Qt::Key_AltGr},
        {XK_Caps_Lock, Qt::Key_CapsLock}, {XK_Num_Lock, Qt::Key_NumLock}, {XK_Scroll_Lock, Qt::Key_ScrollLock},
        {XK_Menu, Qt::Key_Menu}, {XK_Help, Qt::Key_Help}, {XK_KP_Add, Qt::Key_Plus}, {XK_KP_Subtract, Qt::Key_Minus},
        {XK_KP_Multiply, Qt::Key_Asterisk}, {XK_KP_Divide, Qt::Key_Slash}, {XK_KP_Decimal, Qt::Key_Period},
        {XK_KP_Home, Qt::Key_Home}, {XK_KP_End, Qt::Key_End}, {XK_KP_Left, Qt::Key_Left}, {XK_KP_Up, Qt::Key_Up},
        {XK_KP_Right, Qt::Key_Right}, {XK_KP_Down, Qt::Key_Down}, {XK_KP_Prior, Qt::Key_PageUp},
        {XK_KP_Next, Qt::Key_PageDown}, {XK_KP_Insert, Qt::Key_Insert}, {XK_KP_Delete, Qt::Key_Delete},
        {XF86XK_AudioLowerVolume, Qt::Key_VolumeDown}, {XF86XK_AudioRaiseVolume, Qt::Key_VolumeUp},
        {XF86XK_AudioMute, Qt::Key_VolumeMute}, {XF86XK_AudioPlay, Qt::Key_MediaPlay},
        {XF86XK_AudioNext, Qt::Key_MediaNext}, {XF86XK_AudioPrev, Qt::Key_MediaPrevious},
    };
    const auto found = table.find(keysym);
    return found == table.end() ? 0 : found->second;
}

int QtModifiersOf(unsigned state)
{
    int modifiers = Qt::NoModifier;
    if (state & ShiftMask)
        modifiers |= Qt::ShiftModifier;
    if (state & ControlMask)
        modifiers |= Qt::ControlModifier;
    if (state & Mod1Mask)
        modifiers |= Qt::AltModifier;
    if (state & Mod4Mask)
        modifiers |= Qt::MetaModifier;
    return modifiers;
}

int QtButtonOf(unsigned button)
{
    switch (button) {
    case Button1:
        return Qt::LeftButton;
    case Button2:
        return Qt::MiddleButton;
    case Button3:
        return Qt::RightButton;
    case 8:
        return Qt::BackButton;
    case 9:
        return Qt::ForwardButton;
    default:
        return Qt::NoButton;
    }
}

} // namespace Vorlix::Util::X11Keys
