// What a screen reader finds of the editor on the accessibility bus: the clip's context menu as a
// popup of its own, and the tiles of a catalogue page as a list.
#include "AccessibilityBus.h"
#include "ProgramSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

class ScreenReader : public EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()
            || !QFile::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher")))
            GTEST_SKIP() << "dbus-daemon and at-spi2-core are needed";
        a11y = std::make_unique<AccessibilityBus>(session);
        ASSERT_TRUE(a11y->isReady()) << a11y->error().toStdString();
        ASSERT_TRUE(a11y->listen());
    }

    // The editor on the bus, once it is there.
    std::optional<Accessible> editorOnBus()
    {
        std::optional<Accessible> found;
        ProgramSession::waitFor(
            [&] {
                for (Accessible const& program : a11y->programs()) {
                    if (program.name == QLatin1String("klipwerk-app"))
                        found = program;
                }
                return found.has_value();
            },
            30000);
        return found;
    }

    QStringList namesOf(QList<Accessible> const& list) const
    {
        QStringList names;
        for (Accessible const& each : list)
            names << each.role + QLatin1Char(':') + each.name;
        return names;
    }

    std::unique_ptr<AccessibilityBus> a11y;
};

TEST_F(ScreenReader, TheClipMenuOpensAsAPopupOfTheEditorWithItsEntries)
{
    QString const project = makeProject(QStringLiteral("reader.klwp"));
    QString window;
    QProcess* editor = nullptr;
    QRect const timeline = openWithTallTimeline(project, "^Klipwerk - reader", window, editor);
    ASSERT_FALSE(timeline.isEmpty());
    ASSERT_TRUE(waitUntilReady(window));
    // The loaded clip comes selected: its handles mark where it lies on the main track.
    QRect const track(timeline.left(), timeline.top() + 380, timeline.width(), 100);
    QColor const handle(0xf2, 0xb1, 0x34);
    std::pair<int, int> clip {-1, -1};
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            clip = columnsOf(session.grab(QStringLiteral("loaded")), track, handle, 20);
            return clip.first >= 0 && clip.second - clip.first > 40;
        },
        30000));
    std::optional<Accessible> const program = editorOnBus();
    ASSERT_TRUE(program);
    // What a reader read of the editor's windows before the click.
    QStringList const before = namesOf(a11y->childrenOf(*program));
    ASSERT_FALSE(before.contains(QStringLiteral("popup menu:Clip menu"))) << before.join(", ").toStdString();

    // A click in the clip puts the play head on one of its frames, which a freeze frame takes; then the
    // right click.
    QString const x = QString::number((clip.first + clip.second) / 2);
    QString const y = QString::number(track.center().y());
    session.run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), x, y, QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("click"),
            QStringLiteral("3")});
    std::optional<Accessible> menu;
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            for (Accessible const& child : a11y->childrenOf(*program)) {
                if (child.role == QLatin1String("popup menu") && child.name == QLatin1String("Clip menu"))
                    menu = child;
            }
            return menu.has_value();
        },
        20000))
        << "a new popup among the editor's windows: " << namesOf(a11y->childrenOf(*program)).join(", ").toStdString();
    session.grab(QStringLiteral("clip-menu"));
    ASSERT_TRUE(menu);
    std::optional<Accessible> const parent = a11y->parentOf(*menu);
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->role.toStdString(), "application");
    // A reader that keeps the tree it read learns of the popup from the editor itself.
    auto const announced = [&] {
        QList<AccessibleEvent> const& events = a11y->events();
        return std::any_of(events.begin(), events.end(), [&](AccessibleEvent const& event) {
            return event.kind == QLatin1String("ChildrenChanged") && event.detail == QLatin1String("add")
                && event.source == program->ref.path.path() && event.named == menu->ref.path.path();
        });
    };
    EXPECT_TRUE(ProgramSession::waitFor(announced, 10000)) << "no children-changed:add for the popup on the application";

    // Its entries, as the screen shows them, with the key of the freeze frame.
    QList<Accessible> const entries = a11y->childrenOf(*menu);
    QStringList const names = namesOf(entries);
    for (char const* entry : {"Split", "Freeze Frame", "Copy", "Delete"})
        EXPECT_TRUE(names.contains(QStringLiteral("menu item:") + QLatin1String(entry)))
            << entry << " in " << names.join(", ").toStdString();
    auto const freeze = std::find_if(entries.begin(), entries.end(),
        [](Accessible const& entry) { return entry.name == QLatin1String("Freeze Frame"); });
    ASSERT_NE(freeze, entries.end());
    EXPECT_EQ(a11y->keyBinding(*freeze).toStdString(), "Ctrl+E");

    // Escape closes it, and it leaves the editor's windows.
    session.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] { return !namesOf(a11y->childrenOf(*program)).contains(QStringLiteral("popup menu:Clip menu")); }, 20000));
    EXPECT_EQ(editor->state(), QProcess::Running);
}

} // namespace

TEST_F(ScreenReader, ACataloguePageListsItsTilesByTheirCaptions)
{
    QProcess* editor = startEditor({});
    QString const window = session.waitForWindow(QStringLiteral("^Klipwerk - New Project"));
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    // The welcome page of a first start, closed.
    ASSERT_TRUE(waitForTutorialPage(window)) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(waitUntilReady(window));
    std::optional<Accessible> const program = editorOnBus();
    ASSERT_TRUE(program);

    // A click on the Transitions tab where the tree puts it; then its tiles, a list of their captions (those
    // of the featured category it opens on).
    std::optional<Accessible> const tab = a11y->find(QStringLiteral("check box"), QStringLiteral("Transitions"));
    ASSERT_TRUE(tab);
    QPoint const middle = a11y->extents(*tab).center();
    session.run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()), QStringLiteral("click"),
            QStringLiteral("1")});
    auto const isTileList
        = [](Accessible const& a) { return a.role == QLatin1String("list") && a.name == QLatin1String("Transitions"); };
    std::optional<Accessible> list;
    QList<Accessible> tiles;
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            // The pages behind are in the tree too, but not showing.
            list = a11y->find(*program, isTileList);
            if (!list || !a11y->states(*list).contains(QStringLiteral("showing")))
                return false;
            tiles = a11y->childrenOf(*list);
            return namesOf(tiles).contains(QStringLiteral("list item:Crossfade"));
        },
        30000))
        << namesOf(tiles).join(", ").toStdString();
    session.grab(QStringLiteral("transitions"));
    ASSERT_FALSE(tiles.isEmpty());
    for (Accessible const& tile : tiles) {
        EXPECT_EQ(tile.role.toStdString(), "list item");
        EXPECT_FALSE(tile.name.isEmpty());
    }
    EXPECT_EQ(tiles.size(), 6) << namesOf(tiles).join(", ").toStdString();

    // Pressed, a tile becomes the chosen one, as a click makes it.
    Accessible const chosen = tiles.at(1);
    EXPECT_TRUE(a11y->actions(chosen).contains(QStringLiteral("Press"))) << a11y->actions(chosen).join(", ").toStdString();
    ASSERT_TRUE(a11y->perform(chosen, QStringLiteral("Press")));
    EXPECT_TRUE(ProgramSession::waitFor([&] { return a11y->states(chosen).contains(QStringLiteral("selected")); }, 20000))
        << a11y->states(chosen).join(", ").toStdString();
    EXPECT_EQ(editor->state(), QProcess::Running);
}
