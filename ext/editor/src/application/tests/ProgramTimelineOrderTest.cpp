// The timeline draws the clips a user adds where the player plays them, and a click picks the clip drawn
// under it.
#include "ProgramSupport.h"

#include <functional>
#include <vector>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

// 50 ms per pixel, the default scale.
constexpr int kMsPerPixel = 50;

bool near(QColor const& a, QColor const& b, int tolerance)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < tolerance;
}

// The fill of a main-track clip, and of a selected one.
QColor const kMainClip(63, 107, 58);
QColor const kSelectedMainClip(95, 156, 87);
// The 75 % cyan bar of the colour bars.
QColor const kBarsCyan(0, 192, 192);

bool isMainClip(QColor const& c)
{
    return near(c, kMainClip, 12) || near(c, kSelectedMainClip, 12);
}

class TimelineOrder : public EditorProgram
{
protected:
    // The clip items of the main track as drawn, left to right, in pixels.
    struct Drawn
    {
        std::vector<std::pair<int, int>> clips;
        // A row through the main track's clips where only their fill shows.
        int row = -1;
        bool operator==(Drawn const& other) const { return clips == other.clips && row == other.row; }
    };

    Drawn drawnIn(QImage const& image) const
    {
        Drawn drawn;
        // The lowest row with the most clip fill: below the thumbnails and the names.
        int most = 0;
        for (int y = clipRows.top(); y <= clipRows.bottom(); ++y) {
            int count = 0;
            for (int x = clipRows.left(); x <= clipRows.right(); ++x)
                count += isMainClip(image.pixelColor(x, y)) ? 1 : 0;
            if (count > 0 && count >= most) {
                most = count;
                drawn.row = y;
            }
        }
        if (drawn.row < 0)
            return drawn;
        // Clips are runs of anything but the empty ground; the marker alone is no clip.
        int left = -1;
        for (int x = clipRows.left(); x <= clipRows.right() + 1; ++x) {
            bool const ground = x > clipRows.right() || near(image.pixelColor(x, drawn.row), timelineGround(), 6);
            if (!ground && left < 0)
                left = x;
            if (ground && left >= 0) {
                if (x - left >= 10)
                    drawn.clips.emplace_back(left, x - 1);
                left = -1;
            }
        }
        return drawn;
    }

    // Waits until two grabs in a row show the same number of clips, the one wanted.
    bool waitForClips(char const* name, std::size_t count, Drawn& drawn)
    {
        Drawn last;
        return ProgramSession::waitFor(
            [&] {
                shot = session.grab(QString::fromLatin1(name));
                drawn = drawnIn(shot);
                bool const steady = drawn == last;
                last = drawn;
                return steady && drawn.clips.size() == count;
            },
            30000);
    }

    // Whether the drawn clips lie at the times, in ms, between which the model has them back to back.
    ::testing::AssertionResult drawnAt(Drawn const& drawn, std::vector<int> const& times) const
    {
        std::vector<std::pair<int, int>> expected;
        for (std::size_t i = 0; i + 1 < times.size(); ++i)
            expected.emplace_back(zero + 1 + times[i] / kMsPerPixel, zero - 2 + times[i + 1] / kMsPerPixel);
        bool matches = drawn.clips.size() == expected.size();
        for (std::size_t i = 0; matches && i < expected.size(); ++i) {
            matches = std::abs(drawn.clips[i].first - expected[i].first) <= 2
                && std::abs(drawn.clips[i].second - expected[i].second) <= 2;
        }
        if (matches)
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "drawn:";
        for (auto const& [left, right] : drawn.clips)
            failure << " " << left << ".." << right;
        failure << "; the model's:";
        for (auto const& [left, right] : expected)
            failure << " " << left << ".." << right;
        return failure;
    }

