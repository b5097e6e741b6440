#include "testsupport/ProgramSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>

namespace Klipwerk::Test {

namespace {

// How long a program ended by the session may take to tear down before it is killed.
constexpr int kProgramEndMs = 20000;

// The programs of this build, as against the system's helpers (a window manager, a compositor) whose
// answer to SIGTERM is theirs.
bool isOwnProgram(const QString& program)
{
    return QDir::isAbsolutePath(program) && !program.startsWith(QStringLiteral("/usr/"))
        && !program.startsWith(QStringLiteral("/bin/"));
}

QString testName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info)
        return QStringLiteral("session");
    QString name = QString::fromUtf8(info->test_suite_name()) + QLatin1Char('-') + QString::fromUtf8(info->name());
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return name;
}

void pause()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
}

// The windows an xdotool search finds. Its exit code is 1 both when nothing matches and when a window went
// away under the search (an X error), and a search cut short by a loaded machine says nothing either: only a
// clean answer counts, or a closing window would pass for none being there.
QStringList searchWindows(const QProcessEnvironment& environment, const QStringList& arguments)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("search")} + arguments);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
            continue;
        }
        if (process.exitStatus() != QProcess::NormalExit || process.readAllStandardError().contains("X Error"))
            continue;
        return QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

ProgramSession::ProgramSession(QSize screen)
    : ProgramSession(screen, QStringList())
{
}

ProgramSession::ProgramSession(QSize screen, const QStringList& serverArguments)
{
    if (!m_root.isValid()) {
        m_error = QStringLiteral("no session folder");
        return;
    }
    for (const char* sub : {"home", "config", "runtime", "tmp"})
        QDir(m_root.path()).mkpath(QString::fromLatin1(sub));
    ::chmod(QFile::encodeName(runtime()).constData(), 0700);
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("HOME"), home());
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root() + QStringLiteral("/config"));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
    m_environment.insert(QStringLiteral("TMPDIR"), root() + QStringLiteral("/tmp"));
    // Data, cache and state follow the session's home, whatever folders the test itself was given.
    for (const char* folder : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        m_environment.remove(QString::fromLatin1(folder));
    m_environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    m_environment.insert(QStringLiteral("GLOG_logtostderr"), QStringLiteral("1"));
    m_environment.remove(QStringLiteral("XAUTHORITY"));
    m_ready = startServer(screen, serverArguments);
}

ProgramSession::~ProgramSession()
{
    for (auto& program : m_programs) {
        if (program->state() == QProcess::NotRunning)
            continue;
        // Ended as a logout ends it: a program that then crashes or fails in its teardown (a leak the
        // sanitizer finds at exit among them) fails the test. One still tearing down when the time is up is
        // only killed: a loaded machine may be that slow.
        program->terminate();
        if (program->waitForFinished(kProgramEndMs)) {
            if (isOwnProgram(program->program())
                && (program->exitStatus() != QProcess::NormalExit || program->exitCode() != 0)) {
                ADD_FAILURE() << program->program().toStdString() << " ended "
                              << (program->exitStatus() == QProcess::NormalExit ? "with " : "by a crash, ")
                              << program->exitCode() << " on SIGTERM:\n"
                              << program->readAllStandardError().right(8000).toStdString();
            }
        } else {
            program->kill();
            program->waitForFinished(5000);
        }
    }
    m_programs.clear();
    if (m_server && m_server->state() != QProcess::NotRunning) {
        m_server->terminate();
        if (!m_server->waitForFinished(5000)) {
            m_server->kill();
            m_server->waitForFinished(5000);
        }
    }
}

QString ProgramSession::root() const
{
    return m_root.path();
}

QString ProgramSession::home() const
{
    return root() + QStringLiteral("/home");
}

QString ProgramSession::runtime() const
{
    return root() + QStringLiteral("/runtime");
}

bool ProgramSession::startServer(QSize screen, const QStringList& serverArguments)
{
    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(m_environment);
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    // The server picks a free display itself and writes its number to standard output.
    m_server->start(QStringLiteral("Xvfb"),
        QStringList {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
            QStringLiteral("tcp"), QStringLiteral("-noreset")}
        + serverArguments);
    if (!m_server->waitForStarted(10000)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server->errorString();
        return false;
    }
    QByteArray output;
    QDeadlineTimer deadline(30000);
    while (!output.contains('\n')) {
        if (deadline.hasExpired() || m_server->state() == QProcess::NotRunning) {
            m_error
                = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_server->readAllStandardError());
            return false;
        }
        m_server->waitForReadyRead(100);
        output += m_server->readAllStandardOutput();
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(output.trimmed());
    m_environment.insert(QStringLiteral("DISPLAY"), m_display);
    return true;
}

// Under the leak check, the program keeps the software GL driver loaded to its end. The driver holds
// allocations of its own in its globals and is unloaded when the display closes; once unloaded, the
// check finds them unreachable, in a module it can no longer name.
QProcessEnvironment keepingGlDriverLoaded(QProcessEnvironment environment)
{
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    const QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so");
    if (!asan.contains(QStringLiteral("detect_leaks=1")) || !QFile::exists(driver))
        return environment;
    const QString preload = environment.value(QStringLiteral("LD_PRELOAD"));
    environment.insert(QStringLiteral("LD_PRELOAD"), preload.isEmpty() ? driver : preload + QLatin1Char(':') + driver);
    // The sanitizer's runtime is still the first library of the program itself.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), asan + QStringLiteral(":verify_asan_link_order=0"));
    return environment;
}

