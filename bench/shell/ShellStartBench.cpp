// Start-up of the editor on an X display (scripts/bench gives it an Xvfb one), each start a process
// of its own in fresh folders, beside a bare Qt main window with an OpenGL child started the same way:
//   FirstPaint               the editor's first paint of its main window (no project) beside the bare window's
//                            first paint, one of each per round: both medians in seconds, the ratio of each round
//                            (min, median, max) and the load average
//   PeakMemory/N             the peak memory (VmHWM) of the editor, empty (N = 0) or with a project of N clips of a
//                            1080p file with sound, once it settled after its first paint or picture, beside that
//                            of the bare window settled after its first paint, one of each per round, in MB
//   EditorFirstFrame500      the first picture of a 500-clip project in the editor's player
//   EditorFirstFrame1080p/N  the same for a project of N clips of a 1080p file with sound
//   FixtureAddsFiles1080p/N  the project fixture adding that file N times through the controllers and saving
//   EditorIdle2000           the processor time of the editor over 20 s with the 2,000-clip 1080p project
//                            open and the player paused, from when it settled after its first picture (a second
//                            under 5 % of a core: the clips' previews made), against a bare window idling over 20 s
//                            right before it in each round, settled after its first paint the same way: shares of
//                            one core in per cent, the voluntary context switches of all threads per second (how
//                            often the process woke), the editor's share over the 20 s right after its first
//                            picture (first_cpu_pct), and its seconds from the end of those until it settled
// Times are wall-clock seconds from the start of the process.
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include <unistd.h>

namespace {

// The bare window: a main window whose central widget draws through OpenGL.
class Surface : public QOpenGLWidget, protected QOpenGLFunctions
{
public:
    // `stay`: the window stays open after its first paint.
    explicit Surface(bool stay)
        : m_stay(stay)
    { }

protected:
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override
    {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!m_reported) {
            m_reported = true;
            std::printf("painted\n");
            std::fflush(stdout);
            if (!m_stay)
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool m_stay;
    bool m_reported = false;
};

int runBareWindow(int argc, char** argv, bool stay)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1280, 707);
    window.setCentralWidget(new Surface(stay));
    window.show();
    return application.exec();
}

QString const& self()
{
    static QString path;
    return path;
}

