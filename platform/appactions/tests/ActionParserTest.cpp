#include <appactions/ActionParser.h>
#include <appactions/HotkeyActionHandler.h>
#include <appactions/LinksActionHandler.h>
#include <appactions/PlatformActionHandler.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace Vorlix::App;

// Records what the parser hands over.
class RecordingHandler : public AbstractActionHandler
{
public:
    explicit RecordingHandler(const char* tag) { addTag(QString::fromLatin1(tag)); }
    void handleMenuBar(QMenuBar* bar) override { seen << QStringLiteral("bar:") + bar->objectName(); }
    void handleMenu(QMenu* menu) override { seen << QStringLiteral("menu:") + menu->objectName(); }
    void handleAction(QAction* action) override { seen << QStringLiteral("action:") + action->objectName(); }
    void handleButton(QAbstractButton* button) override { seen << QStringLiteral("button:") + button->objectName(); }
    void update() override { ++updates; }
    QStringList seen;
    int updates = 0;
};

QAction* namedAction(QWidget* owner, const char* name)
{
    auto* action = new QAction(owner);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

TEST(ActionParser, HandsEveryTaggedControlOfAMenuBarToItsHandler)
{
    QMainWindow window;
    auto* bar = new QMenuBar(&window);
    bar->setObjectName("bar");
    bar->setProperty("tagA", QString());
    auto* file = bar->addMenu("File");
    file->setObjectName("file");
    auto* sub = file->addMenu("Sub");
    sub->setObjectName("sub");
    sub->setProperty("tagA", "x");
    QAction* plain = namedAction(&window, "plain");
    QAction* tagged = namedAction(&window, "tagged");
    tagged->setProperty("tagA", "");
    QAction* deep = namedAction(&window, "deep");
    deep->setProperty("tagB", "y");
    file->addAction(plain);
    file->addAction(tagged);
    sub->addAction(deep);

    ActionParser parser;
    auto* a = new RecordingHandler("tagA");
    auto* b = new RecordingHandler("tagB");
    parser.addHandler(a);
    parser.addHandler(b);
    parser.parseMenuBar(bar);
    EXPECT_EQ(a->seen, (QStringList {"bar:bar", "menu:sub", "action:tagged"}));
    EXPECT_EQ(b->seen, (QStringList {"action:deep"}));

    QPushButton button;
    button.setObjectName("button");
    button.setProperty("tagB", "z");
    parser.parseButton(&button);
    EXPECT_EQ(b->seen.last(), "button:button");
    parser.update();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);
}

TEST(PlatformActionHandler, ShowsTheWindowsLayoutAndHidesMacEntries)
{
    QMenuBar bar;
    bar.setProperty("platformTag", QString());
    QMenu* mac = bar.addMenu("Mac");
    mac->setProperty("platformTag", "mac");
    QMenu* settings = bar.addMenu("Settings");
    settings->setProperty("platformTag", "win");
    QAction* hide = mac->addAction("Hide");
    hide->setProperty("macSpecificTag", "hide");
    QAction* exit = settings->addAction("Exit");
    exit->setProperty("platformTag", "win");

    ActionParser parser;
    parser.addHandler(new PlatformActionHandler);
    parser.parseMenuBar(&bar);
    EXPECT_FALSE(mac->menuAction()->isVisible());
    EXPECT_TRUE(settings->menuAction()->isVisible());
    EXPECT_TRUE(exit->isVisible());
    EXPECT_FALSE(hide->isVisible());
}

TEST(HotkeyHandler, StandardTableFollowsThePlatformBindings)
{
    const HotkeyTable table = HotkeyHandler<QAction>::standardTable();
    EXPECT_EQ(table.size(), 20);
    const QList<QKeySequence> zoomIn = table.value("zoomIn");
    ASSERT_GE(zoomIn.size(), 2);
    EXPECT_EQ(zoomIn.last(), QKeySequence(Qt::CTRL | Qt::Key_Equal));
    EXPECT_EQ(zoomIn.mid(0, zoomIn.size() - 1), QKeySequence::keyBindings(QKeySequence::ZoomIn));
    EXPECT_EQ(table.value("open"), QKeySequence::keyBindings(QKeySequence::Open));
    EXPECT_EQ(table.value("saveAs"), QList<QKeySequence> {QKeySequence("Ctrl+Shift+S")});
    EXPECT_EQ(table.value("playpause"), QList<QKeySequence> {QKeySequence(Qt::Key_Space)});
}

TEST(HotkeyActionHandler, GivesTaggedActionsTheirSequencesAndContext)
{
    QMainWindow window;
    QAction* save = namedAction(&window, "save");
    save->setProperty("hotkeyTag", "save");
    QAction* step = namedAction(&window, "step");
    step->setProperty("hotkeyTag", "nextFrame");
    step->setProperty("hotkeyContextTag", "application");
    QAction* unknown = namedAction(&window, "unknown");
    unknown->setProperty("hotkeyTag", "noSuchTag");
    QAction* untagged = namedAction(&window, "untagged");

    ActionParser parser;
    auto* hotkeys = new HotkeyActionHandler;
    HotkeyTable table = hotkeys->hotkeys();
    table.insert("nextFrame", {QKeySequence("Ctrl+Right")});
    static_cast<IHotkeyEditor*>(hotkeys)->setHotkeys(table);
    parser.addHandler(hotkeys);
    parser.parseActions({save, step, unknown, untagged});

    EXPECT_EQ(save->shortcuts(), QKeySequence::keyBindings(QKeySequence::Save));
    EXPECT_EQ(save->shortcutContext(), Qt::WindowShortcut);
    EXPECT_EQ(step->shortcut(), QKeySequence("Ctrl+Right"));
    EXPECT_EQ(step->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_TRUE(unknown->shortcuts().isEmpty());
    EXPECT_TRUE(untagged->shortcuts().isEmpty());
}

TEST(LinksActionHandler, ResolvesTheTagOfTheAction)
{
    LinksActionHandler links([](const QString& tag) { return QStringLiteral("about:") + tag; });
    EXPECT_EQ(links.resolve("HELP_URL"), "about:HELP_URL");
    EXPECT_TRUE(links.tags().contains("linkTag"));
}

} // namespace
