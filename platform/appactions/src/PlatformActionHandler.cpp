#include "appactions/PlatformActionHandler.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

namespace Vorlix::App {

const char* const PlatformActionHandler::PLATFORM_TAG = "platformTag";
const char* const PlatformActionHandler::MAC_SPECIFIC_TAG = "macSpecificTag";
const char* const PlatformActionHandler::CURRENT_PLATFORM = "win";

namespace {
QString tagOf(const QObject* object)
{
    return object->property(PlatformActionHandler::PLATFORM_TAG).toString();
}
} // namespace

PlatformActionHandler::PlatformActionHandler(QObject* parent)
    : AbstractActionHandler(parent)
{
    addTag(QString::fromLatin1(PLATFORM_TAG));
    addTag(QString::fromLatin1(MAC_SPECIFIC_TAG));
}

bool PlatformActionHandler::belongsHere(const QString& platformTag)
{
    return platformTag.isEmpty() || platformTag == QLatin1String(CURRENT_PLATFORM);
}

void PlatformActionHandler::handleMenuBar(QMenuBar* menuBar)
{
    if (!belongsHere(tagOf(menuBar)))
        menuBar->setVisible(false);
}

void PlatformActionHandler::handleMenu(QMenu* menu)
{
    if (!belongsHere(tagOf(menu)))
        menu->menuAction()->setVisible(false);
}

void PlatformActionHandler::handleAction(QAction* action)
{
    // The macOS hide commands have nothing to act on here.
    if (!belongsHere(tagOf(action)) || action->property(MAC_SPECIFIC_TAG).isValid())
        action->setVisible(false);
}

void PlatformActionHandler::handleButton(QAbstractButton* button)
{
    if (!belongsHere(tagOf(button)))
        button->setVisible(false);
}

} // namespace Vorlix::App
