#pragma once

#include <libApplication/Enums.h>

#include <QApplication>
#include <QPixmap>
#include <QString>

#include <memory>

class QWidget;

namespace Vorlix::App {

class ISettingsManager;
class ICustomizationManager;
class ILinksManager;
class ILookAndFeelManager;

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

    static void SetSettingsManager(std::shared_ptr<ISettingsManager> manager);
    static std::shared_ptr<ISettingsManager> GetSettingsManager();
    static void SetProductSettingsManager(std::shared_ptr<ISettingsManager> manager);
    static std::shared_ptr<ISettingsManager> GetProductSettingsManager();
    static void SetCustomizationManager(std::shared_ptr<ICustomizationManager> manager);
    static std::shared_ptr<ICustomizationManager> GetCustomizationManager();
    static void SetLinksManager(std::shared_ptr<ILinksManager> manager);
    static std::shared_ptr<ILinksManager> GetLinksManager();
    static void SetLookAndFeel(std::shared_ptr<ILookAndFeelManager> manager);
    static std::shared_ptr<ILookAndFeelManager> GetLookAndFeel();

    // The main window once set; before that, the first top-level main window, if any.
    static void SetMainWindow(QWidget* window);
    static QWidget* GetMainWindow();

    // Starts quitting unless TryToQuitImpl refuses; returns whether the quit goes on.
    bool TryToQuit();
    bool IsQuitting() const;
    bool IsStarted() const;

    virtual void Start();
    // Marks the application for a relaunch with the given arguments and quits; mode Normal asks the
    // user first and does nothing unless the answer is OK.
    virtual void TryToRestart(Enums::WorkingMode mode, QString arguments);

protected:
    virtual void OnStart();
    virtual bool TryToQuitImpl();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

// Relaunches the program with the given arguments once the current process has quit.
void RestartApplication(Enums::WorkingMode mode, const QPixmap& splash, const QString& arguments);

} // namespace Vorlix::App
