// The player as a user meets it: it keeps showing the frame at the play head through dialogs, new and
// opened projects, tutorial pages, undo and redo, and its full screen covers the screen.
#include "ProgramSupport.h"

#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

// The yellow of the colour bars.
QColor const kBarYellow(191, 191, 0);

class EditorPlayer : public EditorProgram
{
protected:
    // A project of `count` counter clips in the session's home, opened; the window, empty when it
    // does not show.
    QString openCounterProject(QString const& name, int count = 1)
    {
        QString const media = counterClip();
        EXPECT_FALSE(media.isEmpty());
        QString const project = session.home() + QLatin1Char('/') + name + QStringLiteral(".klwp");
        int code = -1;
        session.run(QStringLiteral(KW_PROJECT_FIXTURE), {media, project, QString::number(count)}, &code);
        EXPECT_EQ(code, 0);
        editor = startEditor({project});
        QString const window = session.waitForWindow(QStringLiteral("^Klipwerk - %1 *$").arg(name));
        EXPECT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
        return window;
    }

    // The counter's frame in the player, -1 where none shows.
    int frameShown(QString const& window, QString const& shot)
    {
        return counterFrameIn(session.grab(shot), playerArea(session.geometry(window)));
    }

    bool showsFrame(QString const& window, int frame, QString const& shot)
    {
        return ProgramSession::waitFor([&] { return frameShown(window, shot) == frame; }, 30000);
    }

    // A new editor shows its first tutorial page once its start has run, and one more when the first
    // clips arrive: waits for the page (a window not painted yet is none) and closes it.
    bool closeFirstPage(QString const& window) { return waitForTutorialPage(window) && waitUntilReady(window); }