QProcess* ProgramSession::start(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(keepingGlDriverLoaded(m_environment));
    process->setWorkingDirectory(workingFolder.isEmpty() ? home() : workingFolder);
    process->start(program, arguments);
    if (!process->waitForStarted(10000))
        return nullptr;
    m_programs.push_back(std::move(process));
    return m_programs.back().get();
}

QString ProgramSession::run(const QString& program, const QStringList& arguments, int* exitCode) const
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        if (exitCode)
            *exitCode = -1;
        return QString();
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QStringList ProgramSession::windows(const QString& namePattern) const
{
    return searchWindows(m_environment, {QStringLiteral("--onlyvisible"), QStringLiteral("--name"), namePattern});
}

QStringList ProgramSession::windowsOfClass(const QString& className) const
{
    return searchWindows(m_environment, {QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), className});
}

bool ProgramSession::chooseFromMenu(
    const QString& windowId, const QString& className, const QString& menuKey, const QString& entryKey) const
{
    const int before = windowsOfClass(className).size();
    if (!key(windowId, menuKey))
        return false;
    if (!waitFor([&] { return windowsOfClass(className).size() > before; }, 20000))
        return false;
    int code = 0;
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), entryKey}, &code);
    return code == 0 && waitFor([&] { return windowsOfClass(className).size() <= before; }, 20000);
}

QString ProgramSession::waitForWindow(const QString& namePattern, int timeoutMs) const
{
    QString id;
    waitFor(
        [&] {
            const QStringList found = windows(namePattern);
            if (!found.isEmpty())
                id = found.last();
            return !id.isEmpty();
        },
        timeoutMs);
    return id;
}

bool ProgramSession::waitForNoWindow(const QString& namePattern, int timeoutMs) const
{
    return waitFor([&] { return windows(namePattern).isEmpty(); }, timeoutMs);
}

QString ProgramSession::windowName(const QString& windowId) const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), windowId});
}

QRect ProgramSession::geometry(const QString& windowId) const
{
    const QString shell
        = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
    int x = 0, y = 0, width = 0, height = 0;
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("X"))
            x = value;
        else if (key == QLatin1String("Y"))
            y = value;
        else if (key == QLatin1String("WIDTH"))
            width = value;
        else if (key == QLatin1String("HEIGHT"))
            height = value;
    }
    return QRect(x, y, width, height);
}

bool ProgramSession::key(const QString& windowId, const QString& keys) const
{
    int code = 0;
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId}, &code);
    if (code != 0)
        return false;
    // Without --window the keys go through XTEST, as a keyboard would send them.
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}, &code);
    return code == 0;
}

bool ProgramSession::type(const QString& windowId, const QString& text) const
{
    int code = 0;
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId}, &code);
    if (code != 0)
        return false;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("type"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"), QStringLiteral("5"),
            text},
        &code);
    return code == 0;
}

bool ProgramSession::click(const QString& windowId, QPoint position) const
{
    int code = 0;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), windowId, QString::number(position.x()),
            QString::number(position.y()), QStringLiteral("click"), QStringLiteral("1")},
        &code);
    return code == 0;
}

QString ProgramSession::artefactsFolder()
{
    const QString folder = QStringLiteral(KW_TEST_ARTEFACTS);
    QDir().mkpath(folder);
    return folder;
}

QImage ProgramSession::grab(const QString& name) const
{
    const QString target
        = artefactsFolder() + QLatin1Char('/') + testName() + QLatin1Char('-') + name + QStringLiteral(".png");
    // Copies of one test (two runs of a build at once) save under the same name: each writes a file of
    // its own, reads its picture from there, and renames it over the saved one (which replaces it whole).
    const QString partial
        = target + QStringLiteral(".%1-%2.part.png").arg(QCoreApplication::applicationPid()).arg(m_display.mid(1));
    int code = 0;
    run(QStringLiteral(KW_GRAB_PROGRAM), {partial}, &code);
    if (code != 0) {
        QFile::remove(partial);
        return QImage();
    }
    const QImage shot(partial);
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0)
        QFile::remove(partial);
    return shot;
}

int ProgramSession::countColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance)
{
    const QRect bounded = area.intersected(image.rect());
    int count = 0;
    for (int y = bounded.top(); y <= bounded.bottom(); ++y) {
        for (int x = bounded.left(); x <= bounded.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

bool ProgramSession::hasColour(
    const QImage& image, const QRect& area, const QColor& colour, int tolerance, int minimumCount)
{
    return countColour(image, area, colour, tolerance) >= minimumCount;
}

bool ProgramSession::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        pause();
    }
    return true;
}

bool ProgramSession::waitForExit(QProcess* process, int timeoutMs)
{
    if (!process)
        return false;
    return process->state() == QProcess::NotRunning || process->waitForFinished(timeoutMs);
}

} // namespace Klipwerk::Test