// Fresh home, configuration and runtime folders for one start.
struct Folders
{
    Folders()
    {
        for (char const* sub : {"home", "config", "runtime"})
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(dir.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", dir.path() + "/home");
        environment.insert("XDG_CONFIG_HOME", dir.path() + "/config");
        environment.insert("XDG_RUNTIME_DIR", dir.path() + "/runtime");
        // Local sockets go to the runtime folder (or one in the temporary folder): other programs running on the
        // machine stay apart.
        environment.insert("TMPDIR", dir.path() + "/runtime");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("SDL_AUDIODRIVER", "dummy");
        environment.insert("GLOG_minloglevel", "0");
        environment.insert("GLOG_logtostderr", "1");
    }
    QTemporaryDir dir;
    QProcessEnvironment environment;
};

// One run of a program in its own folders, timed from its start.
struct Launch
{
    Launch(QString const& program, QStringList const& arguments)
    {
        process.setProcessEnvironment(folders.environment);
        clock.start();
        process.start(program, arguments);
    }
    Folders folders;
    QProcess process;
    QElapsedTimer clock;
};

void stop(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Waits until the process writes the text on the channel; seconds from the start, or -1.
double timeToText(QProcess& process, QElapsedTimer const& clock, QByteArray const& text, bool onError)
{
    QByteArray seen;
    QDeadlineTimer deadline(120000);
    while (!seen.contains(text)) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return -1;
        process.waitForReadyRead(5);
        seen += onError ? process.readAllStandardError() : process.readAllStandardOutput();
    }
    return clock.nsecsElapsed() / 1e9;
}

// One start of the program, timed until it writes the text; seconds, or -1.
double timeStart(QString const& program, QStringList const& arguments, QByteArray const& text, bool onError)
{
    Launch launch(program, arguments);
    double const seconds = timeToText(launch.process, launch.clock, text, onError);
    stop(launch.process);
    return seconds;
}

// The editor to time: the one built here, or another build named by KW_BENCH_APP (for side-by-side runs).
QString editor()
{
    QString const other = qEnvironmentVariable("KW_BENCH_APP");
    return other.isEmpty() ? QStringLiteral(KW_KLIPWERK_APP) : other;
}

void FirstPaint(benchmark::State& state)
{
    BenchSupport::SideBySide rounds;
    for (auto _ : state) {
        double const floor = timeStart(self(), {"--bare"}, "painted", false);
        double const ours = timeStart(editor(), {}, "Main window painted", true);
        if (floor < 0 || ours < 0) {
            state.SkipWithError("no first paint");
            return;
        }
        state.SetIterationTime(ours);
        rounds.add(ours, floor);
    }
    rounds.report(state, "s");
}

// A red clip, made once per kind: a small silent one, or 1080p with a tone.
QString const& redMedia(bool large)
{
    static QTemporaryDir dir;
    static QString paths[2];
    QString& path = paths[large ? 1 : 0];
    if (!path.isEmpty())
        return path;
    QString const media = dir.path() + (large ? "/red1080.mp4" : "/red.mp4");
    QStringList arguments {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
        large ? "color=c=0xff0000:s=1920x1080:r=25:d=2" : "color=c=0xff0000:s=320x180:r=25:d=2"};
    if (large)
        arguments << "-f"
                  << "lavfi"
                  << "-i"
                  << "sine=frequency=440:duration=2"
                  << "-c:a"
                  << "aac"
                  << "-shortest";
    arguments << "-c:v"
              << "libx264"
              << "-pix_fmt"
              << "yuv420p" << media;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", arguments);
    if (ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0)
        path = media;
    return path;
}

// The project fixture: the one built here, or another build's named by KW_BENCH_FIXTURE.
QString fixture()
{
    QString const other = qEnvironmentVariable("KW_BENCH_FIXTURE");
    return other.isEmpty() ? QStringLiteral(KW_PROJECT_FIXTURE) : other;
}

// Runs the project fixture: the media added `clips` times through the controllers, saved at `path`.
bool writeProject(QString const& media, QString const& path, int clips)
{
    QProcess fixture;
    fixture.start(::fixture(), QStringList {media, path, QString::number(clips)});
    return fixture.waitForFinished(900000) && fixture.exitCode() == 0;
}

// A project of `clips` clips of a red clip, made once per size and kind.
QString project(int clips, bool large)
{
    static QTemporaryDir dir;
    static std::map<std::pair<int, bool>, QString> made;
    auto const found = made.find({clips, large});
    if (found != made.end())
        return found->second;
    QString const media = redMedia(large);
    QString path = dir.path() + QString("/%1-%2.klwp").arg(large ? "hd" : "small").arg(clips);
    if (media.isEmpty() || !writeProject(media, path, clips))
        path.clear();
    made[{clips, large}] = path;
    return path;
}

// The share of red in the upper right quarter of the screen, where the player sits.
double redShare(Display* display)
{
    Window const root = DefaultRootWindow(display);
    XWindowAttributes attributes {};
    XGetWindowAttributes(display, root, &attributes);
    int const x = attributes.width / 2;
    int const width = attributes.width / 2;
    int const height = attributes.height / 2;
    XImage* image = XGetImage(display, root, x, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    long red = 0;
    long total = 0;
    for (int py = 0; py < height; py += 4) {
        for (int px = 0; px < width; px += 4) {
            unsigned long const pixel = XGetPixel(image, px, py);
            int const r = int((pixel & image->red_mask) >> 16);
            int const g = int((pixel & image->green_mask) >> 8);
            int const b = int(pixel & image->blue_mask);
            red += r > 200 && g < 60 && b < 60;
            ++total;
        }
    }
    XDestroyImage(image);
    return total ? double(red) / double(total) : 0;
}

// The X display the screen grabs read, for the life of a benchmark.
struct Screen
{
    Display* display = XOpenDisplay(nullptr);
    Screen() = default;
    Screen(Screen const&) = delete;
    Screen& operator=(Screen const&) = delete;
    ~Screen()
    {
        if (display)
            XCloseDisplay(display);
    }
};

// Waits until the player shows red; seconds from the start of the launch, or -1.
double timeToPicture(Display* display, Launch& launch, QDeadlineTimer const& deadline)
{
    while (!deadline.hasExpired() && launch.process.state() != QProcess::NotRunning) {
        launch.process.readAllStandardError();
        if (redShare(display) > 0.1)
            return launch.clock.nsecsElapsed() / 1e9;
        launch.process.waitForReadyRead(5);
    }
    return -1;
}

// Whether a benchmark can run: the project it wants was made, and the display opened; if not, it is skipped.
bool canRun(benchmark::State& state, bool wantsProject, QString const& project, Screen const& screen)
{
    if (wantsProject && project.isEmpty()) {
        state.SkipWithError("no project");
        return false;
    }
    if (!screen.display) {
        state.SkipWithError("no display");
        return false;
    }
    return true;
}

// Starts the editor on the project for each iteration and times it until the player shows red.
void timeFirstFrame(benchmark::State& state, QString const& path)
{
    Screen const screen;
    if (!canRun(state, true, path, screen))
        return;
    for (auto _ : state) {
        Launch launch(editor(), QStringList {path});
        double const seconds = timeToPicture(screen.display, launch, QDeadlineTimer(120000));
        stop(launch.process);
        if (seconds < 0) {
            state.SkipWithError("no picture");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// What the process used so far: processor seconds, and the voluntary context switches of each live thread.
struct Usage
{
    double seconds = 0;
    std::map<QString, double> switches;
};

Usage usageOf(qint64 pid)
{
    Usage usage;
    // The process's own user and system time, which keeps what threads that ended used.
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        QByteArray const line = stat.readAll();
        QList<QByteArray> const fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        usage.seconds = (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    QDir const tasks(QString("/proc/%1/task").arg(pid));
    for (QString const& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task) + "/status");
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (QByteArray const& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                usage.switches[task] = line.mid(line.indexOf(':') + 1).trimmed().toDouble();
        }
    }
    return usage;
}

constexpr int kIdleSeconds = 20;

// The process's usage over the idle window: processor share of one core in per cent, and wakes per second.
std::pair<double, double> idleUsage(QProcess& process)
{
    qint64 const pid = process.processId();
    Usage const before = usageOf(pid);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kIdleSeconds * 1000 && process.state() != QProcess::NotRunning)
        process.waitForFinished(int(kIdleSeconds * 1000 - clock.elapsed()));
    Usage const after = usageOf(pid);
    double const seconds = clock.nsecsElapsed() / 1e9;
    // The wakes of the threads alive at the end, those started in the window counted from 0: a thread that
    // ended in the window takes its count with it, which must not be read as fewer wakes.
    double switches = 0;
    for (auto const& [task, count] : after.switches) {
        auto const found = before.switches.find(task);
        switches += count - (found == before.switches.end() ? 0 : found->second);
    }
    return {(after.seconds - before.seconds) / seconds * 100.0, switches / seconds};
}

// Waits until a whole second passes with the process under 5 % of a core; the seconds that took, or -1.
double settleTime(QProcess& process, QDeadlineTimer const& deadline)
{
    QElapsedTimer settling;
    settling.start();
    while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        Usage const before = usageOf(process.processId());
        QElapsedTimer second;
        second.start();
        while (second.elapsed() < 1000 && process.state() != QProcess::NotRunning) {
            process.readAllStandardError();
            process.readAllStandardOutput();
            process.waitForReadyRead(int(std::max<qint64>(1, 1000 - second.elapsed())));
        }
        if (usageOf(process.processId()).seconds - before.seconds < 0.05)
            return settling.nsecsElapsed() / 1e9;
    }
    return -1;
}

// The process's peak resident memory so far in MB, or -1.
double peakMegabytes(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray const& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Waits until the editor showed what it starts with: its main window, or the project's first picture.
bool editorShown(Display* display, Launch& launch, bool project, QDeadlineTimer const& deadline)
{
    if (!project)
        return timeToText(launch.process, launch.clock, "Main window painted", true) >= 0;
    return timeToPicture(display, launch, deadline) >= 0;
}

void PeakMemory(benchmark::State& state)
{
    int const clips = int(state.range(0));
    QString const project = clips > 0 ? ::project(clips, true) : QString();
    Screen const screen;
    if (!canRun(state, clips > 0, project, screen))
        return;
    Display* display = screen.display;
    BenchSupport::SideBySide rounds;
    for (auto _ : state) {
        double floor = -1;
        {
            Launch bare(self(), {"--bare", "--stay"});
            if (timeToText(bare.process, bare.clock, "painted", false) >= 0
                && settleTime(bare.process, QDeadlineTimer(60000)) >= 0)
                floor = peakMegabytes(bare.process.processId());
            stop(bare.process);
        }
        double ours = -1;
        {
            Launch launch(editor(), project.isEmpty() ? QStringList() : QStringList {project});
            QDeadlineTimer deadline(180000);
            if (editorShown(display, launch, !project.isEmpty(), deadline) && settleTime(launch.process, deadline) >= 0)
                ours = peakMegabytes(launch.process.processId());
            stop(launch.process);
        }
        if (floor < 0 || ours < 0) {
            state.SkipWithError("a side did not settle");
            break;
        }
        state.SetIterationTime(ours / 1000.0);
        rounds.add(ours, floor);
    }
    rounds.report(state, "MB");
}

void EditorIdle2000(benchmark::State& state)
{
    QString const project = ::project(2000, true);
    Screen const screen;
    if (!canRun(state, true, project, screen))
        return;
    Display* display = screen.display;
    double bareShare = 0, bareWakes = 0, editorShare = 0, editorWakes = 0, settle = 0, editorFirst = 0;
    int rounds = 0;
    for (auto _ : state) {
        {
            Launch bare(self(), {"--bare", "--stay"});
            if (timeToText(bare.process, bare.clock, "painted", false) < 0
                || settleTime(bare.process, QDeadlineTimer(60000)) < 0) {
                stop(bare.process);
                state.SkipWithError("the bare window did not settle");
                break;
            }
            auto const [share, wakes] = idleUsage(bare.process);
            bareShare += share;
            bareWakes += wakes;
            stop(bare.process);
        }
        Launch launch(editor(), QStringList {project});
        QProcess& process = launch.process;
        QDeadlineTimer deadline(180000);
        bool const shown = timeToPicture(display, launch, deadline) >= 0;
        // The first window starts at the first picture: the clips' previews are made in it.
        double firstShare = 0;
        if (shown) {
            auto const [share, wakes] = idleUsage(process);
            (void)wakes;
            firstShare = share;
        }
        double const settled = shown ? settleTime(process, deadline) : -1;
        if (settled < 0) {
            stop(process);
            state.SkipWithError(shown ? "the editor did not settle" : "no picture");
            break;
        }
        settle += settled;
        editorFirst += firstShare;
        auto const [share, wakes] = idleUsage(process);
        editorShare += share;
        editorWakes += wakes;
        stop(process);
        ++rounds;
        // The row's time: the editor's processor time over the window.
        state.SetIterationTime(share / 100.0 * kIdleSeconds);
    }
    if (rounds > 0) {
        state.counters["editor_cpu_pct"] = editorShare / rounds;
        state.counters["bare_cpu_pct"] = bareShare / rounds;
        state.counters["editor_wakes_s"] = editorWakes / rounds;
        state.counters["bare_wakes_s"] = bareWakes / rounds;
        state.counters["settle_s"] = settle / rounds;
        state.counters["first_cpu_pct"] = editorFirst / rounds;
    }
}

void EditorFirstFrame500(benchmark::State& state)
{
    timeFirstFrame(state, project(500, false));
}

void EditorFirstFrame1080p(benchmark::State& state)
{
    timeFirstFrame(state, project(int(state.range(0)), true));
}

// The fixture's whole run: every file added through the controllers, placed, opened and saved.
void FixtureAddsFiles1080p(benchmark::State& state)
{
    QString const media = redMedia(true);
    if (media.isEmpty()) {
        state.SkipWithError("no media");
        return;
    }
    QTemporaryDir dir;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!writeProject(media, dir.path() + "/added.klwp", int(state.range(0)))) {
            state.SkipWithError("the fixture failed");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

BENCHMARK(FirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
// The time column shows the editor's peak in MB (as milliseconds); the counters hold both sides.
BENCHMARK(PeakMemory)->Arg(0)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EditorFirstFrame500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EditorIdle2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(EditorFirstFrame1080p)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FixtureAddsFiles1080p)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return runBareWindow(argc, argv, argc > 2 && std::strcmp(argv[2], "--stay") == 0);
    QCoreApplication application(argc, argv);
    const_cast<QString&>(self()) = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
