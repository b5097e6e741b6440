#pragma once

// What the program tests share: generated media a new user would add, probes of the editor's window,
// and the fixture that starts the editor in a session of its own.
#include <testsupport/ProgramSession.h>
#include <testsupport/TestMedia.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QImage>
#include <QRect>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <utility>

namespace Klipwerk::Test::Program {

// Those of the libraries (parts of their file names, such as "/libcurl") that the running process has mapped.
inline QStringList mappedOf(QProcess const& process, std::initializer_list<char const*> libraries)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
    QString const mapped = maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
    QStringList found;
    for (char const* library : libraries) {
        if (mapped.isEmpty() || mapped.contains(QLatin1String(library)))
            found << QLatin1String(library);
    }
    return found;
}

// What ffprobe tells of a file's streams (type, size, rate, sample rate, length) and its format; empty when it
// cannot read the file.
inline QJsonObject probe(QString const& path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
        {"-v", "error", "-show_entries",
            "stream=codec_type,width,height,r_frame_rate,sample_rate,duration:format=duration", "-of", "json", path});
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
}

// The first stream of a type ("video", "audio") of a probe; empty when there is none.
inline QJsonObject streamOf(QJsonObject const& probed, QString const& type)
{
    for (QJsonValue const& stream : probed.value("streams").toArray()) {
        if (stream.toObject().value("codec_type").toString() == type)
            return stream.toObject();
    }
    return {};
}

inline QColor const kRed(255, 0, 0);
inline QColor const kGreen(0, 255, 0);
inline QColor const kBlue(0, 0, 255);
inline QColor const kYellow(255, 255, 0);
inline QColor const kExportButton(0xe8, 0x6e, 0x59);
// The LED time's digits while the player runs.
inline QColor const kLedActive(0xe8, 0x6e, 0x59);

