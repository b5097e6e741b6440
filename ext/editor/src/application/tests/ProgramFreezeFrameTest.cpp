// Edit > Freeze frame (Ctrl+E) as a user meets it: the counter clip added through File > Add Media File,
// the play head put on it with a click on the ruler, the player read back for the frame it shows.
#include "ProgramSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

// A strip of the band's colour apart from the picture, as the player's seek bar is, is no picture.
TEST(EditorProgramMedia, TheShownCounterFrameIgnoresABandColouredStripBelowThePicture)
{
    QString const counter = counterClip();
    ASSERT_FALSE(counter.isEmpty());
    QTemporaryDir folder;
    QString const png = folder.filePath(QStringLiteral("126.png"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        {"-hide_banner", "-loglevel", "error", "-y", "-i", counter, "-vf", "select=eq(n\\,126)", "-frames:v", "1",
            png});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    QImage const picture(png);
    ASSERT_FALSE(picture.isNull());
    QImage shown(800, 600, QImage::Format_RGB32);
    shown.fill(Qt::black);
    QPainter painter(&shown);
    painter.drawImage(QRect(137, 20, 640, 360), picture);
    painter.fillRect(QRect(0, 400, 400, 4), QColor(0x2a, 0x82, 0xda));
    painter.end();
    EXPECT_NE(counterFrameIn(shown, shown.rect()), 126) << "the strip widens the band of the plain probe";
    EXPECT_EQ(shownCounterFrame(shown, shown.rect()), 126);
    EXPECT_EQ(shownCounterFrame(shown, QRect(0, 390, 800, 210)), -1) << "the strip alone";
}

class FreezingFrames : public EditorProgram
{
protected:
    // The editor in a tall window with the counter clip added from the file dialog; false when that fails.
    bool startWithCounterClip()
    {
        counter = counterClip();
        if (counter.isEmpty())
            return false;
        editor = startEditor({});
        window = session.waitForWindow(QStringLiteral("^Klipwerk - New Project *$"));
        if (window.isEmpty())
            return false;
        timeline = tallTimeline(window);
        // The welcome page may come after the window looked settled and keep Ctrl+O: a second try closes it.
        if (!addMediaFile(window, counter) && !addMediaFile(window, counter))
            return false;
        if (!waitUntilReady(window))
            return false;
        // The new clip comes selected: its handles mark where its 10 s lie on the main track.
        return ProgramSession::waitFor(
            [&] {
                auto const [left, right] = columnsOf(session.grab(QStringLiteral("added")), mainTrack(), kHandle, 20);
                clipLeft = left;
                clipRight = right;
                return left >= 0 && right - left > 100;
            },
            30000);
    }

    QRect mainTrack() const { return QRect(timeline.left(), timeline.top() + 400, timeline.width(), 60); }
    int rulerY() const { return timeline.top() + 120; }
    // The middle of the rows of the timeline below its ruler where a clip of that colour shows; -1 when none.
    int rowOf(QImage const& shot, QColor const& colour) const
    {
        int first = -1;
        int last = -1;
        for (int y = timeline.top() + 150; y < timeline.bottom(); ++y) {
            if (ProgramSession::countColour(shot, QRect(timeline.left(), y, timeline.width(), 1), colour, 8) >= 20) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        return first < 0 ? -1 : (first + last) / 2;
    }
    // Where a time of the timeline lies at the default 50 ms a pixel, from the middle of the counter clip's
    // 10 s between its handles.
    int xOf(double seconds) const { return (clipLeft + clipRight) / 2 + int((seconds - 5.0) * 20.0 + 0.5); }

    void clickAt(int x, int y)
    {
        session.run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
                QStringLiteral("1")});
    }
    void putPlayHead(double seconds) { clickAt(xOf(seconds), rulerY()); }
    // A click on a clip selects it alone and puts the play head there.
    void selectAt(double seconds, int y) { clickAt(xOf(seconds), y); }

    // The counter frame the player settles on once the play head put at a time of the clip has reached it
    // (the same number in two grabs in a row, near that time's frame: on a loaded machine the frame of the
    // play head's last place can still show in two grabs), -1 when none.
    int settledFrame(double seconds, QString const& shot, int timeoutMs = 30000)
    {
        // 25 frames a second; a pixel of the ruler is 50 ms, and the clip's handles place it within a few.
        int const near = int(seconds * 25.0 + 0.5);
        int last = -2;
        int shown = -1;
        ProgramSession::waitFor(
            [&] {
                shown = shownCounterFrame(session.grab(shot), playerArea(session.geometry(window)));
                bool const settled = shown >= 0 && shown == last && std::abs(shown - near) <= 6;
                last = shown;
                return settled;
            },
            timeoutMs);
        return shown;
    }
    // Waits for the player to show a frame.
    bool playerShowsFrame(int frame, QString const& shot, int timeoutMs = 30000)
    {
        return ProgramSession::waitFor(
            [&] { return shownCounterFrame(session.grab(shot), playerArea(session.geometry(window))) == frame; },
            timeoutMs);
    }

    QString exportFolder() const { return session.home() + QStringLiteral("/Videos/Vorlix Library"); }
    QStringList stills() const
    {
        return QDir(exportFolder()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }
    QString stillName() const { return QStringLiteral("program-counter-10s (1).png"); }

    // Frames the player shows at these times, read one after the other.
    std::vector<int> framesAt(std::vector<double> const& times, QString const& shot)
    {
        std::vector<int> frames;
        for (double seconds : times) {
            putPlayHead(seconds);
            frames.push_back(settledFrame(seconds, QStringLiteral("%1-at-%2s").arg(shot).arg(seconds)));
        }
        return frames;
    }

    QColor const kHandle {0xf2, 0xb1, 0x34};
    QColor const kVideoClip {0x4b, 0x7f, 0x45};
    QColor const kSelectedVideoClip {0x5f, 0x9c, 0x57};
    QColor const kMusicClip {0xf5, 0xd8, 0x72};
    QString counter;
    QProcess* editor = nullptr;
    QString window;
    QRect timeline;
    int clipLeft = -1;
    int clipRight = -1;
};

TEST_F(FreezingFrames, TheStillShowsTheFrameUnderThePlayHeadBetweenTheTwoPartsOfTheClip)
{
    ASSERT_TRUE(startWithCounterClip()) << (editor ? editor->readAllStandardError().toStdString() : std::string());
    // What the clip shows at 1 s, at the play head at 2 s and at 5 s.
    putPlayHead(1.0);
    int const early = settledFrame(1.0, QStringLiteral("at-1s"));
    putPlayHead(5.0);
    int const later = settledFrame(5.0, QStringLiteral("at-5s"));
    putPlayHead(2.0);
    int const frozen = settledFrame(2.0, QStringLiteral("at-2s"));
    ASSERT_GT(early, 0);
    ASSERT_GT(frozen, early);
    ASSERT_GT(later, frozen);
    ASSERT_TRUE(stills().isEmpty());

    ASSERT_TRUE(session.key(window, QStringLiteral("ctrl+e")));
    // The still in the export folder, then in the player at the play head.
    QImage written;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            written = QImage(exportFolder() + QLatin1Char('/') + stillName());
            return !written.isNull();
        },
        30000))
        << stills().join(", ").toStdString();
    EXPECT_EQ(stills(), QStringList {stillName()});
    EXPECT_EQ(counterFrameIn(written, written.rect()), frozen) << "the file holds the frame under the play head";
    EXPECT_TRUE(playerShowsFrame(frozen, QStringLiteral("frozen"))) << "the still at the play head";
    EXPECT_TRUE(session.windows(QStringLiteral("^Freeze frame error$")).isEmpty());

    // The clip is split at the play head and its rest follows the still's 4 s.
    putPlayHead(5.0);
    EXPECT_TRUE(playerShowsFrame(frozen, QStringLiteral("still-at-5s"))) << "the still lasts";
    putPlayHead(1.0);
    EXPECT_TRUE(playerShowsFrame(early, QStringLiteral("after-at-1s"))) << "the clip's first part as it was";
    putPlayHead(9.0);
    EXPECT_TRUE(playerShowsFrame(later, QStringLiteral("at-9s"))) << "what showed at 5 s, 4 s later";
}

