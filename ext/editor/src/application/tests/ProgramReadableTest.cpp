// What a new user reads and clicks in the editor's window, seen on the screen of a session of its own.
#include "ProgramSupport.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <functional>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

class ReadableProgram : public EditorProgram
{
protected:
    // Waits until a tutorial page dims the settled window.
    bool waitForPage(QString const& window)
    {
        QImage last;
        return ProgramSession::waitFor(
            [&] {
                QRect const area = session.geometry(window);
                QImage const shot = session.grab(QStringLiteral("page")).copy(area);
                bool const settled = !last.isNull() && shot == last;
                last = shot;
                // Dimmed, not merely short of undimmed: a window not painted yet is neither.
                return settled && showsDimmed(shot);
            },
            30000);
    }

    // The native windows inside the main window (the player's video window, a tutorial page's controls)
    // by id, with their places on the screen.
    QMap<QString, QRect> childWindows(QString const& window) const
    {
        // A child's line starts with its id in hex and ends with its size, its place in the main window and
        // its place on the screen.
        QRegularExpression const child(
            QStringLiteral("^\\s*(0x[0-9a-f]+) .*\\s(\\d+)x(\\d+)\\+-?\\d+\\+-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)\\s*$"));
        QString const tree
            = session.run(QStringLiteral("xwininfo"), {QStringLiteral("-children"), QStringLiteral("-id"), window});
        QMap<QString, QRect> found;
        for (QString const& line : tree.split(QLatin1Char('\n'))) {
            QRegularExpressionMatch const match = child.match(line);
            if (match.hasMatch())
                found.insert(QString::number(match.captured(1).toULongLong(nullptr, 16)),
                    QRect(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(2).toInt(),
                        match.captured(3).toInt()));
        }
        return found;
    }

    // The windows of the editor's menus that show now, beside the main window.
    QStringList menus(QString const& window) const
    {
        QStringList shown = session.windowsOfClass(QStringLiteral("klipwerk-app"));
        shown.removeAll(window);
        for (QString const& inside : childWindows(window).keys())
            shown.removeAll(inside);
        return shown;
    }

    // The player's video window on the screen: the largest native window inside the main window; empty
    // when there is none.
    QRect videoWindow(QString const& window) const
    {
        QRect largest;
        for (QRect const& inside : childWindows(window)) {
            if (qint64(inside.width()) * inside.height() > qint64(largest.width()) * largest.height())
                largest = inside;
        }
        return largest;
    }
};

TEST_F(ReadableProgram, AClickOnFileClosesTheWelcomePageAndOpensTheMenu)
{
    QProcess* editor = startEditor({});
    QString const window = session.waitForWindow(QStringLiteral("^Klipwerk - New Project"));
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(waitForPage(window)) << "the welcome page of a first start";
    QStringList const before = menus(window);

    // "File" is the first title of the menu bar at the window's top left.
    ASSERT_TRUE(session.click(window, QPoint(22, 10)));
    QStringList opened;
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            opened = menus(window);
            return opened.size() > before.size();
        },
        20000))
        << "a menu opens with the click that closes the page";
    QImage const shot = session.grab(QStringLiteral("file-menu"));
    QRect const geometry = session.geometry(window);
    EXPECT_TRUE(showsUndimmed(shot, geometry)) << "the page is gone";
    if (!opened.isEmpty()) {
        QRect const menu = session.geometry(opened.last());
        EXPECT_LT(std::abs(menu.left() - geometry.left()), 40) << "the File menu, under its title";
        EXPECT_LT(std::abs(menu.top() - (geometry.top() + 22)), 12);
    }
    session.key(opened.isEmpty() ? window : opened.last(), QStringLiteral("Escape"));
    // Choosing counts the shown menus first: the one Escape closes must be gone by then.
    ASSERT_TRUE(ProgramSession::waitFor([&] { return menus(window).size() <= before.size(); }, 20000))
        << "Escape closes the menu";
    ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+f", "x"));
    ASSERT_TRUE(ProgramSession::waitForExit(editor, 10000));
}

// The "Close tutorial" button's ground, also under the mouse, and a note's ground, from the theme.
QColor const kCloseButton(0xf2, 0xb1, 0x34);
QColor const kHoveredCloseButton(0xf5, 0xc4, 0x5e);
QColor const kNoteGround(0xf5, 0xf5, 0xf5);