// Four seconds, a colour per second: red, green, blue, yellow.
inline QString colourClip()
{
    return TestMedia::generate("program-colours-4s.mp4",
        {"-f", "lavfi", "-i", "color=c=0xff0000:s=320x180:r=25:d=1", "-f", "lavfi", "-i",
            "color=c=0x00ff00:s=320x180:r=25:d=1", "-f", "lavfi", "-i", "color=c=0x0000ff:s=320x180:r=25:d=1", "-f",
            "lavfi", "-i", "color=c=0xffff00:s=320x180:r=25:d=1", "-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo",
            "-filter_complex", "[0:v][1:v][2:v][3:v]concat=n=4:v=1:a=0[v]", "-map", "[v]", "-map", "4:a", "-t", "4",
            "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
}

// Three seconds of blue with a tone in its first half.
inline QString toneClip()
{
    return TestMedia::generate("program-tone-3s.mp4",
        {"-f", "lavfi", "-i", "color=c=0x3060c0:s=320x180:r=25:d=3", "-f", "lavfi", "-i",
            "sine=f=440:d=1.5,apad=whole_dur=3", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-t", "3"});
}

// The same picture and tone, long enough that a slow build still finds it playing some seconds in.
inline QString longToneClip()
{
    return TestMedia::generate("program-tone-20s.mp4",
        {"-f", "lavfi", "-i", "color=c=0x3060c0:s=320x180:r=25:d=20", "-f", "lavfi", "-i",
            "sine=f=440:d=10,apad=whole_dur=20", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-t", "20"});
}

inline QString redClip()
{
    return TestMedia::generate("program-red-3s.mp4",
        {"-f", "lavfi", "-i", "color=c=red:s=320x180:r=25:d=3", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-t", "3"});
}

// Four seconds of music.
inline QString musicFile()
{
    return TestMedia::generate("program-music-4s.mp3", {"-f", "lavfi", "-i", "sine=f=220:d=4", "-c:a", "libmp3lame"});
}

// The media of a new user's first session.
// Ten seconds of colour bars with a tone.
inline QString barsClip()
{
    return TestMedia::generate("program-bars-10s.mp4",
        {"-f", "lavfi", "-i", "smptebars=s=320x180:r=25:d=10", "-f", "lavfi", "-i", "sine=f=440:d=10", "-c:v",
            "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-t", "10"});
}

// A still picture in one colour, seen nowhere else.
inline QColor const kStillColour(0xc0, 0x20, 0xc0);
inline QString stillPicture()
{
    return TestMedia::generate(
        "program-still.png", {"-f", "lavfi", "-i", "color=c=0xc020c0:s=640x360:d=1", "-frames:v", "1"});
}

// An MP3 of six seconds of music.
inline QString musicMp3()
{
    return TestMedia::generate("program-music-6s.mp3", {"-f", "lavfi", "-i", "sine=f=330:d=6", "-c:a", "libmp3lame"});
}

// Ten seconds at 25 frames a second with the frame's number burnt in twice: as digits for the eye,
// and as eight black or white blocks across the upper half (bit 0 leftmost) for probes. The lower
// half is a blue band that tells where the picture is.
inline QString counterClip()
{
    return TestMedia::generate("program-counter-10s.mp4",
        {"-f", "lavfi", "-i",
            "nullsrc=s=320x180:r=25:d=10,format=yuv444p,"
            "geq=lum='if(lt(Y\\,90)\\,16+219*mod(floor(N/pow(2\\,floor(X/40)))\\,2)\\,110)':"
            "cb='if(lt(Y\\,90)\\,128\\,170)':cr='if(lt(Y\\,90)\\,128\\,70)',"
            "drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:text='%{frame_num}':x=120:y=110:"
            "fontsize=48:fontcolor=white",
            "-c:v", "libx264", "-pix_fmt", "yuv420p", "-t", "10"});
}

inline bool isCounterBand(QColor const& c)
{
    return c.blue() > 140 && c.red() < 90 && c.green() > 90 && c.green() < 190;
}

// The frame number a picture of the counter clip shows inside the area, or -1 where none shows.
inline int counterFrameIn(QImage const& image, QRect const& area)
{
    QRect band;
    QRect const bounds = area & image.rect();
    for (int y = bounds.top(); y <= bounds.bottom(); y += 1)
        for (int x = bounds.left(); x <= bounds.right(); x += 1)
            if (isCounterBand(image.pixelColor(x, y)))
                band |= QRect(x, y, 1, 1);
    if (band.width() < 40 || band.height() < 10)
        return -1;
    // The blocks fill the half above the band, as tall as the band.
    int const y = band.top() - band.height() / 2;
    if (y < bounds.top())
        return -1;
    int number = 0;
    for (int bit = 0; bit < 8; ++bit) {
        int const x = band.left() + (2 * bit + 1) * band.width() / 16;
        QColor const c = image.pixelColor(x, y);
        int const level = (c.red() + c.green() + c.blue()) / 3;
        if (level > 170)
            number |= 1 << bit;
        else if (level > 85)
            return -1; // neither black nor white: not a settled picture
    }
    return number;
}

// The frame number the player's picture of the counter clip shows inside the area, or -1. Unlike
// counterFrameIn it takes the band from the tallest run of rows with band colour only, so that a strip
// of that colour elsewhere in the area (the player's seek bar) does not count as picture.
inline int shownCounterFrame(QImage const& image, QRect const& area)
{
    QRect const bounds = area & image.rect();
    int runTop = -1;
    int bestTop = -1;
    int bestHeight = 0;
    // One row past the bottom ends a run that reaches it.
    for (int y = bounds.top(); y <= bounds.bottom() + 1; ++y) {
        int count = 0;
        for (int x = bounds.left(); y <= bounds.bottom() && x <= bounds.right(); ++x)
            count += isCounterBand(image.pixelColor(x, y)) ? 1 : 0;
        if (count >= 40 && runTop < 0)
            runTop = y;
        if (count < 40 && runTop >= 0) {
            if (y - runTop > bestHeight) {
                bestTop = runTop;
                bestHeight = y - runTop;
            }
            runTop = -1;
        }
    }
    if (bestTop < 0)
        return -1;
    // The band and the blocks above it, as tall as the band.
    QRect const picture(bounds.left(), bestTop - bestHeight, bounds.width(), 2 * bestHeight);
    return counterFrameIn(image, picture & bounds);
}

// The leftmost and rightmost columns of an area where a colour shows in at least `rows` pixels.
inline std::pair<int, int> columnsOf(QImage const& image, QRect const& area, QColor const& colour, int rows = 3)
{
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            QColor const c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < 12)
                ++count;
        }
        if (count >= rows) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

// The smallest rectangle of the area holding every pixel of that colour (within the tolerance).
inline QRect colourBounds(QImage const& image, QRect const& area, QColor const& colour, int tolerance)
{
    QRect bounds;
    QRect const inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            QColor const c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance
                && qAbs(c.blue() - colour.blue()) <= tolerance)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

class EditorProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "Xvfb and xdotool are needed";
        ASSERT_TRUE(session.isReady()) << session.error().toStdString();
        // A user who switched the start dialog off in the preferences; the start dialog's own test turns it on.
        showStartDialog(false);
    }

    // The preference "Show 'Create new project' window on start", written where the editor reads it.
    void showStartDialog(bool show)
    {
        QSettings settings(session.root() + QStringLiteral("/config/vorlix/klipwerk.ini"), QSettings::IniFormat);
        if (show)
            settings.remove(QStringLiteral("dontShowStartDialog"));
        else
            settings.setValue(QStringLiteral("dontShowStartDialog"), true);
        settings.sync();
    }

    // A project of the colour clip in the session's home, saved by the editor's own controllers.
    QString makeProject(QString const& name)
    {
        QString const media = colourClip();
        EXPECT_FALSE(media.isEmpty());
        QString const project = session.home() + QLatin1Char('/') + name;
        int code = -1;
        session.run(QStringLiteral(KW_PROJECT_FIXTURE), {media, project}, &code);
        EXPECT_EQ(code, 0);
        return project;
    }

    QProcess* startEditor(QStringList const& arguments)
    {
        QProcess* editor = session.start(QStringLiteral(KW_KLIPWERK_APP), arguments);
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // The player: the upper right part of the main window.
    static QRect playerArea(QRect const& window)
    {
        return QRect(window.left() + window.width() / 2, window.top() + window.height() / 20, window.width() / 2,
            window.height() * 2 / 5);
    }
    // The band of the player's controls with the LED time, above the timeline's ruler.
    static QRect ledArea(QRect const& window)
    {
        return QRect(window.left() + window.width() / 2, window.top() + window.height() * 53 / 100, window.width() / 2,
            window.height() * 55 / 1000);
    }
    // Whether the units digit of the seconds is lit in the active colour: the time is 1 s or more. The
    // display's 59 columns are found from its lit dots.
    static bool secondsActive(QImage const& image, QRect const& area, QColor const& active)
    {
        QRect lit;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                QColor const c = image.pixelColor(x, y);
                bool const idle = c.red() > 230 && c.green() > 230 && c.blue() > 230;
                bool const on = qAbs(c.red() - active.red()) < 30 && qAbs(c.green() - active.green()) < 30
                    && qAbs(c.blue() - active.blue()) < 30;
                if (idle || on)
                    lit |= QRect(x, y, 1, 1);
            }
        if (lit.width() < 59)
            return false;
        QRect const units(lit.left() + lit.width() * 34 / 59, lit.top(), lit.width() * 5 / 59, lit.height());
        return ProgramSession::hasColour(image, units, active, 30, 3);
    }
    static QRect exportArea(QRect const& window)
    {
        return QRect(window.left() + window.width() * 3 / 4, window.top() + window.height() * 4 / 5, window.width() / 4,
            window.height() / 5);
    }

    bool playerShows(QString const& window, QColor const& colour, QString const& shot)
    {
        return ProgramSession::waitFor(
            [&] {
                QImage const image = session.grab(shot);
                return ProgramSession::hasColour(image, playerArea(session.geometry(window)), colour, 60, 5000);
            },
            30000);
    }

    // Whether the player shows a colour of the colour clip after its first (red) second.
    static bool showsALaterColour(QImage const& image, QRect const& player)
    {
        for (QColor const& colour : {kGreen, kBlue, kYellow}) {
            if (ProgramSession::hasColour(image, player, colour, 60, 5000))
                return true;
        }
        return false;
    }

    bool laterColourShown(QString const& window)
    {
        return ProgramSession::waitFor(
            [&] { return showsALaterColour(session.grab("playing"), playerArea(session.geometry(window))); }, 30000);
    }

    // Whether the player got a second into the colour clip: the LED time's seconds are lit, or a later
    // colour shows. Read from both, a grab that comes late or a picture the player skipped on a busy
    // machine still sees it; false when neither comes.
    bool playedASecond(QString const& window, QString const& shot)
    {
        return ProgramSession::waitFor(
            [&] {
                QImage const image = session.grab(shot);
                QRect const area = session.geometry(window);
                return secondsActive(image, ledArea(area), kLedActive) || showsALaterColour(image, playerArea(area));
            },
            30000);
    }

    // The ground of the timeline and of the menu bar, undimmed: the window has painted, and no
    // tutorial page lies over it.
    static QColor timelineGround() { return QColor(0x23, 0x24, 0x27); }
    bool showsUndimmed(QImage const& shot, QRect const& window) const
    {
        QRect const lower(window.left(), window.top() + window.height() * 3 / 5, window.width(), window.height() / 5);
        return ProgramSession::countColour(shot, lower, timelineGround(), 4) > lower.width() * lower.height() / 4
            && !showsDimmed(shot.copy(window));
    }

    // That ground under a tutorial page's shadow.
    static QColor dimmedTimelineGround() { return QColor(12, 12, 13); }
    // Whether a tutorial page dims the window's picture. The menu bar tells: pages cut holes for the
    // timeline and other controls, never for the menu bar, and their notes leave most of it shadowed.
    static bool showsDimmed(QImage const& shot)
    {
        QRect const menuBar(0, 2, shot.width(), 12);
        return ProgramSession::countColour(shot, menuBar, dimmedTimelineGround(), 4)
            > menuBar.width() * menuBar.height() / 4;
    }
    // Waits until a tutorial page dims the window, as the welcome page does at a fresh home's first
    // start; a window not painted yet does not count. False when none comes.
    bool waitForTutorialPage(QString const& window, int timeoutMs = 30000)
    {
        return ProgramSession::waitFor(
            [&] { return showsDimmed(session.grab(QStringLiteral("page")).copy(session.geometry(window))); },
            timeoutMs);
    }

    // Waits until the window has painted and no tutorial page lies over it (a page that shows is
    // closed with Escape, as a user would). False when the window never settles.
    bool waitUntilReady(QString const& window, int timeoutMs = 30000)
    {
        QImage last;
        return ProgramSession::waitFor(
            [&] {
                QRect const area = session.geometry(window);
                QImage const shot = session.grab(QStringLiteral("ready")).copy(area);
                bool const settled = !last.isNull() && shot == last;
                last = shot;
                if (showsUndimmed(shot, shot.rect()))
                    return settled;
                // A page keeps the keyboard and Escape closes it. A window not painted yet (or a grab
                // that failed) gets no key: it might close what the window is about to show.
                if (showsDimmed(shot))
                    session.key(window, QStringLiteral("Escape"));
                last = QImage();
                return false;
            },
            timeoutMs);
    }

    // File > Add Media File by its key, pressed again while no dialog comes: a key that arrives just
    // as a tutorial page goes is not always seen. A dialog that comes late, once the window lies under
    // it, is taken as it is. The dialog's id; empty when it never came.
    QString openAddMedia(QString const& window)
    {
        QString dialog;
        ProgramSession::waitFor(
            [&] {
                dialog = session.windows(QStringLiteral("^Open Media Files$")).value(0);
                if (!dialog.isEmpty())
                    return true;
                if (!waitUntilReady(window, 10000) || !session.key(window, QStringLiteral("ctrl+o")))
                    return false;
                dialog = session.waitForWindow(QStringLiteral("^Open Media Files$"), 5000);
                return !dialog.isEmpty();
            },
            45000);
        return dialog;
    }

    // What adding a file is to end in: the project holds it (the window's title marks it modified), or
    // the editor says it cannot open it (the box stays for the caller).
    enum class Outcome { Added, CannotBeOpened };

    // File > Add Media File (Ctrl+O): the path typed into the file dialog's name field and opened, until
    // the outcome shows. Keys that went astray in the dialog can open some other file of the folder: a
    // box for it is closed, and a file not added as expected is added again; a dialog that kept its
    // place however often the path was typed is closed, and a fresh one, its name field focused, takes
    // the path. False when the outcome never came.
    bool addMediaFile(QString const& window, QString const& path, Outcome expected = Outcome::Added)
    {
        QString const title = QStringLiteral("^Open Media Files$");
        QString const modified = QStringLiteral("^Klipwerk - .* \\*$");
        QString const failed = QStringLiteral("^Can't open files$");
        for (int attempt = 0; attempt < 3; ++attempt) {
            QString const dialog = openAddMedia(window);
            if (dialog.isEmpty())
                return false;
            if (!openInFileDialog(dialog, title, path)) {
                std::fprintf(stderr, "the file dialog kept its place: opening it again\n");
                // Escape takes a warning over the dialog first (the dialog ignores keys meanwhile), then the dialog.
                if (!ProgramSession::waitFor(
                        [&] {
                            QStringList const shown = session.windows(title);
                            for (QString const& each : shown)
                                session.key(each, QStringLiteral("Escape"));
                            return shown.isEmpty();
                        },
                        15000))
                    return false;
                continue;
            }
            // Judged from what the wait saw: a search while the dialog's windows go can come back empty.
            QString box;
            bool took = false;
            ProgramSession::waitFor(
                [&] {
                    box = session.windows(failed).value(0);
                    took = expected == Outcome::Added && !session.windows(modified).isEmpty();
                    return !box.isEmpty() || took;
                },
                30000);
            if (expected == Outcome::CannotBeOpened) {
                if (!box.isEmpty())
                    return true;
                std::fprintf(stderr, "the editor did not report the file: adding it again\n");
                continue;
            }
            if (box.isEmpty())
                return took;
            std::fprintf(stderr, "the file dialog opened another file: adding the media again\n");
            if (!session.key(box, QStringLiteral("Return")) || !session.waitForNoWindow(failed, 15000))
                return false;
        }
        return false;
    }

    // Types the path into the name field of the open file dialog and opens it; false when the dialog
    // stays. The dialog's completion list comes and goes under the field as folders are typed; without
    // a window manager the keyboard focus falls back to the screen's root as the list goes, and keys
    // typed meanwhile may go astray or find the dialog unfocused, which then puts the name of a file it
    // selected for the path so far into the field. Such a dialog stays, in some folder: the path is
    // typed again over what the field holds (after the warning a wrong name brings, which shares the
    // dialog's title).
    bool openInFileDialog(QString const& dialog, QString const& title, QString const& path)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0) {
                std::fprintf(stderr, "the file dialog stayed: typing the path again\n");
                for (QString const& other : session.windows(title)) {
                    if (other != dialog)
                        session.key(other, QStringLiteral("Return"));
                }
                // A loaded machine can close the dialog after the wait for it gave up: then it took the path.
                if (!ProgramSession::waitFor(
                        [&] {
                            QStringList const shown = session.windows(title);
                            return shown.isEmpty() || shown == QStringList {dialog};
                        },
                        15000))
                    return false;
                if (session.windows(title).isEmpty())
                    return true;
            }
            // The name field has the focus; Ctrl+A selects its text, and typing replaces it.
            if (!session.key(dialog, QStringLiteral("ctrl+a")) || !session.type(dialog, path)
                || !session.key(dialog, QStringLiteral("Return")))
                return false;
            if (session.waitForNoWindow(title, 10000))
                return true;
        }
        return false;
    }

    QStringList runtimeEntries() const
    {
        return QDir(session.runtime() + QStringLiteral("/klipwerk")).entryList(QDir::Files | QDir::System);
    }

    // Opens the project in a tall window with the timeline dragged up; the timeline's area, empty when
    // the window does not show.
    QRect openWithTallTimeline(QString const& project, char const* title, QString& window, QProcess*& editor)
    {
        editor = startEditor({project});
        window = session.waitForWindow(QString::fromLatin1(title));
        EXPECT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
        if (window.isEmpty())
            return {};
        return tallTimeline(window);
    }

    // The middle row of the splitter above the timeline: the first band of exactly three rows, below
    // the top panels' least height, that is of one colour, not black, across the whole window (the
    // panels above it differ from column to column). Where it lies follows what the panels hold; -1
    // when none shows.
    static int splitterRow(QImage const& shot, QRect const& window)
    {
        auto const near = [](QColor const& a, QColor const& b) {
            return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
                && std::abs(a.blue() - b.blue()) <= 2;
        };
        auto const uniform = [&](int y, QColor const& colour) {
            for (int i = 0; i < 16; ++i) {
                int const x = window.left() + 8 + (window.width() - 16) * i / 15;
                if (!shot.rect().contains(x, y) || !near(shot.pixelColor(x, y), colour))
                    return false;
            }
            return true;
        };
        for (int y = window.top() + 400; y + 3 < window.bottom() - 150; ++y) {
            if (!shot.rect().contains(window.left() + 8, y + 3))
                break;
            QColor const colour = shot.pixelColor(window.left() + 8, y);
            // Parts not drawn yet show black.
            if (colour == QColor(Qt::black) || uniform(y - 1, colour) || uniform(y + 3, colour))
                continue;
            if (uniform(y, colour) && uniform(y + 1, colour) && uniform(y + 2, colour))
                return y + 1;
        }
        return -1;
    }

    // Makes the window tall enough for every track and drags the splitter above the timeline up; the
    // timeline's area.
    QRect tallTimeline(QString const& window)
    {
        session.run(QStringLiteral("xdotool"),
            {QStringLiteral("windowmove"), window, QStringLiteral("0"), QStringLiteral("0")});
        session.run(QStringLiteral("xdotool"),
            {QStringLiteral("windowsize"), window, QStringLiteral("1900"), QStringLiteral("1060")});
        // The splitter is dragged once the window is drawn at its new size: a drag that comes before
        // the layout has followed the resize misses the splitter.
        QRect geometry;
        waitUntilDrawn(window, QStringLiteral("resized"), [&] {
            geometry = session.geometry(window);
            return geometry.height() > 1000;
        });
        // Where the media panel was, the timeline's ground shows once the splitter is up (the media page's
        // category list has a ground much like it: the splitter itself must be above the band).
        QRect const band(geometry.left() + 100, geometry.top() + 450, 800, 100);
        auto const raised = [&] {
            QImage const shot = session.grab(QStringLiteral("raised"));
            int const row = splitterRow(shot, geometry);
            return row >= 0 && row < band.top()
                && ProgramSession::countColour(shot, band, timelineGround(), 4) > band.width() * band.height() / 10;
        };
        QString const x = QString::number(geometry.left() + geometry.width() / 2);
        // A tutorial page that comes takes the drag (its release closes the page): the page is closed
        // and the splitter dragged again.
        for (int attempt = 0; attempt < 3 && !raised(); ++attempt) {
            int row = -1;
            ProgramSession::waitFor(
                [&] {
                    QImage const shot = session.grab(QStringLiteral("splitter"));
                    if (showsDimmed(shot)) {
                        session.key(window, QStringLiteral("Escape"));
                        return false;
                    }
                    row = splitterRow(shot, geometry);
                    return row >= 0;
                },
                30000);
            if (row < 0)
                row = geometry.top() + 724;
            session.run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), x, QString::number(row), QStringLiteral("mousedown"), QStringLiteral("1"),
                    QStringLiteral("mousemove"), x, QString::number(geometry.top() + 500), QStringLiteral("mousemove"),
                    x, QString::number(geometry.top() + 200), QStringLiteral("mouseup"), QStringLiteral("1")});
            ProgramSession::waitFor(raised, 5000);
        }
        // Below the raised splitter, above the status area.
        return QRect(geometry.left(), geometry.top() + 300, geometry.width(), geometry.height() - 400);
    }

    // Waits until the condition holds and the window shows the same picture twice, its bottom rows
    // painted (parts of a window that grew show black until it draws them); false on time-out.
    bool waitUntilDrawn(QString const& window, QString const& shot, std::function<bool()> const& condition)
    {
        QImage last;
        return ProgramSession::waitFor(
            [&] {
                if (!condition())
                    return false;
                QImage const picture = session.grab(shot).copy(session.geometry(window));
                bool const settled = !picture.isNull() && picture == last;
                last = picture;
                QRect const bottom(0, picture.height() - 6, picture.width(), 4);
                return settled
                    && ProgramSession::countColour(picture, bottom, Qt::black, 0)
                    < bottom.width() * bottom.height() / 2;
            },
            30000);
    }

    // A loaded project comes with all its clips selected once they arrive; a click on empty ground
    // right of them clears the selection, so that the clips show their normal colours.
    void clickEmptyTimeline(QRect const& timeline)
    {
        session.run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(timeline.right() - 100),
                QString::number(timeline.top() + 300), QStringLiteral("click"), QStringLiteral("1")});
    }

    ProgramSession session;
};

} // namespace Klipwerk::Test::Program
