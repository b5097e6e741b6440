#pragma once

#include <libApplication/Enums.h>
#include <libApplication/URLKeys.h>

#include <QApplication>
#include <QPixmap>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace Vorlix::ExternalStimulus {
class IGateway;
}

namespace Vorlix::App {

class ISettingsManager;
class ICustomizationManager;
class ILinksManager;
class ILookAndFeelManager;
class SessionRegistry;

// Base of the program's application object. The managers are process-wide: they are installed once
// during start-up and may be read from any thread; code without an application object of this class
// (tools, tests) installs them the same way.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // The running application object when it is one of this class, else null.
    static Application* instance();

    // Whether an installer of the product is running; the program then does not start.
    static bool CheckRunnedInstaller();

    static void SetSettingsManager(std::shared_ptr<ISettingsManager> manager);
    static std::shared_ptr<ISettingsManager> GetSettingsManager();
    static void SetProductSettingsManager(std::shared_ptr<ISettingsManager> manager);
    static std::shared_ptr<ISettingsManager> GetProductSettingsManager();
    static void SetMailSettingsManager(std::shared_ptr<ISettingsManager> manager);
    static std::shared_ptr<ISettingsManager> GetMailSettingsManager();
    static void SetCustomizationManager(std::shared_ptr<ICustomizationManager> manager);
    static std::shared_ptr<ICustomizationManager> GetCustomizationManager();
    static void SetLinksManager(std::shared_ptr<ILinksManager> manager);
    // The installed links manager; a built-in one when none was installed.
    static std::shared_ptr<ILinksManager> GetLinksManager();
    static void SetLookAndFeel(std::shared_ptr<ILookAndFeelManager> manager);
    static std::shared_ptr<ILookAndFeelManager> GetLookAndFeel();
    static void SetExternalStimulusGateway(std::shared_ptr<ExternalStimulus::IGateway> gateway);
    static std::shared_ptr<ExternalStimulus::IGateway> GetExternalStimulusGateway();

    // The main window once set; before that, the first top-level main window, if any.
    static void SetMainWindow(QWidget* window);
    static QWidget* GetMainWindow();

    // Starts quitting unless TryToQuitImpl refuses; returns whether the quit goes on. Works before the
    // event loop runs too: the loop then ends as soon as it starts.
    bool TryToQuit();
    bool IsQuitting() const;
    bool IsStarted() const;
    // 1 on the first launch of the product for this user, 0 on later ones.
    int GetLaunchType() const;

    // This session's id and the ids of earlier sessions that ended in a crash, oldest first (see
    // SessionRegistry; the session begins at the first of these calls and ends with the application object).
    static std::string SessionId();
    static std::vector<std::string> GetCrashedSessions();
    // The registry behind the two above; by default one over SessionRegistry::DefaultFolder().
    static void SetSessionRegistry(std::shared_ptr<SessionRegistry> registry);
    static std::shared_ptr<SessionRegistry> GetSessionRegistry();

    virtual bool CheckFirstLaunch() const;
    virtual void Start();
    // Marks the application for a relaunch and quits; mode Normal asks the user first and does
    // nothing unless the answer is OK.
    virtual void TryToRestart(Enums::WorkingMode mode, QString arguments);
    // The address of a link key from the links manager.
    virtual QString GetUrl(const URLKeys& key) const;

signals:
    // The automatic update check is due (once per run, some seconds after the start).
    void AutoUpdateCheckRequested();

protected:
    virtual void OnStart();
    virtual bool TryToQuitImpl();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

// Relaunches the program with the given arguments (the current ones when empty) once the current
// application object is destroyed; the new process learns the working mode from KLIPWERK_WORKING_MODE.
void RestartApplication(Enums::WorkingMode mode, const QPixmap& splash, const QString& arguments);
// Whether a relaunch is pending.
bool IsRestartPending();

} // namespace Vorlix::App
