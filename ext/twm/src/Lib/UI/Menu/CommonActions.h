#pragma once

#include <UI/ActionsController/ActionContext.h>

#include <QVector>

namespace Vorlix::TW::UI::Action {

// Ids of the program-wide actions and menus.
inline constexpr char ACTION_ABOUT[] = "ActionAbout";
inline constexpr char ACTION_CHECK_FOR_UPDATES[] = "ActionCheckForUpdates";
inline constexpr char ACTION_CONTACT_SUPPORT[] = "ActionContactSupport";
inline constexpr char ACTION_FAQ[] = "ActionFaq";
inline constexpr char ACTION_GET_MORE_VORLIX_SOFTWARE[] = "ActionGetMoreVorlixSoftware";
inline constexpr char ACTION_HELP[] = "ActionHelp";
inline constexpr char ACTION_HIDE_ITSELF[] = "ActionHideItself";
inline constexpr char ACTION_HIDE_OTHERS[] = "ActionHideOthers";
inline constexpr char ACTION_PREFERENCES[] = "ActionPreferences";
inline constexpr char ACTION_SHOW_ACTIVE_WINDOW[] = "ActionShowActiveWindow";
inline constexpr char ACTION_SHOW_STYLESHEET_EDITOR[] = "ActionShowStylesheetEditor";
inline constexpr char MENU_LANGUAGE[] = "MenuLanguage";
inline constexpr char ACTION_QUIT[] = "ActionQuit";
inline constexpr char ACTION_VORLIX_FACEBOOK[] = "ActionVorlixFacebook";
inline constexpr char ACTION_VORLIX_INSTAGRAM[] = "ActionVorlixInstagram";
inline constexpr char ACTION_VORLIX_YOUTUBE[] = "ActionVorlixYouTube";
inline constexpr char ACTION_VORLIX_VK[] = "ActionVorlixVK";
inline constexpr char ACTION_VORLIX_ODNOKLASSNIKI[] = "ActionVorlixOdnoklassniki";
inline constexpr char ACTION_START_RECORD[] = "ActionStartRecord";
inline constexpr char ACTION_TAKE_SCREENSHOT[] = "ActionTakeScreenShot";

// The actions every window of the program offers (about, updates, preferences, language, hide, show, quit).
QVector<ActionContext> GetCommonActionParameters();
// The capture actions every window of the program offers (start a recording, take a screenshot).
QVector<ActionContext> GetCaptureCommonParameters();

} // namespace Vorlix::TW::UI::Action
