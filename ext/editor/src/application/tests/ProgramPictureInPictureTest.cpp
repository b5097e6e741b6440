// A clip on the overlay video track, opened from the timeline, is edited over the player: the strip of
// the picture-in-picture panel shows above the player's picture.
#include "ProgramSupport.h"

#include <QProcess>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

bool near(QColor const& a, QColor const& b, int tolerance)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < tolerance;
}

class PlayerEditFrame : public EditorProgram
{
protected:
    // The topmost row of the area that shows one of the colour clip's colours, -1 when none does: the
    // top of the main picture, whatever second of the clip it shows.
    static int pictureTopIn(QImage const& image, QRect const& area)
    {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            int count = 0;
            for (int x = area.left(); x <= area.right(); ++x) {
                QColor const c = image.pixelColor(x, y);
                count += near(c, kRed, 40) || near(c, kGreen, 40) || near(c, kBlue, 40) || near(c, kYellow, 40) ? 1 : 0;
            }
            if (count >= 20)
                return y;
        }
        return -1;
    }
};

TEST_F(PlayerEditFrame, EditingAnOverlayTrackClipShowsThePanelAboveThePlayer)
{
    QString const project = session.home() + QStringLiteral("/overlay.klwp");
    int code = -1;
    session.run(QStringLiteral(KW_PROJECT_FIXTURE),
        {colourClip(), project, QStringLiteral("1"), QStringLiteral("--overlay"), stillPicture()}, &code);
    ASSERT_EQ(code, 0);
    QString window;
    QProcess* editor = nullptr;
    QRect const timeline = openWithTallTimeline(project, "^Klipwerk - overlay *$", window, editor);
    ASSERT_FALSE(timeline.isEmpty());
    ASSERT_TRUE(waitUntilReady(window));
    clickEmptyTimeline(timeline);
    ASSERT_TRUE(waitUntilReady(window));
    QRect const player = playerArea(session.geometry(window));
    QImage const before = session.grab(QStringLiteral("before"));
    int const pictureTop = pictureTopIn(before, player);
    ASSERT_GE(pictureTop, 0) << "the player shows the main clip";

    // The overlay clip's item: the only place on the timeline that shows the still's colour.
    QRect found;
    for (int y = timeline.top(); y <= timeline.bottom(); ++y)
        for (int x = timeline.left(); x <= timeline.right(); ++x) {
            if (near(before.pixelColor(x, y), kStillColour, 40))
                found |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(found.isEmpty()) << "the overlay clip is drawn on its track";
    session.run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(found.center().x()), QString::number(found.center().y()),
            QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});

    // The panel's strip takes the top of the player's place: the picture moves down (the double click
    // also moved the play head, so the picture may show another second of the clip).
    int shownTop = -1;
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            shownTop = pictureTopIn(session.grab(QStringLiteral("editing")), player);
            return shownTop > pictureTop + 10;
        },
        30000))
        << "the picture's top row stays at " << shownTop;
}

} // namespace
