#include "util/Update/Update.h"

#include "Settings.h"

#include <libApplication/Application.h>
#include <updatecheck/UpdateManager.h>

#include <QCoreApplication>
#include <QObject>

namespace Update {

namespace {

// Carries out one automatic check when it goes.
class CheckForUpdatesHandler : public QObject
{
public:
    explicit CheckForUpdatesHandler(QObject* parent)
        : QObject(parent)
    { }
    ~CheckForUpdatesHandler() override
    {
        // Going with its parent is no request of the framework.
        if (!m_requested || Vorlix::App::UpdateManager::IsDistributedThroughStore())
            return;
        Vorlix::App::UpdateManager::CheckForUpdates(
            Vorlix::App::Application::GetExternalStimulusGateway(), parent(), true, {}, {});
    }
    void request()
    {
        m_requested = true;
        deleteLater();
    }

private:
    bool m_requested = false;
};

} // namespace

void autoCheck(QObject* parent)
{
    if (!Settings::autoUpdate())
        return;
    auto* handler = new CheckForUpdatesHandler(parent);
    if (auto* application = qobject_cast<Vorlix::App::Application*>(QCoreApplication::instance()))
        QObject::connect(application, &Vorlix::App::Application::AutoUpdateCheckRequested, handler,
            &CheckForUpdatesHandler::request);
}

void verboseCheck(QObject* parent)
{
    Vorlix::App::UpdateManager::CheckForUpdates(
        Vorlix::App::Application::GetExternalStimulusGateway(), parent, false, {}, {});
}

} // namespace Update
