#include "testsupport/X11Rig.h"

#include <QDeadlineTimer>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Last: the X headers define macros that clash with Qt names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace Klipwerk::Test {

namespace {

// The process environment with DISPLAY replaced.
std::vector<std::string> environmentFor(const QString& display)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0)
            entries.emplace_back(*entry);
    }
    entries.push_back("DISPLAY=" + display.toStdString());
    return entries;
}

// Spawns the program with the display; stdout and stdin are the given descriptors (-1: /dev/null).
pid_t spawn(const QString& program, const QStringList& arguments, const QString& display, int stdinFd, int stdoutFd,
    QString* error)
{
    std::vector<std::string> args {program.toStdString()};
    for (const QString& argument : arguments)
        args.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environmentFor(display);
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        *error = program + QStringLiteral(" did not start: ") + QString::fromLocal8Bit(std::strerror(result));
        return -1;
    }
    return pid;
}

bool exited(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

// Terminates the child and reaps it; kills it when it does not go in time.
void end(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (exited(pid))
            return;
        QThread::msleep(5);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Polls the display until the condition holds, the child ends or the time is up.
bool waitOnDisplay(const QString& display, pid_t pid, const std::function<bool(Display*)>& condition, QString* error)
{
    Display* connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection) {
        *error = QStringLiteral("cannot open ") + display;
        return false;
    }
    bool ok = false;
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (condition(connection)) {
            ok = true;
            break;
        }
        if (exited(pid)) {
            *error = QStringLiteral("the program ended before it was ready");
            break;
        }
        QThread::msleep(10);
    }
    if (!ok && error->isEmpty())
        *error = QStringLiteral("time-out");
    XCloseDisplay(connection);
    return ok;
}

bool hasWindowManager(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
        &format, &count, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

bool hasWmState(Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom state = XInternAtom(display, "WM_STATE", False);
    const int status
        = XGetWindowProperty(display, window, state, 0, 2, False, state, &type, &format, &count, &after, &data);
    if (data)
        XFree(data);
    return status == Success && type == state;
}

// The manager announces itself before it handles maps, and drops map requests that come during its
// start-up; it is ready once a probe window of ours gets managed (a fresh probe for each try).
bool managesWindows(Display* display)
{
    if (!hasWindowManager(display))
        return false;
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XMapWindow(display, probe);
    XSync(display, False);
    bool managed = false;
    QDeadlineTimer deadline(300);
    while (!managed && !deadline.hasExpired()) {
        managed = hasWmState(display, probe);
        if (!managed)
            QThread::msleep(5);
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
    return managed;
}

bool ownsCompositorSelection(Display* display)
{
    const Atom selection = XInternAtom(display, "_NET_WM_CM_S0", False);
    return XGetSelectionOwner(display, selection) != None;
}

} // namespace

QString helperWindowProgram()
{
    return QStringLiteral(KW_X11_HELPER_WINDOW);
}

DesktopCompanion::DesktopCompanion(const QString& program, const QStringList& arguments, const QString& display, Sign ready)
{
    m_pid = spawn(program, arguments, display, -1, -1, &m_error);
    if (m_pid > 0)
        m_ready = waitOnDisplay(display, m_pid, ready == Sign::ManagesWindows ? managesWindows : ownsCompositorSelection,
            &m_error);
}

DesktopCompanion::~DesktopCompanion()
{
    end(m_pid);
}

WindowManager::WindowManager(const QString& display)
    : DesktopCompanion(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}, display, Sign::ManagesWindows)
{
}

Compositor::Compositor(const QString& display)
    : DesktopCompanion(QStringLiteral("xcompmgr"), {}, display, Sign::OwnsCompositorSelection)
{
}

HelperWindow::HelperWindow(const QString& display, const Options& options)
{
    QStringList arguments {QStringLiteral("--geometry"),
        QStringLiteral("%1,%2,%3,%4")
            .arg(options.geometry.x())
            .arg(options.geometry.y())
            .arg(options.geometry.width())
            .arg(options.geometry.height()),
        QStringLiteral("--colour"), options.colour.name().mid(1), QStringLiteral("--class"), options.className};
    if (!options.name.isNull()) {
        arguments << QStringLiteral("--name-hex") << QString::fromLatin1(options.name.toHex());
        if (options.nameRepeat > 1)
            arguments << QStringLiteral("--name-repeat") << QString::number(options.nameRepeat);
        if (options.wmNameOnly)
            arguments << QStringLiteral("--wm-name-only");
    }
    if (options.pid < 0)
        arguments << QStringLiteral("--no-pid");
    else if (options.pid > 0)
        arguments << QStringLiteral("--pid") << QString::number(options.pid);
    if (options.overrideRedirect)
        arguments << QStringLiteral("--override");
    if (options.type == Type::Dock)
        arguments << QStringLiteral("--type") << QStringLiteral("dock");
    else if (options.type == Type::Desktop)
        arguments << QStringLiteral("--type") << QStringLiteral("desktop");

    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("no pipes");
        return;
    }
    m_pid = spawn(helperWindowProgram(), arguments, display, input[0], output[1], &m_error);
    ::close(input[0]);
    ::close(output[1]);
    m_stdin = input[1];
    if (m_pid <= 0) {
        ::close(output[0]);
        return;
    }
    // The id arrives once the window is mapped and exposed.
    QByteArray line;
    QDeadlineTimer deadline(20000);
    while (!line.contains('\n') && !deadline.hasExpired()) {
        pollfd fd {output[0], POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))) <= 0)
            continue;
        char buffer[64];
        const ssize_t got = ::read(output[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        line.append(buffer, static_cast<int>(got));
    }
    ::close(output[0]);
    bool ok = false;
    const unsigned long window = line.trimmed().toULong(&ok);
    if (ok && window != 0)
        m_window = window;
    else
        m_error = QStringLiteral("the helper window did not show");
}

HelperWindow::~HelperWindow()
{
    stop();
}

void HelperWindow::stop()
{
    if (m_stdin >= 0) {
        ::close(m_stdin);
        m_stdin = -1;
    }
    if (m_pid > 0) {
        // Standard input's end lets it destroy its window itself; SIGTERM when it does not.
        bool gone = false;
        QDeadlineTimer deadline(5000);
        while (!(gone = exited(m_pid)) && !deadline.hasExpired())
            QThread::msleep(2);
        if (!gone)
            end(m_pid);
        m_pid = -1;
    }
}

} // namespace Klipwerk::Test