// What has no frame of a video clip under the play head leaves everything as it was: the play head beside
// the selected clip, a selected still, a selected music clip. A freeze of the counter clip afterwards is the
// first and only one.
TEST_F(FreezingFrames, NothingHappensWithoutAVideoFrameUnderThePlayHead)
{
    ASSERT_TRUE(startWithCounterClip()) << (editor ? editor->readAllStandardError().toStdString() : std::string());
    putPlayHead(12.0);
    ASSERT_TRUE(session.key(window, QStringLiteral("ctrl+e")));

    ASSERT_TRUE(addMediaFile(window, stillPicture()));
    ASSERT_TRUE(addMediaFile(window, musicMp3()));
    ASSERT_TRUE(waitUntilReady(window));
    int mainRow = -1;
    int musicRow = -1;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            QImage const shot = session.grab(QStringLiteral("three-clips"));
            mainRow = rowOf(shot, kVideoClip);
            if (mainRow < 0)
                mainRow = rowOf(shot, kSelectedVideoClip);
            musicRow = rowOf(shot, kMusicClip);
            return mainRow >= 0 && musicRow > mainRow;
        },
        30000))
        << "the counter and the still on the main track, the music below";

    // The still lies from 10 s to 14 s, the music from 0 s to 6 s.
    selectAt(12.0, mainRow);
    ASSERT_TRUE(playerShows(window, kStillColour, QStringLiteral("still-selected")));
    ASSERT_TRUE(session.key(window, QStringLiteral("ctrl+e")));
    selectAt(3.0, musicRow);
    session.grab(QStringLiteral("music-selected"));
    ASSERT_TRUE(session.key(window, QStringLiteral("ctrl+e")));

    selectAt(2.0, mainRow);
    int const frozen = settledFrame(2.0, QStringLiteral("counter-at-2s"));
    ASSERT_GT(frozen, 0);
    ASSERT_TRUE(session.key(window, QStringLiteral("ctrl+e")));
    QImage written;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            written = QImage(exportFolder() + QLatin1Char('/') + stillName());
            return !written.isNull();
        },
        30000))
        << stills().join(", ").toStdString();
    EXPECT_EQ(counterFrameIn(written, written.rect()), frozen);
    EXPECT_TRUE(playerShowsFrame(frozen, QStringLiteral("frozen")));
    EXPECT_EQ(stills(), QStringList {stillName()}) << "no other freeze came before";
    EXPECT_TRUE(session.windows(QStringLiteral("^Freeze frame error$")).isEmpty());
}