    // Keys sent by XTEST to whatever has the keyboard now (an open menu), one after the other.
    void press(QStringList const& keys)
    {
        session.run(
            QStringLiteral("xdotool"), QStringList {QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys);
    }

    // Answers the question whether to save the modified project: "Save" is the default button,
    // "Don't save" the next one.
    bool answerSaveQuestion(bool save)
    {
        QString const box = session.waitForWindow(QStringLiteral("^Save project$"), 15000);
        if (box.isEmpty())
            return false;
        if (!save && !session.key(box, QStringLiteral("Tab")))
            return false;
        return session.key(box, save ? QStringLiteral("Return") : QStringLiteral("space"))
            && session.waitForNoWindow(QStringLiteral("^Save project$"), 15000);
    }

    // Space plays until the time reaches a second, Space pauses.
    bool playsASecond(QString const& window, QString const& shot)
    {
        if (!session.key(window, QStringLiteral("space")))
            return false;
        bool const played = ProgramSession::waitFor(
            [&] { return secondsActive(session.grab(shot), ledArea(session.geometry(window)), kLedActive); }, 30000);
        return session.key(window, QStringLiteral("space")) && played;
    }

    // A point on the main video track at a time of the timeline (the default 50 ms a pixel, counted
    // from the play head's line at 0 s); (-1, -1) when the track is not found.
    QPoint pointOnMainTrack(QString const& window, int ms)
    {
        QRect const geometry = session.geometry(window);
        QRect const lower(
            geometry.left(), geometry.top() + geometry.height() * 3 / 5, geometry.width(), geometry.height() / 3);
        QImage const shot = session.grab(QStringLiteral("timeline"));
        int const origin = columnsOf(shot, lower, QColor(0xe8, 0x6e, 0x59), lower.height() / 2).first;
        if (origin < 0)
            return {-1, -1};
        int const x = origin + ms / 50;
        // The clip is the longest run of rows off the empty ground in that column.
        QColor const ground = timelineGround();
        int best = 0;
        int bestTop = -1;
        int run = 0;
        for (int y = lower.top(); y <= lower.bottom(); ++y) {
            QColor const c = shot.pixelColor(x, y);
            bool const onGround = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                    + std::abs(c.blue() - ground.blue())
                < 12;
            run = onGround ? 0 : run + 1;
            if (run > best) {
                best = run;
                bestTop = y - run + 1;
            }
        }
        return best < 20 ? QPoint(-1, -1) : QPoint(x, bestTop + best / 2);
    }

    // The editor's window that covers the whole screen, empty when there is none.
    QString screenCoveringWindow()
    {
        QRect const screen(0, 0, 1920, 1080);
        for (QString const& id : session.windowsOfClass(QStringLiteral("klipwerk-app"))) {
            if (session.geometry(id) == screen)
                return id;
        }
        return QString();
    }

    // Full screen entered by each of the player's button and Playback > Toggle fullscreen covers the
    // screen with the picture, and Escape leaves it with the picture back in the main window.
    void expectFullScreenCoversTheScreen(bool windowManager)
    {
        QString const window = openCounterProject(QStringLiteral("counter"));
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(waitUntilReady(window));
        ASSERT_TRUE(showsFrame(window, 0, "opened"));
        struct Way
        {
            char const* name;
            std::function<bool()> enter;
        };
        Way const ways[] = {
            {"Playback > Toggle fullscreen",
                [&] {
                    // Not chooseFromMenu: the full-screen window comes as the menu goes.
                    int const before = session.windowsOfClass(QStringLiteral("klipwerk-app")).size();
                    if (!session.key(window, "alt+p")
                        || !ProgramSession::waitFor(
                            [&] { return session.windowsOfClass(QStringLiteral("klipwerk-app")).size() > before; },
                            20000))
                        return false;
                    press({"f"});
                    return true;
                }},
            {"the player's button",
                [&] {
                    // Second from the right of the controls under the picture.
                    QRect const geometry = session.geometry(window);
                    return session.click(window, QPoint(geometry.width() - 53, geometry.height() * 55 / 100));
                }},
        };
        for (Way const& way : ways) {
            SCOPED_TRACE(way.name);
            ASSERT_TRUE(way.enter());
            QString covering;
            EXPECT_TRUE(ProgramSession::waitFor(
                [&] {
                    covering = screenCoveringWindow();
                    return !covering.isEmpty()
                        && counterFrameIn(session.grab("full-screen"), QRect(0, 0, 1920, 1080)) == 0;
                },
                20000))
                << "a window covers the screen with the picture";
            if (covering.isEmpty())
                return;
            if (windowManager) {
                // The window manager sets the state as it takes the request, which may be after the
                // window has grown.
                EXPECT_TRUE(ProgramSession::waitFor(
                    [&] {
                        return session
                            .run(QStringLiteral("xprop"),
                                {QStringLiteral("-id"), covering, QStringLiteral("_NET_WM_STATE")})
                            .contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN"));
                    },
                    20000));
            }
            // It stays so.
            QImage const later = session.grab("full-screen-later");
            EXPECT_EQ(counterFrameIn(later, QRect(0, 0, 1920, 1080)), 0);
            EXPECT_EQ(screenCoveringWindow(), covering);

            ASSERT_TRUE(session.key(covering, QStringLiteral("Escape")));
            EXPECT_TRUE(ProgramSession::waitFor([&] { return screenCoveringWindow().isEmpty(); }, 20000));
            EXPECT_TRUE(showsFrame(window, 0, "left-full-screen"));
        }
    }

    // The counter's blue band in the player: its width is the picture's, its height half the picture's.
    static QRect counterBand(QImage const& shot, QRect const& area)
    {
        QRect band;
        QRect const inside = area & shot.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (isCounterBand(shot.pixelColor(x, y)))
                    band |= QRect(x, y, 1, 1);
        return band;
    }

    // The player's picture whole, down to the seek bar; the catalogue pages' tiles left of it.
    static QRect pictureArea(QRect const& window)
    {
        return QRect(window.left() + window.width() * 57 / 100, window.top() + window.height() / 20,
            window.width() * 43 / 100, window.height() * 9 / 20);
    }

    // Drags a catalogue tile onto the timeline as a user does: press, a move that starts the drag (its
    // picture comes as a window of its own), then over the target and release. The pointer jumps to the
    // target: a move within the timeline's autoscroll margin below its top edge, as a slower hand
    // passes on its way in, scrolls the view up, so the tracks show a few pixels lower, and undo does not
    // scroll it back.
    bool dragTile(QPoint tile, QPoint target)
    {
        auto const number = [](int value) { return QString::number(value); };
        QString const klass = QStringLiteral("klipwerk-app");
        int const windows = session.windowsOfClass(klass).size();
        session.run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), number(tile.x()), number(tile.y()), QStringLiteral("mousedown"),
                QStringLiteral("1"), QStringLiteral("mousemove"), number(tile.x() + 10), number(tile.y() + 10),
                QStringLiteral("mousemove"), number(tile.x() + 30), number(tile.y() + 40)});
        bool const started
            = ProgramSession::waitFor([&] { return session.windowsOfClass(klass).size() > windows; }, 15000);
        session.run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), number(target.x() + 20), number(target.y() - 20), QStringLiteral("mousemove"),
                number(target.x()), number(target.y()), QStringLiteral("mousemove"), number(target.x() + 2),
                number(target.y()), QStringLiteral("mouseup"), QStringLiteral("1")});
        return started && ProgramSession::waitFor([&] { return session.windowsOfClass(klass).size() == windows; }, 15000);
    }

    // How many pixels of each row of the timeline's tracks are off the empty ground: the shape of the
    // drawing, whatever the play head's column and the selection's colours.
    std::vector<int> trackRows(QImage const& shot, QRect const& window)
    {
        QRect const tracks(window.left() + 60, window.top() + window.height() * 3 / 5 + 20, window.width() - 90,
            window.height() / 4);
        QColor const ground = timelineGround();
        std::vector<int> rows;
        for (int y = tracks.top(); y <= tracks.bottom(); ++y) {
            int count = 0;
            for (int x = tracks.left(); x <= tracks.right(); ++x) {
                QColor const c = shot.pixelColor(x, y);
                count += std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                        + std::abs(c.blue() - ground.blue())
                    >= 12;
            }
            rows.push_back(count);
        }
        return rows;
    }

    // The project information line of the status area, right of the timeline's scale.
    static QRect projectInfoLine(QRect const& window)
    {
        return QRect(window.left() + window.width() / 3, window.bottom() - 60, window.width() / 2, 18);
    }

    QProcess* editor = nullptr;
};

