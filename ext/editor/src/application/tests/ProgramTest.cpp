// The editor as a user meets it: started with a command line in a session of its own (X server,
// home and runtime folders), watched through its windows, screen grabs, standard error and exit.
#include "ProgramSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <csignal>

#include <sys/stat.h>
#include <sys/types.h>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

// The probes read the number a picture of the counter clip shows, scaled as the player scales it.
TEST(EditorProgramMedia, CounterPicturesTellTheirFrameNumber)
{
    QString const counter = counterClip();
    ASSERT_FALSE(counter.isEmpty());
    QTemporaryDir folder;
    for (int frame : {0, 1, 126, 249}) {
        QString const png = folder.filePath(QStringLiteral("%1.png").arg(frame));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
            {"-hide_banner", "-loglevel", "error", "-y", "-i", counter, "-vf",
                QStringLiteral("select=eq(n\\,%1)").arg(frame), "-frames:v", "1", png});
        ASSERT_TRUE(ffmpeg.waitForFinished(30000));
        QImage picture(png);
        ASSERT_FALSE(picture.isNull()) << frame;
        QImage shown(800, 600, QImage::Format_RGB32);
        shown.fill(Qt::black);
        QPainter(&shown).drawImage(QRect(37, 80, 700, 394), picture);
        EXPECT_EQ(counterFrameIn(shown, shown.rect()), frame);
        EXPECT_EQ(counterFrameIn(shown, QRect(0, 0, 30, 30)), -1);
    }
}

TEST_F(EditorProgram, OpensPlaysSavesAndQuitsAProject)
{
    QString const project = makeProject("p.klwp");
    QProcess* editor = startEditor({"p.klwp"});
    QString const window = session.waitForWindow("^Klipwerk - p *$");
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(playerShows(window, kRed, "opened")) << "the first colour";
    QImage const opened = session.grab("opened");
    EXPECT_TRUE(ProgramSession::hasColour(opened, exportArea(session.geometry(window)), kExportButton, 12, 800))
        << "the style sheet's export button";

    // Playback > Play / Pause, twice.
    ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+p", "p"));
    EXPECT_TRUE(laterColourShown(window));
    ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+p", "p"));
    QRect const area = playerArea(session.geometry(window));
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] { return session.grab("paused-a").copy(area) == session.grab("paused-b").copy(area); }, 30000))
        << "a still picture";

    // File > Save rewrites the project.
    QDateTime const old = QDateTime::currentDateTime().addDays(-1);
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(session.key(window, "ctrl+s"));
    EXPECT_TRUE(ProgramSession::waitFor([&] { return QFileInfo(project).lastModified() > old; }, 20000));

    // File > Exit.
    EXPECT_FALSE(runtimeEntries().isEmpty()) << "the instance lock and its socket";
    ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+f", "x"));
    ASSERT_TRUE(ProgramSession::waitForExit(editor, 10000));
    EXPECT_EQ(editor->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor->exitCode(), 0) << editor->readAllStandardError().toStdString();
    EXPECT_TRUE(session.windows("Klipwerk").isEmpty());
    EXPECT_TRUE(runtimeEntries().isEmpty()) << runtimeEntries().join(' ').toStdString();

    // It opens again as it was.
    QProcess* again = startEditor({project});
    QString const reopened = session.waitForWindow("^Klipwerk - p *$");
    ASSERT_FALSE(reopened.isEmpty()) << again->readAllStandardError().toStdString();
    EXPECT_TRUE(playerShows(reopened, kRed, "reopened"));
}

// A termination signal (a logout, `kill`) ends the editor as File > Exit does: it leaves its event loop,
// tears down and exits with 0, taking its instance lock and socket away.
TEST_F(EditorProgram, ATerminationSignalEndsItAsItsExitDoes)
{
    makeProject("p.klwp");
    QProcess* editor = startEditor({"p.klwp"});
    QString const window = session.waitForWindow("^Klipwerk - p *$");
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(playerShows(window, kRed, "opened"));
    EXPECT_FALSE(runtimeEntries().isEmpty()) << "the instance lock and its socket";

    editor->terminate();
    ASSERT_TRUE(ProgramSession::waitForExit(editor, 20000));
    EXPECT_EQ(editor->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor->exitCode(), 0) << editor->readAllStandardError().toStdString();
    EXPECT_TRUE(runtimeEntries().isEmpty()) << runtimeEntries().join(' ').toStdString();
}