    // A click on the ruler at a time, then grabs of the player until its picture shows what `shows` looks for.
    bool playerAt(int ms, std::function<bool(QImage const&, QRect const&)> const& shows)
    {
        session.run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(zero + ms / kMsPerPixel), QString::number(rulerY),
                QStringLiteral("click"), QStringLiteral("1")});
        // The picture without the seek bar below it.
        QRect picture = playerArea(session.geometry(window));
        picture.setHeight(picture.height() * 2 / 3);
        return ProgramSession::waitFor(
            [&] { return shows(session.grab(QStringLiteral("player-%1").arg(ms)), picture); }, 30000);
    }

    static std::function<bool(QImage const&, QRect const&)> colour(QColor const& wanted)
    {
        return [wanted](QImage const& image, QRect const& area) {
            return ProgramSession::hasColour(image, area, wanted, 40, 5000);
        };
    }

    static std::function<bool(QImage const&, QRect const&)> counterFrame(int frame)
    {
        return [frame](QImage const& image, QRect const& area) {
            int const shown = counterFrameIn(image, area);
            return shown >= 0 && std::abs(shown - frame) <= 2;
        };
    }

    // Whether the colour shows in the drawn clip: its thumbnail.
    bool clipShows(std::pair<int, int> const& clip, QColor const& colour) const
    {
        return ProgramSession::hasColour(
            shot, QRect(clip.first, clipRows.top(), clip.second - clip.first + 1, clipRows.height()), colour, 12, 20);
    }

    QString window;
    QProcess* editor = nullptr;
    // The rows of the clips below the ruler, from time 0 to 40 s; x of time 0; the ruler's y.
    QRect clipRows;
    int zero = -1;
    int rulerY = -1;
    QImage shot;
};

TEST_F(TimelineOrder, ClipsAddedOneByOneAreDrawnWherePlayedAndPickedWhereDrawn)
{
    QString const bars = barsClip();
    QString const still = stillPicture();
    QString const music = musicMp3();
    QString const counter = counterClip();
    for (QString const& path : {bars, still, music, counter})
        ASSERT_FALSE(path.isEmpty());
    editor = startEditor({});
    window = session.waitForWindow("^Klipwerk - New Project *$");
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    QRect const timeline = tallTimeline(window);
    // As in the other timeline probes: the ruler lies 120 pixels into the timeline, time 0 74 pixels in.
    zero = timeline.left() + 74;
    rulerY = timeline.top() + 120;
    clipRows = QRect(zero, rulerY + 20, 40000 / kMsPerPixel, timeline.bottom() - rulerY - 20);
    for (QString const& path : {bars, still, music, counter})
        ASSERT_TRUE(addMediaFile(window, path)) << path.toStdString();

    // Each file went to the end of its track: on the main track the bars from 0 s, the still from 10 s and
    // the counter from 14 s.
    Drawn drawn;
    ASSERT_TRUE(waitForClips("added", 3, drawn)) << "three clips on the main track";
    EXPECT_TRUE(drawnAt(drawn, {0, 10000, 14000, 24000}));
    EXPECT_TRUE(clipShows(drawn.clips[1], kStillColour)) << "the still's thumbnail in the clip at 10 s";
    // The player plays inside each clip what that clip holds.
    EXPECT_TRUE(playerAt(5000, colour(kBarsCyan))) << "the bars at 5 s";
    EXPECT_TRUE(playerAt(12000, colour(kStillColour))) << "the still at 12 s";
    EXPECT_TRUE(playerAt(19000, counterFrame(125))) << "the counter's frame 125 at 19 s";

    // A click on the clip drawn at 12 s and Delete take the still away; the counter closes the gap.
    session.run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(zero + 12000 / kMsPerPixel), QString::number(drawn.row),
            QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(session.key(window, "Delete"));
    ASSERT_TRUE(waitForClips("deleted", 2, drawn)) << "two clips left";
    EXPECT_TRUE(drawnAt(drawn, {0, 10000, 20000}));
    EXPECT_TRUE(playerAt(12000, counterFrame(50))) << "the counter's frame 50 at 12 s";

    // File > New Project, the changes not saved; then a still and the longer counter, each at the end.
    ASSERT_TRUE(session.key(window, "ctrl+n"));
    QString const question = session.waitForWindow("^Save project$", 15000);
    ASSERT_FALSE(question.isEmpty());
    // The focus starts on "Save"; "Don't save" is next.
    ASSERT_TRUE(session.key(question, "Tab"));
    ASSERT_TRUE(session.key(question, "space"));
    ASSERT_TRUE(session.waitForNoWindow("^Save project$", 15000));
    ASSERT_TRUE(waitForClips("new", 0, drawn)) << "an empty timeline";
    for (QString const& path : {still, counter})
        ASSERT_TRUE(addMediaFile(window, path)) << path.toStdString();
    ASSERT_TRUE(waitForClips("added-anew", 2, drawn)) << "two clips on the main track";
    EXPECT_TRUE(drawnAt(drawn, {0, 4000, 14000}));
}

} // namespace