TEST_F(EditorPlayer, AModalDialogLeavesThePictureShowing)
{
    QString const window = openCounterProject(QStringLiteral("counter"));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntilReady(window));
    ASSERT_TRUE(showsFrame(window, 0, "opened"));
    struct Dialog
    {
        char const* title;
        std::function<bool()> open;
        char const* closeKey;
        int frameAfterStep; // half a second later
    };
    Dialog const dialogs[] = {
        {"^Open Media Files$", [&] { return session.key(window, "ctrl+o"); }, "Escape", 12},
        {"^Keyboard Shortcuts$",
            [&] {
                // Help > Keyboard Shortcuts, the third entry, has no key of its own.
                if (!session.key(window, "alt+h"))
                    return false;
                press({"Down", "Down", "Return"});
                return true;
            },
            "Return", 25},
    };
    int frame = 0;
    for (Dialog const& dialog : dialogs) {
        SCOPED_TRACE(dialog.title);
        ASSERT_TRUE(dialog.open());
        QString const shown = session.waitForWindow(dialog.title, 15000);
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_TRUE(session.key(shown, dialog.closeKey));
        ASSERT_TRUE(session.waitForNoWindow(dialog.title, 15000));
        EXPECT_TRUE(showsFrame(window, frame, "closed")) << "the frame at the play head";
        // Go +0.5 sec: the picture follows the play head.
        ASSERT_TRUE(session.key(window, "ctrl+shift+Right"));
        EXPECT_TRUE(showsFrame(window, dialog.frameAfterStep, "stepped"));
        frame = dialog.frameAfterStep;
    }
}