TEST_F(EditorProgram, ReportsArgumentsItIgnoresAndStarts)
{
    QProcess* editor = startEditor({"--bogus", "notes.txt"});
    ASSERT_FALSE(session.waitForWindow("^Klipwerk - New Project *$").isEmpty())
        << editor->readAllStandardError().toStdString();
    session.grab("started");
    QString log;
    QRegularExpression const reported("^(Unknown option ignored: bogus|Not a project file, ignored: notes.txt)$");
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            log += QString::fromLocal8Bit(editor->readAllStandardError());
            return log.split('\n').filter(reported).size() == 2;
        },
        10000))
        << log.toStdString();
}

// The filter library (with the speech voices and the rest it pulls in) and the XQuery engine are opened
// when first used: an editor that has only started holds neither.
TEST_F(EditorProgram, StartsWithoutTheFilterLibraryOrTheQueryEngine)
{
    QProcess* editor = startEditor({});
    ASSERT_FALSE(session.waitForWindow("^Klipwerk - New Project *$").isEmpty())
        << editor->readAllStandardError().toStdString();
    QFile maps(QStringLiteral("/proc/%1/maps").arg(editor->processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    QString const mapped = QString::fromLocal8Bit(maps.readAll());
    for (char const* library : {"/libavfilter.so", "/libQt5XmlPatterns.so"})
        EXPECT_FALSE(mapped.contains(QLatin1String(library))) << library;
}

// libcurl and the Secret Service client, with the libraries they pull in, are opened at the first download
// and the first use of the keyring: an editor that has only started holds neither.
TEST_F(EditorProgram, StartsWithoutTheDownloadLibraryOrTheKeyringClient)
{
    QProcess* editor = startEditor({});
    ASSERT_FALSE(session.waitForWindow("^Klipwerk - New Project *$").isEmpty())
        << editor->readAllStandardError().toStdString();
    QStringList const mapped = mappedOf(*editor, {"/libcurl", "/libsecret-1.so"});
    EXPECT_TRUE(mapped.isEmpty()) << mapped.join(' ').toStdString();
}

// The codec and container libraries (with the many they pull in) are opened when media is first read: the
// editor paints its window without them. Its samples open right after the paint, so the loader's own
// account of the files it opens, in order with the editor's log, tells what came before.
TEST_F(EditorProgram, PaintsItsWindowBeforeOpeningTheCodecAndContainerLibraries)
{
    session.setEnvironment("LD_DEBUG", "files");
    session.setEnvironment("GLOG_minloglevel", "0");
    QProcess* editor = startEditor({});
    QString log;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            log += QString::fromLocal8Bit(editor->readAllStandardError());
            return log.contains("Main window painted");
        },
        60000))
        << log.right(4000).toStdString();
    QString const ownLines = QStringLiteral("^\\s*%1:\\s").arg(editor->processId());
    QStringList const beforePaint
        = log.left(log.indexOf("Main window painted")).split('\n').filter(QRegularExpression(ownLines));
    ASSERT_FALSE(beforePaint.filter("file=libQt5Core.so").isEmpty()) << "the loader's account";
    for (char const* library : {"file=libavcodec.so", "file=libavformat.so"})
        EXPECT_TRUE(beforePaint.filter(QLatin1String(library)).isEmpty()) << library;
}

