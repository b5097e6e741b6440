#include "UI/Menu/CommonActions.h"

#include <QCoreApplication>

namespace Vorlix::TW::UI::Action {

namespace {

std::function<QString()> Text(const char* source)
{
    return [source] { return QCoreApplication::translate("CommonActions", source); };
}

} // namespace

QVector<ActionContext> GetCommonActionParameters()
{
    return {
        {ACTION_ABOUT, Text("About...")},
        {ACTION_CHECK_FOR_UPDATES, Text("Check for Updates...")},
        {ACTION_PREFERENCES, Text("Preferences..."), QKeySequence(QKeySequence::Preferences)},
        {MENU_LANGUAGE, Text("Language")},
        {ACTION_HIDE_ITSELF, Text("Hide")},
        {ACTION_SHOW_ACTIVE_WINDOW, Text("Show Window")},
        {ACTION_QUIT, Text("Quit"), QKeySequence(QKeySequence::Quit)},
    };
}

QVector<ActionContext> GetCaptureCommonParameters()
{
    return {
        {ACTION_START_RECORD, Text("Start Recording")},
        {ACTION_TAKE_SCREENSHOT, Text("Take a Screenshot")},
    };
}

} // namespace Vorlix::TW::UI::Action