// Every timeline of one run plays: the first, those of File > New Project (after either answer to
// the save question) and that of File > Open Project. Each is a video with its sound.
TEST_F(EditorPlayer, LaterTimelinesPlayLikeTheFirst)
{
    QString const bars = barsClip();
    ASSERT_FALSE(bars.isEmpty());
    QString const saved = session.home() + QStringLiteral("/bars.klwp");
    int code = -1;
    session.run(QStringLiteral(KW_PROJECT_FIXTURE), {bars, saved}, &code);
    ASSERT_EQ(code, 0);
    editor = startEditor({});
    QString const window = session.waitForWindow("^Klipwerk - New Project *$");
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(closeFirstPage(window));

    struct Timeline
    {
        char const* name;
        std::function<bool()> make;
    };
    Timeline const timelines[] = {
        // The page that tells of the first clips comes with them.
        {"the first", [&] { return addMediaFile(window, bars) && closeFirstPage(window); }},
        {"File > New Project, don't save",
            [&] { return session.key(window, "ctrl+n") && answerSaveQuestion(false) && addMediaFile(window, bars); }},
        {"File > Open Project, don't save",
            [&] {
                if (!session.key(window, "ctrl+f") || !answerSaveQuestion(false))
                    return false;
                QString const dialog = session.waitForWindow(QStringLiteral("^Open Project$"), 15000);
                return !dialog.isEmpty() && openInFileDialog(dialog, QStringLiteral("^Open Project$"), saved)
                    && !session.waitForWindow(QStringLiteral("^Klipwerk - bars *$"), 30000).isEmpty();
            }},
        {"File > New Project, save",
            [&] {
                // The opened project comes with its clips selected: Edit > Delete modifies it.
                return session.chooseFromMenu(window, "klipwerk-app", "alt+e", "d") && session.key(window, "ctrl+n")
                    && answerSaveQuestion(true) && addMediaFile(window, bars);
            }},
    };
    for (Timeline const& timeline : timelines) {
        SCOPED_TRACE(timeline.name);
        ASSERT_TRUE(timeline.make());
        ASSERT_TRUE(waitUntilReady(window));
        EXPECT_TRUE(playerShows(window, kBarYellow, "shown")) << "the bars show";
        EXPECT_TRUE(playsASecond(window, "playing")) << "the play head moves";
    }
}

// The page over the window when the first clips arrive leaves the player's picture showing.
TEST_F(EditorPlayer, TheFirstClipsPageLeavesThePictureUnderIt)
{
    editor = startEditor({});
    QString const window = session.waitForWindow("^Klipwerk - New Project *$");
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(closeFirstPage(window));
    ASSERT_TRUE(addMediaFile(window, counterClip()));
    QRect const geometry = session.geometry(window);
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            QImage const shot = session.grab("page");
            return !showsUndimmed(shot, geometry) && counterFrameIn(shot, playerArea(geometry)) == 0;
        },
        30000))
        << "the first frame shows while the page does";
    ASSERT_TRUE(waitUntilReady(window)) << "Escape closes the page";
    EXPECT_TRUE(showsFrame(window, 0, "page-closed"));
}