TEST_F(EditorProgram, ReportsProjectsItCannotRead)
{
    QString const folder = session.home() + "/folder.klwp";
    QDir().mkpath(folder);
    QString const fifo = session.home() + "/x.klwp";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The name holds a "/": its first part is a folder.
    QString const marked = session.home() + "/<b>a</b>.klwp";
    QDir().mkpath(QFileInfo(marked).absolutePath());
    {
        QFile junk(marked);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a project");
    }
    int index = 0;
    for (QString const& path : {session.home() + "/missing.klwp", folder, fifo, marked}) {
        QProcess* editor = startEditor({path});
        QString const box = session.waitForWindow("^Can't load project file$");
        ASSERT_FALSE(box.isEmpty()) << path.toStdString() << editor->readAllStandardError().toStdString();
        session.grab(QStringLiteral("box-%1").arg(index++));
        // The log line is written before the box; the pipe may deliver it a little later.
        QString log;
        EXPECT_TRUE(ProgramSession::waitFor(
            [&] {
                log += QString::fromLocal8Bit(editor->readAllStandardError());
                return log.contains("Cannot open the project file " + path);
            },
            10000))
            << path.toStdString() << "\n"
            << log.toStdString();
        editor->terminate();
        ASSERT_TRUE(ProgramSession::waitForExit(editor, 10000));
    }
}

TEST_F(EditorProgram, ASecondLaunchHandsItsProjectToTheFirst)
{
    QString const project = makeProject("p.klwp");
    QProcess* first = startEditor({});
    ASSERT_FALSE(session.waitForWindow("^Klipwerk - New Project *$").isEmpty())
        << first->readAllStandardError().toStdString();
    QProcess* second = startEditor({"p.klwp"});
    ASSERT_TRUE(ProgramSession::waitForExit(second, 30000));
    EXPECT_EQ(second->exitCode(), 1);
    QString const window = session.waitForWindow("^Klipwerk - p *$");
    EXPECT_FALSE(window.isEmpty()) << first->readAllStandardError().toStdString();
    EXPECT_EQ(session.windows("^Klipwerk").size(), 1);
    session.grab("handed-over");
}

TEST_F(EditorProgram, AnOpenGlSwitchRestartsItOnceInSilentMode)
{
    QString const marker = session.root() + "/opengl-switch";
    session.setEnvironment("KLIPWERK_TEST_OPENGL_SWITCH", marker);
    QProcess* editor = startEditor({});
    ASSERT_TRUE(ProgramSession::waitForExit(editor, 30000));
    EXPECT_EQ(editor->exitCode(), 2);
    QString relaunched;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            QFile file(marker);
            file.open(QIODevice::ReadOnly);
            relaunched = QString::fromUtf8(file.readAll());
            return relaunched.contains("relaunched");
        },
        30000));
    ASSERT_FALSE(session.waitForWindow("^Klipwerk").isEmpty());
    QStringList const lines = relaunched.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << relaunched.toStdString();
    EXPECT_EQ(lines[0], "switch");
    EXPECT_TRUE(lines[1].startsWith("relaunched mode=1 pid=")) << lines[1].toStdString();
    // The relaunched editor is no child of the session: end it by its id.
    qint64 const pid = lines[1].section("pid=", 1).toLongLong();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(session.waitForNoWindow("^Klipwerk", 20000));
}