// Every tutorial page a new user meets, the welcome page, the page of the first clips and those of the
// catalogue pages: its own button and notes show over the player's picture, and a click on the button
// closes the page.
TEST_F(ReadableProgram, EveryTutorialPagesOwnControlsShowOverThePlayerAndItsCloseButtonTakesTheClick)
{
    QProcess* editor = startEditor({});
    QString const window = session.waitForWindow(QStringLiteral("^Klipwerk - New Project"));
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    QString const clip = redClip();
    ASSERT_FALSE(clip.isEmpty());
    // The navigation strip's tabs, in the window at its first size.
    auto const tab = [&](int y) { return [&, y] { return session.click(window, QPoint(31, y)); }; };
    struct Row
    {
        char const* name;
        std::function<bool()> bring;
        // Whether the player shows the clip under the page, and whether a note of the page reaches over it.
        bool overPicture;
        bool noteOverPicture;
    };
    Row const rows[] = {
        {"the welcome page", [] { return true; }, false, false},
        {"the first clips' page", [&] { return addMediaFile(window, clip); }, true, false},
        {"the effects page", tab(88), true, true},
        {"the transitions page", tab(136), true, true},
        {"the titles page", tab(182), true, true},
        {"the stickers page", tab(227), true, true},
        {"the callouts page", tab(273), true, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.bring());
        ASSERT_TRUE(waitForPage(window));
        QRect const geometry = session.geometry(window);
        QRect const video = videoWindow(window);
        if (row.overPicture) {
            ASSERT_TRUE(ProgramSession::waitFor(
                [&] { return ProgramSession::hasColour(session.grab("player"), video, kRed, 40, 5000); }, 30000));
        }
        QImage const shot = session.grab(QStringLiteral("page-%1").arg(&row - rows));
        // Under the right end of the menu bar.
        QRect const corner(geometry.right() - 300, geometry.top() + 10, 300, 50);
        // The mouse may still be where the last page's button was.
        QRect const button
            = colourBounds(shot, corner, kCloseButton, 8) | colourBounds(shot, corner, kHoveredCloseButton, 8);
        EXPECT_GT(ProgramSession::countColour(shot, corner, kCloseButton, 8)
                + ProgramSession::countColour(shot, corner, kHoveredCloseButton, 8),
            1500)
            << "the close button shows";
        if (row.noteOverPicture) {
            EXPECT_GT(ProgramSession::countColour(shot, video, kNoteGround, 6), 300) << "its note shows whole";
        }
        if (button.height() > 10) {
            ASSERT_TRUE(session.click(window, button.center() - geometry.topLeft()));
        } else {
            // Not there to be clicked: the page is closed some other way, for the next row's sake.
            ADD_FAILURE() << "no close button to click";
            session.key(window, QStringLiteral("Escape"));
        }
        EXPECT_TRUE(ProgramSession::waitFor(
            [&] { return showsUndimmed(session.grab(QStringLiteral("closed")), geometry); }, 20000))
            << "the page goes";
        ASSERT_TRUE(waitUntilReady(window));
    }
}

// The player's picture lies under the page as the rest of the window does: a click on it closes the page.
TEST_F(ReadableProgram, AClickOnThePlayersPictureClosesTheTutorialPageOverIt)
{
    QProcess* editor = startEditor({});
    QString const window = session.waitForWindow(QStringLiteral("^Klipwerk - New Project"));
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(waitForPage(window)) << "the welcome page of a first start";
    session.key(window, QStringLiteral("Escape"));
    QRect const geometry = session.geometry(window);
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] { return showsUndimmed(session.grab(QStringLiteral("welcome-closed")), geometry); }, 20000));
    ASSERT_TRUE(waitUntilReady(window));
    QString const clip = redClip();
    ASSERT_FALSE(clip.isEmpty());
    ASSERT_TRUE(addMediaFile(window, clip));
    ASSERT_TRUE(waitForPage(window)) << "the page of the first clips";
    QRect const video = videoWindow(window);
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] { return ProgramSession::hasColour(session.grab("player"), video, kRed, 40, 5000); }, 30000));

    ASSERT_TRUE(session.click(window, video.center() - geometry.topLeft()));
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] { return showsUndimmed(session.grab(QStringLiteral("clicked-on-picture")), geometry); }, 20000))
        << "the page goes";
}

} // namespace