// Delete, Undo, Redo, Undo: the restored clip plays at once.
TEST_F(EditorPlayer, UndoAndRedoLeaveTheClipPlaying)
{
    QString const window = openCounterProject(QStringLiteral("two"), 2);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntilReady(window));
    ASSERT_TRUE(showsFrame(window, 0, "opened"));
    // A click on the first clip selects it alone and puts the play head there.
    QPoint const first = pointOnMainTrack(window, 5000);
    ASSERT_GE(first.x(), 0);
    session.run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(first.x()), QString::number(first.y()), QStringLiteral("click"),
            QStringLiteral("1")});
    int selected = -1;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            selected = frameShown(window, "selected");
            return selected > 100;
        },
        30000));
    for (char const* entry : {"d", "u", "r", "u"})
        ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+e", entry)) << entry;
    // The clip is back, and the play head where the click put it.
    ASSERT_TRUE(showsFrame(window, selected, "undone"));
    // Go +0.5 sec, twice.
    ASSERT_TRUE(session.key(window, "ctrl+shift+Right"));
    ASSERT_TRUE(session.key(window, "ctrl+shift+Right"));
    EXPECT_TRUE(showsFrame(window, selected + 25, "1s-later"));
}

TEST_F(EditorPlayer, FullScreenCoversTheScreenWithoutAWindowManager)
{
    expectFullScreenCoversTheScreen(false);
}

TEST_F(EditorPlayer, FullScreenIsTheWindowManagersFullScreen)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        GTEST_SKIP() << "openbox is needed";
    session.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            return session
                .run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QStringLiteral("window id"));
        },
        20000));
    expectFullScreenCoversTheScreen(true);
}

// The project settings' OK: the player draws the new frame shape at once, and the status line tells the
// new settings.
TEST_F(EditorPlayer, ThePictureAndTheStatusLineFollowTheProjectSettings)
{
    QString const window = openCounterProject(QStringLiteral("counter"));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntilReady(window));
    ASSERT_TRUE(showsFrame(window, 0, "opened"));
    QRect const geometry = session.geometry(window);
    QImage const opened = session.grab("before");
    QRect const before = counterBand(opened, pictureArea(geometry));
    QImage const lineBefore = opened.copy(projectInfoLine(geometry));
    ASSERT_GT(before.width(), 300);

    // The button right of the information line; the dialog's frame size and rate lists take the wheel:
    // one step up is 1280x960 and 25 frames a second.
    ASSERT_TRUE(session.click(window, QPoint(geometry.width() * 1046 / 1280, geometry.height() - 51)));
    QString const dialog = session.waitForWindow(QStringLiteral("^Project settings$"), 15000);
    ASSERT_FALSE(dialog.isEmpty());
    QRect const frame = session.geometry(dialog);
    for (QPoint const list : {QPoint(142, 58), QPoint(142, 156)})
        session.run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(frame.left() + list.x()),
                QString::number(frame.top() + list.y()), QStringLiteral("click"), QStringLiteral("4")});
    session.grab("chosen");
    ASSERT_TRUE(session.key(dialog, QStringLiteral("Return")));
    ASSERT_TRUE(session.waitForNoWindow(QStringLiteral("^Project settings$"), 15000));

    // A 4:3 frame with the 16:9 clip letterboxed in it: narrower, the clip's shape kept, centred where it was.
    // Compared once settled: a grab may catch the picture while it is being redrawn at its new size.
    QRect after;
    QRect last;
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            after = counterBand(session.grab("after"), pictureArea(geometry));
            bool const settled = after == last;
            last = after;
            return settled && after.width() < before.width() * 9 / 10;
        },
        20000))
        << "the band stays " << after.width() << " px wide";
    EXPECT_NEAR(double(after.width()) / after.height(), double(before.width()) / before.height(), 0.15)
        << after.width() << "x" << after.height() << " from " << before.width() << "x" << before.height();
    EXPECT_NEAR(after.center().x(), before.center().x(), 3);
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] { return session.grab("line").copy(projectInfoLine(geometry)) != lineBefore; }, 20000))
        << "the status line tells the new settings";
}

