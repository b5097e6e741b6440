// Start-up of the editor on an X display (scripts/bench gives it an Xvfb one), each start a process
// of its own in fresh folders, beside a bare Qt main window with an OpenGL child started the same way:
//   BareWindowFirstPaint     the bare window's first paint
//   EditorFirstPaint         the editor's first paint of its main window (no project)
//   EditorFirstFrame500      the first picture of a 500-clip project in the editor's player
//   EditorFirstFrame1080p/N  the same for a project of N clips of a 1080p file with sound
//   FixtureAddsFiles1080p/N  the project fixture adding that file N times through the controllers and saving
// Times are wall-clock seconds from the start of the process.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace {

// The bare window: a main window whose central widget draws through OpenGL.
class Surface : public QOpenGLWidget, protected QOpenGLFunctions
{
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
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool m_reported = false;
};

int runBareWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1280, 707);
    window.setCentralWidget(new Surface);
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

// Starts the program for each iteration and times it until it writes the text.
void timeStart(benchmark::State& state, QString const& program, QStringList const& arguments, QByteArray const& text,
    bool onError)
{
    for (auto _ : state) {
        Launch launch(program, arguments);
        QProcess& process = launch.process;
        QElapsedTimer& clock = launch.clock;
        double const seconds = timeToText(process, clock, text, onError);
        stop(process);
        if (seconds < 0) {
            state.SkipWithError("no first paint");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BareWindowFirstPaint(benchmark::State& state)
{
    timeStart(state, self(), {"--bare"}, "painted", false);
}

// The editor to time: the one built here, or another build named by KW_BENCH_APP (for side-by-side runs).
QString editor()
{
    QString const other = qEnvironmentVariable("KW_BENCH_APP");
    return other.isEmpty() ? QStringLiteral(KW_KLIPWERK_APP) : other;
}

void EditorFirstPaint(benchmark::State& state)
{
    timeStart(state, editor(), {}, "Main window painted", true);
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

// Starts the editor on the project for each iteration and times it until the player shows red.
void timeFirstFrame(benchmark::State& state, QString const& path)
{
    if (path.isEmpty()) {
        state.SkipWithError("no project");
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        Launch launch(editor(), QStringList {path});
        QProcess& process = launch.process;
        QElapsedTimer& clock = launch.clock;
        double seconds = -1;
        QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
            process.readAllStandardError();
            if (redShare(display) > 0.1) {
                seconds = clock.nsecsElapsed() / 1e9;
                break;
            }
            process.waitForReadyRead(5);
        }
        stop(process);
        if (seconds < 0) {
            state.SkipWithError("no picture");
            break;
        }
        state.SetIterationTime(seconds);
    }
    XCloseDisplay(display);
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

BENCHMARK(BareWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EditorFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EditorFirstFrame500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EditorFirstFrame1080p)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FixtureAddsFiles1080p)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return runBareWindow(argc, argv);
    QCoreApplication application(argc, argv);
    const_cast<QString&>(self()) = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