TEST_F(EditorProgram, TimelineShowsEveryKindOfItemAtItsTime)
{
    QString const media = toneClip();
    QString const music = musicFile();
    ASSERT_FALSE(media.isEmpty());
    ASSERT_FALSE(music.isEmpty());
    QString const project = session.home() + QStringLiteral("/mixed.klwp");
    int code = -1;
    session.run(QStringLiteral(KW_PROJECT_FIXTURE), {media, project, QStringLiteral("2"), music}, &code);
    ASSERT_EQ(code, 0);
    QString window;
    QProcess* editor = nullptr;
    QRect const timeline = openWithTallTimeline(project, "^Klipwerk - mixed *$", window, editor);
    ASSERT_FALSE(timeline.isEmpty());
    // The marker highlights the clips under it: a click on the ruler at 5 s keeps it off the probed clips.
    session.run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(timeline.left() + 174), QString::number(timeline.top() + 120),
            QStringLiteral("click"), QStringLiteral("1")});
    QColor const title(0x6f, 0x3a, 0x66);
    QColor const selectedTitle(0xa3, 0x58, 0x96);
    QColor const musicWave(0xf5, 0xd7, 0x6e);
    QColor const soundWave(0xe0, 0xcc, 0x7c);
    QColor const soundBackground(0x6b, 0x60, 0x32);
    QColor const soundUnderMarker(0x7e, 0x71, 0x40);
    QColor const transitionOverVideo(0x65, 0x95, 0xa5);
    QImage shot;
    // A busy machine may grab the timeline while it is still laid out anew: two grabs in a row must
    // agree on where the music and the title are.
    std::pair<int, int> lastMusic {-1, -1};
    std::pair<int, int> lastTitle {-1, -1};
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            clickEmptyTimeline(timeline);
            shot = session.grab("timeline");
            auto const music = columnsOf(shot, timeline, musicWave);
            auto const titleColumns = columnsOf(shot, timeline, title);
            bool const steady = music == lastMusic && titleColumns == lastTitle;
            lastMusic = music;
            lastTitle = titleColumns;
            // The loaded project's selection must be gone too: a selected title is drawn in another colour.
            return steady && music.first >= 0 && titleColumns.first >= 0
                && columnsOf(shot, timeline, selectedTitle).first < 0
                && columnsOf(shot, timeline, soundWave).first >= 0;
        },
        30000))
        << "the title and the waveforms show, nothing selected";
    // At the default 50 ms per pixel, from the music's start at time 0.
    auto const [musicLeft, musicRight] = columnsOf(shot, timeline, musicWave);
    EXPECT_NEAR(musicRight - musicLeft, 81, 5) << "four seconds of music";
    auto const [titleLeft, titleRight] = columnsOf(shot, timeline, title);
    EXPECT_NEAR(titleLeft - musicLeft, 10, 3) << "the title at 0.5 s";
    EXPECT_NEAR(titleRight - titleLeft, 30, 4) << "for 1.5 s";
    // A video's sound has its tone in the first half only: bars from the sound's start to the end
    // of the tone, then silence.
    int soundStart = musicLeft;
    if (columnsOf(shot, QRect(soundStart, timeline.top(), 58, timeline.height()), soundWave).first < 0)
        soundStart += 60;
    auto const [toneLeft, toneRight] = columnsOf(shot, QRect(soundStart, timeline.top(), 58, timeline.height()), soundWave);
    EXPECT_LE(toneLeft, soundStart + 3);
    EXPECT_NEAR(toneRight - soundStart, 30, 4) << "bars up to the end of the tone";
    // The sound that lies under the marker shows its highlighted background.
    QRect const silence(soundStart + 36, timeline.top(), 10, timeline.height());
    EXPECT_TRUE(columnsOf(shot, silence, soundBackground).first >= 0 || columnsOf(shot, silence, soundUnderMarker).first >= 0)
        << "silence after the tone";
    // The transition marker's left half over the end of the first video, from 2.5 s to 3 s.
    auto const [markerLeft, markerRight] = columnsOf(shot, timeline, transitionOverVideo, 1);
    EXPECT_GE(markerLeft - musicLeft, 44);
    EXPECT_LE(markerRight - musicLeft, 61);
    // Ruler labels in their colour right of the ticks at 5 s and 10 s.
    for (int label : {100, 200})
        EXPECT_TRUE(ProgramSession::hasColour(
            shot, QRect(musicLeft + label + 4, timeline.top(), 50, 150), QColor(0xc9, 0xcc, 0xd1), 40, 10))
            << "a label at " << label;
    ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+f", "x"));
    ASSERT_TRUE(ProgramSession::waitForExit(editor, 10000));
}

