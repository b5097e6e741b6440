// Thumbnails on the timeline as a user sees them: every clip of a file keeps its picture, also
// through a delete and its undo.
#include "ProgramSupport.h"

#include <QProcess>

#include <vector>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

constexpr int kClips = 30;
// A 3 s clip at the default 50 ms per pixel.
constexpr int kClipWidth = 60;

class ThumbnailsProgram : public EditorProgram
{
protected:
    static bool isClipBody(QColor const& c)
    {
        // A video clip on the main track: plain, under the marker, or selected.
        return c.green() > c.red() + 30 && c.green() > c.blue() + 30 && c.red() > 40 && c.red() < 140;
    }

    // The band of the main track's clips: where the clip bodies show inside the timeline.
    static QRect clipBand(QImage const& shot, QRect const& timeline)
    {
        QRect band;
        for (int y = timeline.top(); y <= timeline.bottom(); y += 2)
            for (int x = timeline.left(); x <= timeline.right(); x += 2)
                if (isClipBody(shot.pixelColor(x, y)))
                    band |= QRect(x, y, 1, 1);
        return band;
    }

    // Indexes of the clips of the band that show no red picture, left to right.
    static std::vector<int> clipsWithoutThumbnail(QImage const& shot, QRect const& band, int clips)
    {
        std::vector<int> missing;
        for (int i = 0; i < clips; ++i) {
            QRect const clip(band.left() + i * kClipWidth, band.top(), kClipWidth, band.height());
            if (!ProgramSession::hasColour(shot, clip, QColor(0xfe, 0, 0), 12, 200))
                missing.push_back(i);
        }
        return missing;
    }

    // Waits until the timeline shows `clips` clips on the main track, every one with its picture;
    // the clips still without one when the time is up.
    std::vector<int> waitForThumbnails(QRect const& timeline, int clips, char const* shot, QRect& band)
    {
        std::vector<int> missing;
        ProgramSession::waitFor(
            [&] {
                QImage const image = session.grab(QString::fromLatin1(shot));
                band = clipBand(image, timeline);
                int const shown = (band.width() + kClipWidth / 2) / kClipWidth;
                missing = clipsWithoutThumbnail(image, band, clips);
                return shown == clips && missing.empty();
            },
            30000);
        return missing;
    }

    // Drags a rubber band from the empty track above the clips across clips [first, last].
    void selectClips(QRect const& band, int first, int last)
    {
        int const fromX = band.left() + first * kClipWidth + kClipWidth / 2;
        int const toX = band.left() + last * kClipWidth + kClipWidth / 2;
        QString const above = QString::number(band.top() - 20);
        QString const inside = QString::number(band.center().y());
        session.run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(fromX), above, QStringLiteral("mousedown"),
                QStringLiteral("1"), QStringLiteral("mousemove"), QString::number((fromX + toX) / 2), inside,
                QStringLiteral("mousemove"), QString::number(toX), inside, QStringLiteral("mouseup"),
                QStringLiteral("1")});
    }
};

std::string listOf(std::vector<int> const& indexes)
{
    std::string text;
    for (int i : indexes)
        text += std::to_string(i) + ' ';
    return text;
}

TEST_F(ThumbnailsProgram, EveryClipOfOneFileKeepsItsThumbnailThroughDeleteAndUndo)
{
    QString const media = redClip();
    ASSERT_FALSE(media.isEmpty());
    QString const project = session.home() + QStringLiteral("/many.klwp");
    int code = -1;
    session.run(QStringLiteral(KW_PROJECT_FIXTURE), {media, project, QString::number(kClips)}, &code);
    ASSERT_EQ(code, 0);
    QString window;
    QProcess* editor = nullptr;
    QRect const timeline = openWithTallTimeline(project, "^Klipwerk - many *$", window, editor);
    ASSERT_FALSE(timeline.isEmpty());
    ASSERT_TRUE(waitUntilReady(window));
    clickEmptyTimeline(timeline);

    QRect band;
    std::vector<int> missing = waitForThumbnails(timeline, kClips, "loaded", band);
    ASSERT_TRUE(missing.empty()) << "opened, clips without a thumbnail: " << listOf(missing);
    QRect const loaded = band;

    // Three clips in the middle go, and come back with Edit > Undo; twice, as a user who tries again.
    for (int round = 0; round < 2; ++round) {
        clickEmptyTimeline(timeline);
        selectClips(loaded, 10, 12);
        ASSERT_TRUE(session.key(window, QStringLiteral("Delete")));
        std::vector<int> const left = waitForThumbnails(timeline, kClips - 3, "deleted", band);
        EXPECT_TRUE(left.empty()) << "round " << round << ", after Delete without a thumbnail: " << listOf(left);
        ASSERT_EQ((band.width() + kClipWidth / 2) / kClipWidth, kClips - 3) << "round " << round;
        ASSERT_TRUE(session.key(window, QStringLiteral("ctrl+z")));
        missing = waitForThumbnails(timeline, kClips, "undone", band);
        EXPECT_TRUE(missing.empty()) << "round " << round << ", after Undo without a thumbnail: " << listOf(missing);
        EXPECT_EQ(band.left(), loaded.left());
    }
}

} // namespace
