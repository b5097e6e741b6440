#pragma once

// Companions of a private X server (XServer) for desktop tests: a window manager, a compositing
// manager and windows of another process. Each runs as a child process started and ended by its pid.
//
//     XServer server(QSize(640, 480), XServer::Root::Black);
//     KW_START_XSERVER(server);
//     WindowManager wm(server.display());
//     KW_START_WINDOW_MANAGER(wm);
//     HelperWindow helper(server.display(), {QRect(10, 10, 80, 60), Qt::red, "Kw", "probe"});
//     ASSERT_TRUE(helper.isReady()) << helper.error().toStdString();
#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace Klipwerk::Test {

// The helper-window program's path.
QString helperWindowProgram();

// A program that serves the display (window or compositing manager), started by its pid and ended
// with the object; ready once the display shows that it has taken over.
class DesktopCompanion
{
public:
    DesktopCompanion(const DesktopCompanion&) = delete;
    DesktopCompanion& operator=(const DesktopCompanion&) = delete;

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }
    pid_t pid() const { return m_pid; }

protected:
    // What the display shows once the companion has taken over.
    enum class Sign { ManagesWindows, OwnsCompositorSelection };
    DesktopCompanion(const QString& program, const QStringList& arguments, const QString& display, Sign ready);
    ~DesktopCompanion();

private:
    pid_t m_pid = -1;
    bool m_ready = false;
    QString m_error;
};

// openbox on the display, ready once it manages windows (_NET_SUPPORTING_WM_CHECK set and a probe
// window given WM_STATE).
class WindowManager : public DesktopCompanion
{
public:
    explicit WindowManager(const QString& display);
};

// xcompmgr on the display, ready once the _NET_WM_CM_S0 selection has an owner.
class Compositor : public DesktopCompanion
{
public:
    explicit Compositor(const QString& display);
};

// A window of another process (the helper-window program), mapped until the object goes.
class HelperWindow
{
public:
    enum class Type { Normal, Dock, Desktop };
    struct Options
    {
        Options(const QRect& geometry_ = QRect(), const QColor& colour_ = Qt::red)
            : geometry(geometry_)
            , colour(colour_)
        {
        }

        QRect geometry;
        QColor colour;
        QString className = QStringLiteral("KwHelper");
        // Raw bytes of _NET_WM_NAME (need not be UTF-8); null sets no name.
        QByteArray name;
        // The name is this many copies of `name`.
        int nameRepeat = 1;
        // Sets the name as WM_NAME only.
        bool wmNameOnly = false;
        // _NET_WM_PID: 0 the helper's own pid, -1 none, else that value.
        qint64 pid = 0;
        bool overrideRedirect = false;
        Type type = Type::Normal;
    };

    HelperWindow(const QString& display, const Options& options);
    ~HelperWindow();
    HelperWindow(const HelperWindow&) = delete;
    HelperWindow& operator=(const HelperWindow&) = delete;

    bool isReady() const { return m_window != 0; }
    QString error() const { return m_error; }
    // The client window's id.
    unsigned long window() const { return m_window; }
    pid_t pid() const { return m_pid; }
    // Ends the helper (its window goes with it) and waits for it.
    void stop();

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    unsigned long m_window = 0;
    QString m_error;
};

} // namespace Klipwerk::Test

// Starts `manager` (a WindowManager) or skips when openbox is not installed or does not come up.
#define KW_START_WINDOW_MANAGER(manager)                                                                   \
    do {                                                                                                   \
        if (!(manager).isReady())                                                                          \
            GTEST_SKIP() << "no window manager: " << (manager).error().toStdString();                    \
    } while (0)

// Starts `compositor` (a Compositor) or skips when xcompmgr is not installed or does not come up.
#define KW_START_COMPOSITOR(compositor)                                                                    \
    do {                                                                                                   \
        if (!(compositor).isReady())                                                                       \
            GTEST_SKIP() << "no compositing manager: " << (compositor).error().toStdString();            \
    } while (0)
