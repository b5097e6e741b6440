#pragma once

#include "util/IPC/Controller.h"

#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/SettingsManager.h>

#include <testsupport/TempDir.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ShellTest {

// The companion link that a window's controls start lives on as a singleton; its bus threads must
// end while the application object still exists, not among the static destructors at exit.
class CompanionLinkTeardown : public ::testing::Environment
{
public:
    void TearDown() override { IPC::Controller::destroy(); }
};

inline auto const* const g_companionLinkTeardown = ::testing::AddGlobalTestEnvironment(new CompanionLinkTeardown);

// A fixture with the settings store and the customization of the editor installed over a
// temporary folder (project files "*.klwp").
class Fixture : public Klipwerk::Test::TempDir
{
protected:
    Fixture()
    {
        Vorlix::App::Application::SetSettingsManager(
            Vorlix::App::SettingsManager::AtPath(path() + QStringLiteral("/settings.ini")));
        Vorlix::App::Application::SetProductSettingsManager(
            Vorlix::App::SettingsManager::AtPath(path() + QStringLiteral("/product.ini")));
        Vorlix::App::Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(
            std::map<std::string, std::string> {{"ProjectFileExtension", "klwp"}, {"ApplicationTitle", "Klipwerk"}}));
        // The window joins the bus of the companion programs: each case gets a bus of its own (the bus lies in
        // the runtime folder).
        qputenv("TMPDIR", QFile::encodeName(m_bus.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_bus.path()));
    }
    ~Fixture() override
    {
        Vorlix::App::Application::SetSettingsManager(nullptr);
        Vorlix::App::Application::SetProductSettingsManager(nullptr);
        Vorlix::App::Application::SetCustomizationManager(nullptr);
    }

    QTemporaryDir m_bus {QStringLiteral("/tmp/kwbus-XXXXXX")};

    // An existing file of the folder.
    QString touch(QString const& name)
    {
        QString const file = filePath(name);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write("x");
        return file;
    }
};

// Runs the event loop until the condition holds; false when the time is up.
inline bool spinUntil(std::function<bool()> const& condition, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// Lets posted events and zero timers run a few turns.
inline void settle(int turns = 5)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace ShellTest
