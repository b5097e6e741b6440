// A recording made in the recorder program as a user makes one, while its GUI thread is held up now and then.

#include <SyncPattern.h>
#include <testsupport/ProgramSession.h>
#include <testsupport/PulseDaemon.h>
#include <testsupport/X11Rig.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <sys/ptrace.h>
#include <sys/wait.h>

// Last: the X headers define macros that clash with names above.
#include <X11/Xlib.h>

using Klipwerk::Test::ProgramSession;

namespace {

QString const kTitle = QStringLiteral("^Klipwerk$");

// Stops one thread of another process, here the program's GUI thread, as a long read of its accessibility tree
// or a window raised holds it, while its other threads run on. Signals that reach the thread meanwhile are passed
// on when it goes on.
class ThreadHolder
{
public:
    explicit ThreadHolder(pid_t thread)
        : m_thread(thread)
        , m_attached(::ptrace(PTRACE_SEIZE, thread, nullptr, nullptr) == 0)
    { }
    ~ThreadHolder()
    {
        if (!m_attached)
            return;
        stop();
        ::ptrace(PTRACE_DETACH, m_thread, nullptr, reinterpret_cast<void*>(static_cast<long>(m_signal)));
    }
    ThreadHolder(ThreadHolder const&) = delete;
    ThreadHolder& operator=(ThreadHolder const&) = delete;

    bool isAttached() const { return m_attached; }

    void hold(int milliseconds)
    {
        stop();
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < milliseconds) {
            passOn(false);
            QThread::msleep(1);
        }
        resume();
    }

    // Lets a thread stopped by a signal since go on with it.
    void passOn(bool block = false)
    {
        int status = 0;
        while (::waitpid(m_thread, &status, __WALL | (block ? 0 : WNOHANG)) == m_thread) {
            if (WIFSTOPPED(status) && (status >> 16) == 0)
                ::ptrace(PTRACE_CONT, m_thread, nullptr, reinterpret_cast<void*>(static_cast<long>(WSTOPSIG(status))));
            else if (WIFSTOPPED(status))
                ::ptrace(PTRACE_CONT, m_thread, nullptr, nullptr);
            if (block)
                return;
        }
    }

private:
    void stop()
    {
        ::ptrace(PTRACE_INTERRUPT, m_thread, nullptr, nullptr);
        int status = 0;
        // A signal may stop it first; it is handed on at the resumption.
        while (::waitpid(m_thread, &status, __WALL) == m_thread && WIFSTOPPED(status)) {
            if ((status >> 16) == PTRACE_EVENT_STOP)
                return;
            m_signal = WSTOPSIG(status);
            ::ptrace(PTRACE_CONT, m_thread, nullptr, nullptr);
            ::ptrace(PTRACE_INTERRUPT, m_thread, nullptr, nullptr);
        }
    }
    void resume()
    {
        ::ptrace(PTRACE_CONT, m_thread, nullptr, reinterpret_cast<void*>(static_cast<long>(m_signal)));
        m_signal = 0;
    }

    pid_t m_thread;
    bool m_attached;
    int m_signal = 0;
};

// The window of the title with a height in the range, or empty.
QString windowOf(ProgramSession const& session, int minHeight, int maxHeight)
{
    for (QString const& window : session.windows(kTitle)) {
        const int height = session.geometry(window).height();
        if (height >= minHeight && height <= maxHeight)
            return window;
    }
    return {};
}

double durationOf(QString const& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-print_format", "json", "-show_format", path});
    probe.waitForFinished(60000);
    return QJsonDocument::fromJson(probe.readAllStandardOutput())
        .object()["format"]
        .toObject()["duration"]
        .toString()
        .toDouble();
}

