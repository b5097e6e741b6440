#pragma once

// Runs a windowed program the way a user meets it, for program tests.
//
//     Klipwerk::Test::ProgramSession session;            // its own Xvfb, HOME (data, cache and state
//     ASSERT_TRUE(session.isReady()) << session.error(); // below it), XDG_CONFIG_HOME, XDG_RUNTIME_DIR
//                                                        // (0700) and TMPDIR
//     QProcess* app = session.start(KW_KLIPWERK_APP, {"p.klwp"});
//     QString window = session.waitForWindow("^Klipwerk - p");
//     session.key(window, "ctrl+s");                      // xdotool windowfocus, then key (XTEST)
//     QImage shot = session.grab("save-done");            // build/test-artefacts/<test>-save-done.png
//     EXPECT_TRUE(ProgramSession::hasColour(shot, session.geometry(window), Qt::red, 40, 200));
//
// Every session starts a fresh X server, so programs that take a lock, a socket or settings never
// meet those of another test. Programs started through the session are ended (then killed) when it
// goes, before its X server. Waiting polls the processes and the server; nothing sleeps for a fixed
// time to make a test pass, and no result depends on how long something took.
#include <QColor>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace Klipwerk::Test {

// `environment` for a windowed program under the leak check: the software GL driver stays loaded to its
// end, so that what the driver's globals hold stays reachable. Other builds get it unchanged.
QProcessEnvironment keepingGlDriverLoaded(QProcessEnvironment environment);

class ProgramSession
{
public:
    explicit ProgramSession(QSize screen = QSize(1920, 1080));
    // Extra arguments for the X server ("-br" for a black root).
    ProgramSession(QSize screen, const QStringList& serverArguments);
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }
    // ":N" of the session's X server.
    QString display() const { return m_display; }
    // The session's folder; home/, config/, runtime/ and tmp/ are below it.
    QString root() const;
    QString home() const;
    QString runtime() const;
    // The environment programs of the session run with.
    QProcessEnvironment environment() const { return m_environment; }
    void setEnvironment(const QString& name, const QString& value) { m_environment.insert(name, value); }

    // Starts a program of the session; the session owns the process. Null when it could not start.
    QProcess* start(const QString& program, const QStringList& arguments, const QString& workingFolder = QString());
    // Runs a helper (xdotool and the like) to its end; its standard output, trimmed.
    QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) const;

    // Waits until a visible window whose name matches the pattern exists; its id, empty on time-out.
    QString waitForWindow(const QString& namePattern, int timeoutMs = 30000) const;
    QStringList windows(const QString& namePattern) const;
    // The visible windows of a program (its menus and native child windows included) by class name.
    QStringList windowsOfClass(const QString& className) const;
    // Whether no window of that name is there any more, within the time.
    bool waitForNoWindow(const QString& namePattern, int timeoutMs = 30000) const;
    QString windowName(const QString& windowId) const;
    QRect geometry(const QString& windowId) const;
    // Gives the window the keyboard focus and sends the keys by XTEST ("ctrl+s", "alt+f", "Return").
    bool key(const QString& windowId, const QString& keys) const;
    // Gives the window the keyboard focus and types the text by XTEST.
    bool type(const QString& windowId, const QString& text) const;
    // Opens a menu with its key, waits for the menu to show, then picks the entry with its key and
    // waits for the menu to go ("alt+f", "x" is File > Exit).
    bool chooseFromMenu(const QString& windowId, const QString& className, const QString& menuKey,
        const QString& entryKey) const;
    bool click(const QString& windowId, QPoint position) const;

    // The whole screen, also saved under the test artefacts as "<suite>-<test>-<name>.png".
    QImage grab(const QString& name) const;
    static QString artefactsFolder();

    // Whether at least minimumCount pixels of the rectangle lie within tolerance of the colour.
    static bool hasColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance, int minimumCount);
    static int countColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance);

    // Polls the condition (letting the session's processes run) until it holds or the time is up.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs);
    // Waits for a process of the session to end; false on time-out.
    static bool waitForExit(QProcess* process, int timeoutMs);

private:
    bool startServer(QSize screen, const QStringList& serverArguments);

    QTemporaryDir m_root;
    std::unique_ptr<QProcess> m_server;
    std::vector<std::unique_ptr<QProcess>> m_programs;
    QProcessEnvironment m_environment;
    QString m_display;
    QString m_error;
    bool m_ready = false;
};

} // namespace Klipwerk::Test
