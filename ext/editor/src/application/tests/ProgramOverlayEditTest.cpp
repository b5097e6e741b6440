// A title clip opened over the player: its text is dragged on the editing scene, and once the edit is
// over the composition draws the text at its new place.
#include "ProgramSupport.h"

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

int distance(QColor const& a, QColor const& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Where the red first second of the colour clip shows in the area, and what lies on it that is not red.
struct Picture
{
    QRect frame;
    QRect drawn;
};

Picture pictureIn(QImage const& image, QRect const& area)
{
    Picture found;
    QRect const bounds = area & image.rect();
    for (int y = bounds.top(); y <= bounds.bottom(); ++y)
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            if (distance(image.pixelColor(x, y), kRed) < 60)
                found.frame |= QRect(x, y, 1, 1);
        }
    // Inside the frame, away from its scaled edges.
    QRect const inner = found.frame.adjusted(2, 2, -2, -2);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            if (distance(image.pixelColor(x, y), kRed) > 200)
                found.drawn |= QRect(x, y, 1, 1);
        }
    return found;
}

class OverlayEdit : public EditorProgram
{
protected:
    void xdotool(QStringList const& arguments) { session.run(QStringLiteral("xdotool"), arguments); }
    static QString number(int value) { return QString::number(value); }
};

TEST_F(OverlayEdit, ATitleDraggedOnTheSceneShowsAtItsNewPlaceInTheComposition)
{
    // Two colour clips, music, and a title "Hello" from 0.5 s to 2 s over the first clip.
    QString const project = session.home() + QStringLiteral("/titled.klwp");
    int code = -1;
    session.run(QStringLiteral(KW_PROJECT_FIXTURE), {colourClip(), project, QStringLiteral("2"), musicFile()}, &code);
    ASSERT_EQ(code, 0);
    QString window;
    QProcess* editor = nullptr;
    QRect const timeline = openWithTallTimeline(project, "^Klipwerk - titled *$", window, editor);
    ASSERT_FALSE(timeline.isEmpty());
    ASSERT_TRUE(waitUntilReady(window));
    clickEmptyTimeline(timeline);
    // The marker at 0.75 s (time 0 lies 74 pixels right of the timeline's left edge, 20 pixels a second):
    // the red second under the title.
    xdotool({QStringLiteral("mousemove"), number(timeline.left() + 89), number(timeline.top() + 120),
        QStringLiteral("click"), QStringLiteral("1")});
    // The player's place, up to the window's top: the title lies at the picture's top left.
    QRect const shell = session.geometry(window);
    QRect const player(shell.left() + shell.width() / 2, shell.top(), shell.width() / 2, shell.height() * 9 / 20);

    Picture before;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            before = pictureIn(session.grab(QStringLiteral("before")), player);
            return before.frame.width() > 100 && !before.drawn.isEmpty();
        },
        30000))
        << "the player shows the title over the red second";

    // A double click on the picture opens the title at the marker; the panel's strip pushes the
    // picture down, and the scene shows the text, selected, over the composition without it.
    xdotool({QStringLiteral("mousemove"), number(before.frame.center().x()), number(before.frame.center().y()),
        QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
    Picture editing;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            editing = pictureIn(session.grab(QStringLiteral("editing")), player);
            return editing.frame.top() > before.frame.top() + 10 && !editing.drawn.isEmpty();
        },
        30000))
        << "the title opens over the player";
    ASSERT_TRUE(waitUntilReady(window));
    editing = pictureIn(session.grab(QStringLiteral("editing")), player);

    // Dragged right and down by a quarter and a fifth of the picture.
    QPoint const grip = editing.drawn.center();
    QPoint const shift(editing.frame.width() / 4, editing.frame.height() / 5);
    QPoint const target = grip + shift;
    xdotool({QStringLiteral("mousemove"), number(grip.x()), number(grip.y()), QStringLiteral("mousedown"),
        QStringLiteral("1"), QStringLiteral("mousemove"), number(grip.x() + shift.x() / 2),
        number(grip.y() + shift.y() / 2), QStringLiteral("mousemove"), number(target.x()), number(target.y()),
        QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            Picture const moved = pictureIn(session.grab(QStringLiteral("dragged")), player);
            return std::abs(moved.drawn.center().x() - editing.drawn.center().x() - shift.x()) < 12;
        },
        10000))
        << "the text follows the drag on the scene";

    // The edit ends with a click beside the clips; the player shows the composition again.
    ASSERT_TRUE(waitUntilReady(window));
    clickEmptyTimeline(timeline);
    Picture after;
    double const scale = double(before.frame.width()) / editing.frame.width();
    QPoint const expected = before.drawn.center() + QPoint(qRound(shift.x() * scale), qRound(shift.y() * scale));
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            after = pictureIn(session.grab(QStringLiteral("after")), player);
            return std::abs(after.frame.top() - before.frame.top()) < 3 && !after.drawn.isEmpty()
                && (after.drawn.center() - expected).manhattanLength() < 16;
        },
        30000))
        << "the text is drawn at (" << after.drawn.center().x() << ", " << after.drawn.center().y() << "), expected ("
        << expected.x() << ", " << expected.y() << ")";
}

} // namespace