TEST_F(EditorProgram, TimelineDrawsHeadersMarkerThumbnailsAndTitles)
{
    QString const media = redClip();
    QString const music = musicFile();
    ASSERT_FALSE(media.isEmpty());
    ASSERT_FALSE(music.isEmpty());
    QString const project = session.home() + QStringLiteral("/red.klwp");
    int code = -1;
    session.run(QStringLiteral(KW_PROJECT_FIXTURE), {media, project, QStringLiteral("1"), music}, &code);
    ASSERT_EQ(code, 0);
    QString window;
    QProcess* editor = nullptr;
    QRect const timeline = openWithTallTimeline(project, "^Klipwerk - red *$", window, editor);
    ASSERT_FALSE(timeline.isEmpty());
    QColor const background(0x23, 0x24, 0x27);
    QColor const mainHeader(0x26, 0x37, 0x2a);
    QColor const marker(0xe8, 0x6e, 0x59);
    QColor const red(0xfe, 0x00, 0x00);
    QColor const titleBody(0x6f, 0x3a, 0x66);
    QImage shot;
    bool const drawn = ProgramSession::waitFor(
        [&] {
            clickEmptyTimeline(timeline);
            shot = session.grab("timeline");
            return columnsOf(shot, timeline, red, 10).first >= 0 && columnsOf(shot, timeline, titleBody, 10).first >= 0;
        },
        30000);
    ASSERT_TRUE(drawn) << "the red thumbnail and the title show";
    // The right part of the timeline is empty ground.
    EXPECT_TRUE(ProgramSession::hasColour(
        shot, QRect(timeline.right() - 300, timeline.top() + 60, 150, timeline.height() - 120), background, 6, 10000));
    EXPECT_TRUE(ProgramSession::hasColour(shot, QRect(timeline.left(), timeline.top(), 80, timeline.height()), mainHeader, 8, 400))
        << "the main track's header";
    auto const [markerLeft, markerRight] = columnsOf(shot, timeline, marker, 100);
    EXPECT_GE(markerLeft, 0) << "a marker line down the tracks";
    EXPECT_LE(markerRight - markerLeft, 3);
    auto const [redLeft, redRight] = columnsOf(shot, timeline, red, 20);
    EXPECT_GT(redRight - redLeft, 10) << "the thumbnail of the red video";
    auto const [titleLeft, titleRight] = columnsOf(shot, timeline, titleBody, 10);
    EXPECT_GT(titleRight - titleLeft, 10) << "the title's body beside its caption";
    ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+f", "x"));
    ASSERT_TRUE(ProgramSession::waitForExit(editor, 10000));
}

TEST_F(EditorProgram, SpacePlaysThePreviewAndLightsTheLedTime)
{
    // A clip that ends before the first grab sees the time run would be started again by the second Space.
    QString const media = longToneClip();
    ASSERT_FALSE(media.isEmpty());
    QString const project = session.home() + QStringLiteral("/tone.klwp");
    int code = -1;
    session.run(QStringLiteral(KW_PROJECT_FIXTURE), {media, project}, &code);
    ASSERT_EQ(code, 0);
    QProcess* editor = startEditor({project});
    QString const window = session.waitForWindow("^Klipwerk - tone *$");
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    QColor const blue(0x30, 0x60, 0xc0);
    QColor const active(232, 110, 89);
    QColor const soundWave(0xe0, 0xcc, 0x7c);
    ASSERT_TRUE(playerShows(window, blue, "opened"));
    QRect const leds = ledArea(session.geometry(window));
    EXPECT_FALSE(ProgramSession::hasColour(session.grab("stopped"), leds, active, 30, 20)) << "zero is all idle";

    // Space plays; a second Space pauses once the time has passed one second.
    ASSERT_TRUE(session.key(window, "space"));
    EXPECT_TRUE(ProgramSession::waitFor([&] { return secondsActive(session.grab("playing"), leds, active); }, 30000))
        << "the time runs in the active colour";
    ASSERT_TRUE(session.key(window, "space"));
    QRect const player = playerArea(session.geometry(window));
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] { return session.grab("paused-a").copy(player) == session.grab("paused-b").copy(player); }, 30000));
    QImage const paused = session.grab("paused");
    QRect const geometry = session.geometry(window);
    EXPECT_TRUE(ProgramSession::hasColour(paused, player, blue, 60, 5000));
    EXPECT_TRUE(ProgramSession::hasColour(paused, leds, active, 30, 20));
    EXPECT_TRUE(ProgramSession::hasColour(paused,
        QRect(geometry.left(), geometry.top() + geometry.height() / 2, geometry.width(), geometry.height() / 2),
        soundWave, 40, 10))
        << "the clip's sound on the timeline";

    ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+f", "x"));
    ASSERT_TRUE(ProgramSession::waitForExit(editor, 10000));
    EXPECT_EQ(editor->exitCode(), 0) << editor->readAllStandardError().toStdString();
}

} // namespace
