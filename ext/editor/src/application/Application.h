#pragma once

#include "util/Autotest/Parser.h"

#include <libApplication/Application.h>

#include <QCommandLineParser>
#include <QEventLoop>
#include <QSet>
#include <QStringList>

#include <memory>
#include <string>

namespace Vorlix::App {
class ActionParser;
class LookAndFeelManager;
} // namespace Vorlix::App

// The editor's application object: it reads the command line, sets up customization, settings,
// look and feel and translations, starts the media core and OpenGL, installs the action handlers
// and the codec policies, and makes a quit wait until no controller is busy.
class Application : public Vorlix::App::Application
{
    Q_OBJECT
public:
    class CommandProvider;

    static char const* const CUSTOMIZATION_FILE;

    Application(int& argc, char** argv);
    ~Application() override;

    Vorlix::App::ActionParser* actionParser() const { return m_actionParser; }
    // The editor's action parser with its six handlers: platform, look and feel, hotkeys (the
    // platform's table united with the editor's), recent projects, links and integration.
    static Vorlix::App::ActionParser* createActionParser(
        QObject* parent, std::shared_ptr<Vorlix::App::LookAndFeelManager> const& lookAndFeel);
    std::shared_ptr<CommandProvider> commandProvider() const { return m_commandProvider; }
    QStringList const& argumentList() const { return m_arguments; }
    bool isTestMode() const { return m_autotest.isTestMode(); }
    // A logged test run that did not pass, or never ended.
    bool hasTestFailed() const { return m_autotest.isTestMode() && m_autotest.hasFailed(); }
    std::shared_ptr<Vorlix::App::LookAndFeelManager> lookAndFeel() const { return m_lookAndFeel; }
    bool isRestartRequested() const { return m_restart; }
    int busySenderCount() const { return m_busySenders.size(); }

    // A later launch handed over its command line: its project is opened here. False while quitting.
    bool handOver(QString const& workingFolder, QStringList const& arguments);

    bool event(QEvent* event) override;
    // The last line for an exception that an event handler lets out: Qt cannot carry one through its
    // event loop, so it ends here, in the log and once before the user, and the program goes on.
    bool notify(QObject* receiver, QEvent* event) override;
    void TryToRestart(Vorlix::Enums::WorkingMode mode, QString text) override;

public slots:
    void senderIsIdle();
    void senderIsBusy();
    void startAutoTest();

protected:
    bool TryToQuitImpl() override;

private:
    void configure(int argc, char** argv);
    void reportUnusedArguments() const;
    void initializeCore();
    void initializeOpengl();
    void initActions();
    void deinitializeCore();
    void tryQuitting();
    void waitForSenders();
    void handleLocaleChanged(std::string const& locale);
    void reportEscapedException(QObject* receiver, QEvent* event);

    class Reporter;

    QStringList m_arguments;
    Vorlix::App::ActionParser* m_actionParser = nullptr;
    std::shared_ptr<Vorlix::App::LookAndFeelManager> m_lookAndFeel;
    bool m_restart = false;
    QSet<QObject*> m_busySenders;
    QEventLoop m_waitLoop;
    Autotest::Parser m_autotest;
    QCommandLineParser m_parser;
    std::shared_ptr<CommandProvider> m_commandProvider;
    std::unique_ptr<Reporter> m_reporter;
    bool m_escapeReported = false;
};
