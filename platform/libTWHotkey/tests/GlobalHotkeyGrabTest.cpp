#include <gtest/gtest.h>

#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWUserSettings/HotkeySettings.h>

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

// After Qt: the X headers define macros that clash with Qt names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using Vorlix::App::GlobalHotkey;
using Vorlix::Tarnwell::GlobalHotkeyManager;
using Vorlix::Tarnwell::HotkeySettings;

namespace {

// Another client of the test's X server: it types through XTEST and may hold keys of its own.
class OtherClient
{
public:
    OtherClient()
        : m_display(XOpenDisplay(nullptr))
    { }
    ~OtherClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool isOpen() const { return m_display != nullptr; }

    // Presses and releases the key with the modifier keys around it ("Control_L", "Alt_L", "Super_L", "Shift_L").
    void type(const char* keysym, const std::vector<const char*>& modifiers = {})
    {
        for (const char* modifier : modifiers)
            fake(modifier, true);
        fake(keysym, true);
        fake(keysym, false);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            fake(*it, false);
        XSync(m_display, False);
    }

    // Toggles a lock key (Caps_Lock, Num_Lock).
    void toggle(const char* keysym)
    {
        fake(keysym, true);
        fake(keysym, false);
        XSync(m_display, False);
    }

    // False when someone holds the key already.
    bool grab(const char* keysym, unsigned modifiers)
    {
        s_failed = false;
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
            s_failed = true;
            return 0;
        });
        XGrabKey(
            m_display, keycode(keysym), modifiers, DefaultRootWindow(m_display), False, GrabModeAsync, GrabModeAsync);
        XSync(m_display, False);
        XSetErrorHandler(previous);
        return !s_failed;
    }

    void ungrab(const char* keysym, unsigned modifiers)
    {
        XUngrabKey(m_display, keycode(keysym), modifiers, DefaultRootWindow(m_display));
        XSync(m_display, False);
    }

private:
    KeyCode keycode(const char* keysym) { return XKeysymToKeycode(m_display, XStringToKeysym(keysym)); }
    void fake(const char* keysym, bool press) { XTestFakeKeyEvent(m_display, keycode(keysym), press, CurrentTime); }

    Display* m_display;
    static inline bool s_failed = false;
};

#define KW_NEED_X11()                                                                                                  \
    do {                                                                                                               \
        if (QGuiApplication::platformName() != "xcb")                                                                  \
            GTEST_SKIP() << "needs the application on an X server";                                                    \
    } while (0)

struct Settings
{
    Settings()
        : hotkeys(std::make_shared<HotkeySettings>())
    {
        hotkeys->SetGlobalHotkeyStartStopCapture("Ctrl+Shift+F9");
        hotkeys->SetGlobalHotkeyPauseResumeCapture("Alt+F10");
        hotkeys->SetGlobalHotkeyTakeScreenshot("Meta+S");
        hotkeys->SetGlobalHotkeyShowHideOvelays("F8");
    }
    std::shared_ptr<HotkeySettings> hotkeys;
};

// The ids heard, in order, joined by commas.
std::string IdsOf(const QSignalSpy& spy)
{
    QStringList ids;
    for (const auto& arguments : spy)
        ids << arguments.at(0).value<GlobalHotkey>().GetId();
    return ids.join(',').toStdString();
}

// Waits for a hotkey to come in.
bool Heard(const QSignalSpy& spy)
{
    return QTest::qWaitFor([&] { return !spy.isEmpty(); }, 3000);
}

// Gives the X server and the event loop time to deliver anything still on its way.
void Settle()
{
    QTest::qWait(150);
}

} // namespace

TEST(GlobalHotkeyGrab, APressOfARegisteredKeyEmitsItsId)
{
    KW_NEED_X11();
    struct Row
    {
        const char* keysym;
        std::vector<const char*> modifiers;
        const char* lock; // toggled on before the press and off after it
        const char* id;
    };
    const Row rows[] = {
        {"F9", {"Control_L", "Shift_L"}, nullptr, "captureStartStop"},
        {"F10", {"Alt_L"}, nullptr, "capturePauseResume"},
        {"s", {"Super_L"}, nullptr, "takeScreenshot"},
        {"F8", {}, nullptr, "showHideOverlays"},
        {"F8", {}, "Caps_Lock", "showHideOverlays"},
        {"F10", {"Alt_L"}, "Num_Lock", "capturePauseResume"},
    };
    Settings settings;
    GlobalHotkeyManager manager(settings.hotkeys);
    OtherClient typist;
    ASSERT_TRUE(typist.isOpen());
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.keysym) + (row.lock ? std::string(" with ") + row.lock : std::string()));
        QSignalSpy triggered(&manager, &GlobalHotkeyManager::HotkeyTriggered);
        if (row.lock)
            typist.toggle(row.lock);
        typist.type(row.keysym, row.modifiers);
        if (row.lock)
            typist.toggle(row.lock);
        EXPECT_TRUE(Heard(triggered));
        Settle();
        EXPECT_EQ(IdsOf(triggered), std::string(row.id));
    }

    // A modifier more or less is another key.
    QSignalSpy triggered(&manager, &GlobalHotkeyManager::HotkeyTriggered);
    typist.type("F9", {"Control_L"});
    typist.type("F8", {"Shift_L"});
    typist.type("s");
    Settle();
    EXPECT_EQ(triggered.count(), 0);
}