// An export folder that cannot be made (a file is where it should be) shows the error box, and leaves no
// file behind and the clip unsplit.
TEST_F(FreezingFrames, AnExportFolderThatCannotBeMadeShowsTheErrorBoxAndChangesNothing)
{
    ASSERT_TRUE(QDir().mkpath(session.home() + QStringLiteral("/Videos")));
    {
        QFile blocker(exportFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(startWithCounterClip()) << (editor ? editor->readAllStandardError().toStdString() : std::string());
    std::vector<double> const times {1.0, 5.0, 9.0};
    std::vector<int> const before = framesAt(times, QStringLiteral("before"));
    putPlayHead(2.0);
    ASSERT_GT(settledFrame(2.0, QStringLiteral("at-2s")), 0);

    ASSERT_TRUE(session.key(window, QStringLiteral("ctrl+e")));
    QString const box = session.waitForWindow(QStringLiteral("^Freeze frame error$"), 30000);
    ASSERT_FALSE(box.isEmpty()) << editor->readAllStandardError().toStdString();
    session.grab(QStringLiteral("error-box"));
    ASSERT_TRUE(session.key(box, QStringLiteral("Return")));
    ASSERT_TRUE(session.waitForNoWindow(QStringLiteral("^Freeze frame error$"), 10000));

    EXPECT_TRUE(QFileInfo(exportFolder()).isFile());
    EXPECT_EQ(QFileInfo(exportFolder()).size(), 0);
    QStringList written;
    QDirIterator files(session.home(), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        written << files.next();
    EXPECT_TRUE(written.isEmpty()) << written.join(", ").toStdString();
    EXPECT_EQ(framesAt(times, QStringLiteral("after")), before) << "no split, no still";
}

} // namespace