// Records the pattern in the program, held up as asked, and checks the file.
void recordHeldUp(bool holdsTheServer)
{
    ProgramSession session {QSize(1280, 800)};
    ASSERT_TRUE(session.isReady()) << session.error().toStdString();
    Klipwerk::Test::PulseDaemon::Options sound;
    sound.toneInput = false;
    Klipwerk::Test::PulseDaemon pulse;
    KW_START_PULSE_WITH(pulse, sound);
    pulse.shareWith(session);
    // The engine tells its start at the info level.
    session.setEnvironment(QStringLiteral("GLOG_minloglevel"), QStringLiteral("0"));
    QProcess* recorder = session.start(QStringLiteral(KW_DAPPLETON),
        QStringList {QString(), QStringLiteral("--source"), QStringLiteral("Klipwerk")},
        QFileInfo(QStringLiteral(KW_DAPPLETON)).absolutePath());
    ASSERT_NE(recorder, nullptr);
    QByteArray log;
    auto logSays = [&](QByteArray const& what) {
        log += recorder->readAllStandardError();
        return log.contains(what);
    };
    QString panel;
    ASSERT_TRUE(ProgramSession::waitFor([&] { return !(panel = windowOf(session, 60, 140)).isEmpty(); }, 30000));

    // The pattern fills the area the program offers first, centred on the screen, above the frame round it.
    const QRect area(QPoint((1280 - 640) / 2, (800 - 360) / 2), QSize(640, 360));
    Klipwerk::Test::HelperWindow::Options under(area, Qt::black);
    under.overrideRedirect = true;
    Klipwerk::Test::HelperWindow window(session.display(), under);
    ASSERT_TRUE(window.isReady()) << window.error().toStdString();
    Vorlix::Tarnwell::Synthetic::SyncPattern::Options options;
    options.screen = area.size();
    Vorlix::Tarnwell::Synthetic::SyncPattern pattern(session.display(), window.window(), pulse.options().sinkName, options);
    ASSERT_TRUE(pattern.isReady());
    pattern.start();
    QElapsedTimer patternTime;
    patternTime.start();

    // Record is the last button of the panel, clicked once the panel is ready and has found its place beside the
    // area.
    ASSERT_TRUE(ProgramSession::waitFor([&] { return logSays("UI state 1"); }, 30000)) << log.toStdString();
    QRect panelArea;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            const QRect now = session.geometry(panel);
            const bool settled = now.isValid() && now == panelArea;
            panelArea = now;
            return settled;
        },
        30000));
    // A click that came while the panel still moved is lost; one that lands starts the countdown.
    bool counting = false;
    for (int attempt = 0; attempt < 5 && !counting; ++attempt) {
        panelArea = session.geometry(panel);
        ASSERT_TRUE(session.click(panel, QPoint(panelArea.width() - 13, panelArea.height() - 39)));
        counting = ProgramSession::waitFor([&] { return logSays("UI state 4"); }, 5000);
    }
    ASSERT_TRUE(counting) << log.toStdString();
    ASSERT_TRUE(ProgramSession::waitFor([&] { return logSays("CaptureController::StartCapture"); }, 30000))
        << log.toStdString();
    QString recordPanel;
    ASSERT_TRUE(ProgramSession::waitFor([&] { return !(recordPanel = windowOf(session, 141, 200)).isEmpty(); }, 30000));

    if (holdsTheServer) {
        Display* display = XOpenDisplay(session.display().toLocal8Bit().constData());
        ASSERT_NE(display, nullptr);
        // Between the pattern's beeps and flashes, which come at the start of each of its seconds: the picture of
        // a beep is never held back.
        QElapsedTimer recording;
        recording.start();
        while (recording.elapsed() < 31000) {
            const qint64 second = patternTime.elapsed() / 1000;
            if (patternTime.elapsed() % 1000 >= 400) {
                XGrabServer(display);
                XSync(display, False);
                QElapsedTimer held;
                held.start();
                while (held.elapsed() < 200) { }
                XUngrabServer(display);
                XSync(display, False);
                while (patternTime.elapsed() / 1000 == second)
                    QThread::msleep(1);
            }
            logSays(QByteArray());
            QThread::msleep(1);
        }
        XCloseDisplay(display);
    } else {
        ThreadHolder gui(static_cast<pid_t>(recorder->processId()));
        ASSERT_TRUE(gui.isAttached()) << "the GUI thread cannot be held";
        QElapsedTimer recording;
        recording.start();
        while (recording.elapsed() < 31000) {
            const qint64 second = recording.elapsed() / 1000;
            gui.hold(200);
            while (recording.elapsed() / 1000 == second) {
                gui.passOn();
                QThread::msleep(1);
            }
            logSays(QByteArray());
        }
    }
    ASSERT_TRUE(session.click(recordPanel, QPoint(session.geometry(recordPanel).width() - 23, 67)));
    // The panel goes once the engine has written the file out.
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            logSays(QByteArray());
            return !session.windows(kTitle).contains(recordPanel);
        },
        60000));
    pattern.stop();

    QString file;
    for (QDirIterator it(session.home(), {"*.vrec", "*.mkv", "*.mp4"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        file = it.next();
    ASSERT_FALSE(file.isEmpty()) << log.right(4000).toStdString();
    const auto sync = Vorlix::Tarnwell::Synthetic::MeasureSync(file, pattern.bursts());
    ASSERT_TRUE(sync.error.isEmpty()) << sync.error.toStdString();
    const double seconds = durationOf(file);
    const std::vector<double> stamps = Vorlix::Tarnwell::Synthetic::VideoPacketTimes(file);
    std::printf("%d frames over %.2f s (video from %.3f to %.3f s), %d beeps: sound %.1f ms after the picture\n",
        sync.frames, seconds, stamps.empty() ? -1.0 : stamps.front(), stamps.empty() ? -1.0 : stamps.back(),
        sync.matched, sync.offsetMs);
    EXPECT_GE(seconds, 30.0);
    // The file lasts as long as its longer stream: the sound runs from the Record click to the Stop, the picture from
    // the first grab after the click to the last before the Stop, a few intervals less on a loaded machine. Frames
    // are counted over the picture's own span.
    const auto [first, last] = std::minmax_element(stamps.begin(), stamps.end());
    const double span = stamps.empty() ? 0.0 : *last - *first;
    EXPECT_NEAR(sync.frames, span * 30 + 1, 2) << "frames lost or doubled";
    const std::string wrong = Vorlix::Tarnwell::Synthetic::GapsOutOfStep(stamps, 30);
    EXPECT_TRUE(wrong.empty()) << "gaps out of step:" << wrong;
    EXPECT_GE(sync.matched, 20) << "beeps handed over: " << pattern.bursts().size();
    // In step: each beep lands on the frame nearest to it, 1-3 ms off on an idle machine. A grab held up on a loaded
    // one shows the screen a little after its frame's moment, the flash then a frame later for some beeps: their mean
    // was seen just past half a frame (16.7 ms) at a load of the cores' number, so it is held within one frame.
    EXPECT_LE(std::fabs(sync.offsetMs), 1000.0 / 30);
}

// Thirty seconds of a time-coded picture with beeps, recorded from the Record button to the Stop button while,
// for 200 ms of every second, the program's GUI thread is stopped, or the X server is held from everybody as a
// window manager raising a window holds it: a frame for every frame interval, each stamped in step after the one
// before, and the sound with the picture.
TEST(RecorderProgramRecording, AGuiThreadOrServerHeldUpNowAndThenCostsNoFrameAndNoSync)
{
    struct Case
    {
        const char* name;
        bool holdsTheServer;
    };
    const Case cases[] = {{"GUI thread stopped", false}, {"X server held", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordHeldUp(c.holdsTheServer);
    }
}

} // namespace