TEST(GlobalHotkeyGrab, AKeyHeldByAnotherClientIsACollisionAndNothingElseBreaks)
{
    KW_NEED_X11();
    OtherClient other;
    ASSERT_TRUE(other.isOpen());
    // Held first: the manager's grab of it answers BadAccess, which must not end the process.
    ASSERT_TRUE(other.grab("F9", ControlMask | ShiftMask));
    Settings settings;
    GlobalHotkeyManager manager(settings.hotkeys);
    QSignalSpy triggered(&manager, &GlobalHotkeyManager::HotkeyTriggered);

    const QList<QKeySequence> taken = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9)};
    EXPECT_EQ(manager.CheckCollision(), taken);
    // The other hotkeys work all the same.
    other.type("F8");
    ASSERT_TRUE(Heard(triggered));
    EXPECT_EQ(IdsOf(triggered), std::string("showHideOverlays"));

    // Disabled during a recording's start, the check still sees the held key, and only it.
    manager.DisableHotkeys();
    EXPECT_EQ(manager.CheckCollision(), taken);
    manager.EnableHotkeys();
    EXPECT_EQ(manager.CheckCollision(), taken);

    // Once the other client lets go, the key is no collision and is ours.
    other.ungrab("F9", ControlMask | ShiftMask);
    EXPECT_TRUE(manager.CheckCollision().isEmpty());
    triggered.clear();
    other.type("F9", {"Control_L", "Shift_L"});
    ASSERT_TRUE(Heard(triggered));
    EXPECT_EQ(IdsOf(triggered), std::string("captureStartStop"));
}

TEST(GlobalHotkeyGrab, DisabledAndReplacedKeysStaySilent)
{
    KW_NEED_X11();
    Settings settings;
    GlobalHotkeyManager manager(settings.hotkeys);
    OtherClient typist;
    ASSERT_TRUE(typist.isOpen());
    QSignalSpy triggered(&manager, &GlobalHotkeyManager::HotkeyTriggered);

    manager.DisableHotkeys();
    typist.type("F8");
    typist.type("F10", {"Alt_L"});
    // A change while disabled is taken up, not grabbed.
    settings.hotkeys->SetGlobalHotkeyShowHideOvelays("F7");
    typist.type("F7");
    Settle();
    EXPECT_EQ(triggered.count(), 0);

    // Disabled keys are free for others.
    OtherClient other;
    ASSERT_TRUE(other.grab("F10", Mod1Mask));
    other.ungrab("F10", Mod1Mask);

    manager.EnableHotkeys();
    EXPECT_FALSE(other.grab("F10", Mod1Mask));
    // The replaced key is silent, its successor answers.
    typist.type("F8");
    typist.type("F7");
    ASSERT_TRUE(Heard(triggered));
    Settle();
    EXPECT_EQ(IdsOf(triggered), std::string("showHideOverlays"));
    EXPECT_EQ(triggered.at(0).at(0).value<GlobalHotkey>().GetKeySequence(), QKeySequence(Qt::Key_F7));

    // A cleared hotkey is given up at once.
    triggered.clear();
    settings.hotkeys->SetGlobalHotkeyShowHideOvelays("");
    typist.type("F7");
    Settle();
    EXPECT_EQ(triggered.count(), 0);
}

// Two hotkeys on one key: it stays grabbed while either still names it, and the first in order answers.
TEST(GlobalHotkeyGrab, AKeySharedByTwoHotkeysStaysUntilBothLetGo)
{
    KW_NEED_X11();
    Settings settings;
    settings.hotkeys->SetGlobalHotkeyTakeScreenshot("F8");
    GlobalHotkeyManager manager(settings.hotkeys);
    OtherClient typist;
    ASSERT_TRUE(typist.isOpen());
    QSignalSpy triggered(&manager, &GlobalHotkeyManager::HotkeyTriggered);

    typist.type("F8");
    ASSERT_TRUE(Heard(triggered));
    EXPECT_EQ(IdsOf(triggered), std::string("takeScreenshot"));

    settings.hotkeys->SetGlobalHotkeyTakeScreenshot("F6");
    triggered.clear();
    typist.type("F8");
    ASSERT_TRUE(Heard(triggered));
    EXPECT_EQ(IdsOf(triggered), std::string("showHideOverlays"));
}

TEST(GlobalHotkeyGrab, ProposedKeysClashWithOurOwnAndWithOtherClients)
{
    KW_NEED_X11();
    OtherClient other;
    ASSERT_TRUE(other.isOpen());
    ASSERT_TRUE(other.grab("F4", ControlMask | Mod1Mask));
    Settings settings;
    GlobalHotkeyManager manager(settings.hotkeys);
    using Kinds = QMap<QKeySequence, GlobalHotkeyManager::Collision>;
    const QKeySequence startStop("Ctrl+Shift+F9");
    const QKeySequence held("Ctrl+Alt+F4");
    const QKeySequence free("Ctrl+Alt+F3");
    const QKeySequence overlays("F8");
    struct Row
    {
        const char* what;
        QMap<QString, QKeySequence> proposed;
        Kinds expected;
    };
    const Row rows[] = {
        {"our own keys, each once", {{"captureStartStop", startStop}, {"capturePauseResume", QKeySequence("Alt+F10")}},
            {}},
        {"one key for two hotkeys", {{"captureStartStop", free}, {"takeScreenshot", free}},
            {{free, GlobalHotkeyManager::AppCollision}}},
        {"the key of a hotkey not proposed", {{"captureStartStop", overlays}},
            {{overlays, GlobalHotkeyManager::AppCollision}}},
        {"held by another client", {{"captureStartStop", held}, {"takeScreenshot", free}},
            {{held, GlobalHotkeyManager::SystemCollision}}},
        {"no key", {{"captureStartStop", QKeySequence()}}, {}},
    };
    for (bool enabled : {true, false}) {
        if (!enabled)
            manager.DisableHotkeys();
        for (const Row& row : rows)
            EXPECT_EQ(manager.CheckCollision(row.proposed), row.expected) << row.what << (enabled ? "" : ", disabled");
    }
}