// A catalogue item dropped on the clips changes the picture under the play head; Undo takes it away and
// Redo brings it back, each redrawing the picture at once, and Undo gives back the timeline's drawing.
TEST_F(EditorPlayer, UndoAndRedoOfADroppedItemRedrawThePictureAtOnce)
{
    QString const window = openCounterProject(QStringLiteral("two"), 2);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntilReady(window));
    ASSERT_TRUE(showsFrame(window, 0, "opened"));
    QRect const geometry = session.geometry(window);
    QRect const picture = pictureArea(geometry);
    QColor const grey(109, 109, 109);
    struct Item
    {
        char const* name;
        QPoint page; // its button in the navigation strip, from the window's corner
        QPoint tile; // on its page, from the window's corner
        int headMs; // where the play head is put, by a click on the main track
        int dropMs; // where on the main track the item goes
        std::function<bool(QImage const&, int frameBefore)> changed;
    };
    Item const items[] = {
        {"the grey effect on the first clip", {32, 86}, {480, 236}, 5000, 5000,
            [&](QImage const& shot, int) { return ProgramSession::hasColour(shot, picture, grey, 20, 5000); }},
        // Dropped on the first clip, it goes after it, where the play head is.
        {"a crossfade between the clips", {32, 134}, {480, 110}, 10050, 8000,
            [&](QImage const& shot, int frameBefore) {
                return counterBand(shot, picture).width() > 300 && counterFrameIn(shot, picture) != frameBefore;
            }},
    };
    // Found from the play head's line while it is at 0 s.
    std::vector<std::pair<QPoint, QPoint>> places;
    for (Item const& item : items) {
        places.emplace_back(pointOnMainTrack(window, item.headMs), pointOnMainTrack(window, item.dropMs));
        ASSERT_GE(places.back().first.x(), 0);
        ASSERT_GE(places.back().second.x(), 0);
    }
    for (std::size_t i = 0; i < std::size(items); ++i) {
        Item const& item = items[i];
        SCOPED_TRACE(item.name);
        QPoint const head = places[i].first;
        QPoint const target = places[i].second;
        // The page first, with the tutorial note it shows at its first opening closed.
        ASSERT_TRUE(session.click(window, item.page));
        ASSERT_TRUE(waitUntilReady(window));
        // A click on the main track selects the clip there and puts the play head at that time.
        session.run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(head.x()), QString::number(head.y()),
                QStringLiteral("click"), QStringLiteral("1")});
        // The clips are ten seconds of 25 frames each; a click is good to a pixel, 50 ms.
        int const expected = item.headMs % 10000 / 40;
        int frameBefore = -1;
        ASSERT_TRUE(ProgramSession::waitFor(
            [&] {
                frameBefore = counterFrameIn(session.grab("target"), picture);
                int const off = std::abs(frameBefore - expected);
                return frameBefore >= 0 && std::min(off, 250 - off) <= 2;
            },
            20000))
            << "the play head at " << item.headMs << " ms shows frame " << frameBefore;
        ASSERT_TRUE(waitUntilReady(window));
        std::vector<int> const drawn = trackRows(session.grab("before-drop"), geometry);

        ASSERT_TRUE(dragTile(geometry.topLeft() + item.tile, target));
        ASSERT_TRUE(ProgramSession::waitFor([&] { return item.changed(session.grab("dropped"), frameBefore); }, 20000))
            << "the dropped item shows";
        for (char const* entry : {"u", "r", "u"}) {
            bool const undo = QByteArray(entry) == "u";
            SCOPED_TRACE(undo ? "undo" : "redo");
            ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+e", entry));
            EXPECT_TRUE(ProgramSession::waitFor(
                [&] {
                    QImage const shot = session.grab(undo ? "undone" : "redone");
                    return undo ? counterFrameIn(shot, picture) == frameBefore : item.changed(shot, frameBefore);
                },
                20000));
        }
        ASSERT_TRUE(waitUntilReady(window));
        std::vector<int> const undone = trackRows(session.grab("undone-drawn"), geometry);
        int rowsOff = 0;
        for (std::size_t row = 0; row < drawn.size(); ++row)
            rowsOff += std::abs(drawn[row] - undone[row]) > 3;
        EXPECT_EQ(rowsOff, 0) << "the tracks are drawn as before the drop";
    }
}

} // namespace
