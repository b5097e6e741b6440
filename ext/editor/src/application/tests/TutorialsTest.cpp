#include "ShellTestSupport.h"

#include "util/Tutorials/TutorialConditions.h"
#include "util/Tutorials/TutorialHandler.h"
#include "util/Tutorials/TutorialWidget.h"

#include "AppEvents/Messages.h"
#include "Composition/Object.h"
#include "CompositionProvider.h"
#include "Playback/Controller.h"
#include "Player/CompositionProviderRegistrator.h"
#include "Player/PlayerControlPanel.h"
#include "PubSub/Subscriber.h"
#include "Settings.h"
#include "Statistics/Notifications.h"

#include <QAccessible>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ShellTest;

namespace {

using Tutorial = TutorialConditions::Tutorial;

void send(AppEvents::Event event)
{
    AppEvents::Sender().publish(AppEvents::AppEventNotification(event));
}

using Tutorials = Fixture;

TEST_F(Tutorials, ATutorialIsDueOnceUntilItsMarkGoesAndLoadingAProjectKeepsTheFirstTwoAway)
{
    struct Row
    {
        char const* name;
        std::vector<AppEvents::Event> events;
        std::vector<int> shown;
    };
    Row const rows[] = {
        {"start, clips and a page, each once",
            {AppEvents::MainWindowStarted, AppEvents::TimelineClipsAdded, AppEvents::EffectsPageShown,
                AppEvents::MainWindowStarted, AppEvents::EffectsPageShown},
            {TutorialConditions::EditorStarted, TutorialConditions::ClipsAvailable, TutorialConditions::EffectsPage}},
        {"a project load keeps the first two away",
            {AppEvents::ProjectLoadStarting, AppEvents::MainWindowStarted, AppEvents::TimelineClipsAdded,
                AppEvents::TitlesPageShown},
            {TutorialConditions::TitlesPage}},
        {"so does the restore question",
            {AppEvents::AutosaveQuestionAnswered, AppEvents::MainWindowStarted, AppEvents::TimelineClipsAdded}, {}},
        {"the film maker holds the first back until it closes with 0",
            {AppEvents::FilmMakerOpening, AppEvents::MainWindowStarted, AppEvents::TimelineClipsAdded,
                AppEvents::FilmMakerClosed, AppEvents::MainWindowStarted, AppEvents::FilmMakerAccepted,
                AppEvents::MainWindowStarted},
            {TutorialConditions::ClipsAvailable, TutorialConditions::EditorStarted}},
        {"a built slideshow shows the titles page and keeps the first two away",
            {AppEvents::SlideshowWizardOpening, AppEvents::SlideshowWizardBuilt, AppEvents::MainWindowStarted,
                AppEvents::TimelineClipsAdded},
            {TutorialConditions::TitlesPage}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Settings::setAchievedTutorials({});
        TutorialConditions conditions;
        std::vector<int> shown;
        QObject::connect(&conditions, &TutorialConditions::happened, [&](Tutorial t) { shown.push_back(t); });
        for (AppEvents::Event event : row.events)
            send(event);
        EXPECT_EQ(shown, row.shown);
    }

    // Marks are kept per user; taking one away makes it due again.
    Settings::setAchievedTutorials({});
    TutorialConditions conditions;
    std::vector<int> shown;
    QObject::connect(&conditions, &TutorialConditions::happened, [&](Tutorial t) { shown.push_back(t); });
    conditions.showTutorial(TutorialConditions::StickersPage);
    EXPECT_EQ(Settings::achievedTutorials(), QStringList {"StickersPage"});
    conditions.showTutorial(TutorialConditions::StickersPage);
    TutorialConditions::achieveTutorial(TutorialConditions::StickersPage, false);
    EXPECT_FALSE(TutorialConditions::isTutorialAchieved(TutorialConditions::StickersPage));
    conditions.showTutorial(TutorialConditions::StickersPage);
    EXPECT_EQ(shown, (std::vector<int> {TutorialConditions::StickersPage, TutorialConditions::StickersPage}));
    TutorialConditions::achieveAllTutorials(true);
    EXPECT_EQ(Settings::achievedTutorials(),
        (QStringList {"EditorStarted", "ClipsAvailable", "EffectsPage", "TransitionsPage", "TitlesPage", "CalloutsPage",
            "StickersPage"}));
}

// What the editor is told of the pages.
class PageLog
    : public PubSub::Subscriber<Statistics::TutorialAchievedNotification, AppEvents::TutorialStateNotification>
{
public:
    PageLog()
        : PubSub::Agent("TutorialsTest::PageLog")
    {
        subscribe(Statistics::globalObject());
        subscribe(AppEvents::globalObject());
    }
    ~PageLog() override
    {
        unsubscribe(Statistics::globalObject());
        unsubscribe(AppEvents::globalObject());
    }
    void notify(Statistics::TutorialAchievedNotification const& message) override
    {
        closed.push_back(message.name + " " + std::to_string(int(message.trigger)));
    }
    void notify(AppEvents::TutorialStateNotification const& message) override { states.push_back(message.active); }

    std::vector<std::string> closed;
    std::vector<bool> states;
};

class TutorialPages : public Fixture
{
protected:
    TutorialPages()
    {
        Settings::setAchievedTutorials({});
        window.resize(800, 600);
        window.show();
        settle();
    }

    TutorialWidget* page() const
    {
        for (TutorialWidget* found : window.findChildren<TutorialWidget*>()) {
            if (found->isVisible())
                return found;
        }
        return nullptr;
    }

    QWidget window;
    TutorialHandler handler {&window};
    PageLog log;
};

TEST_F(TutorialPages, ClosingTheFirstPagesIsReportedWithHowAndTheCollectionPagesAreNot)
{
    struct Row
    {
        char const* name;
        AppEvents::Event event;
        std::function<void(TutorialWidget*)> close;
        std::vector<std::string> closed;
    };
    Row const rows[] = {
        {"escape on the first page", AppEvents::MainWindowStarted,
            [](TutorialWidget* p) { QTest::keyClick(p, Qt::Key_Escape); }, {"PAGE_1 1"}},
        {"a click on the second", AppEvents::TimelineClipsAdded,
            [](TutorialWidget* p) { QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(5, 5)); }, {"PAGE_2 2"}},
        {"its own button", AppEvents::MainWindowStarted,
            [](TutorialWidget* p) { p->findChild<QPushButton*>(QStringLiteral("tutorialCloseButton"))->click(); },
            {"PAGE_1 0"}},
        {"a collection page", AppEvents::EffectsPageShown,
            [](TutorialWidget* p) { QTest::keyClick(p, Qt::Key_Escape); }, {}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Settings::setAchievedTutorials({});
        log.closed.clear();
        log.states.clear();
        send(row.event);
        settle();
        TutorialWidget* shown = page();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->size(), window.size());
        EXPECT_EQ(log.states, std::vector<bool> {true});
        // What the page paints, a screen reader reads.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(shown);
        ASSERT_TRUE(read);
        EXPECT_FALSE(shown->caption().isEmpty());
        EXPECT_EQ(read->text(QAccessible::Name), shown->caption());
        row.close(shown);
        settle();
        EXPECT_FALSE(page());
        EXPECT_EQ(log.states, (std::vector<bool> {true, false}));
        EXPECT_EQ(log.closed, row.closed);
    }
}

TEST_F(TutorialPages, AClickOnThePageClosesItAndReachesWhatLiesUnderIt)
{
    // A control of the window under the page, made before the page.
    auto* below = new QPushButton(QStringLiteral("below"), &window);
    below->setGeometry(40, 40, 120, 30);
    below->show();
    int clicks = 0;
    QObject::connect(below, &QPushButton::clicked, [&] { ++clicks; });
    below->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(below, &QWidget::customContextMenuRequested, [&] { clicks += 10; });
    struct Row
    {
        char const* name;
        std::function<void(TutorialWidget*)> click;
        int clicks;
        std::vector<std::string> closed;
    };
    Row const rows[] = {
        {"on the control under the page",
            [&](TutorialWidget* p) { QTest::mouseClick(p, Qt::LeftButton, {}, below->geometry().center()); }, 1,
            {"PAGE_1 2"}},
        {"with the right button: a context menu",
            [&](TutorialWidget* p) { QTest::mouseClick(p, Qt::RightButton, {}, below->geometry().center()); }, 10,
            {"PAGE_1 2"}},
        {"on empty ground", [](TutorialWidget* p) { QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(700, 500)); }, 0,
            {"PAGE_1 2"}},
        {"on the page's own button",
            [](TutorialWidget* p) {
                auto* own = p->findChild<QPushButton*>(QStringLiteral("tutorialCloseButton"));
                QTest::mouseClick(own, Qt::LeftButton);
            },
            0, {"PAGE_1 0"}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Settings::setAchievedTutorials({});
        log.closed.clear();
        clicks = 0;
        send(AppEvents::MainWindowStarted);
        settle();
        TutorialWidget* shown = page();
        ASSERT_TRUE(shown);
        row.click(shown);
        settle();
        EXPECT_FALSE(page());
        EXPECT_EQ(clicks, row.clicks);
        EXPECT_EQ(log.closed, row.closed);
    }
}

TEST_F(TutorialPages, APageShownOverAnotherTakesTheKeyboardAndGivesItBackWhenItGoes)
{
    send(AppEvents::MainWindowStarted);
    settle();
    TutorialWidget* first = page();
    ASSERT_TRUE(first);
    // Clips arrive while the first page shows.
    send(AppEvents::TimelineClipsAdded);
    settle();
    QList<TutorialWidget*> shown;
    for (TutorialWidget* found : window.findChildren<TutorialWidget*>())
        if (found->isVisible())
            shown << found;
    ASSERT_EQ(shown.size(), 2);
    TutorialWidget* second = shown.front() == first ? shown.back() : shown.front();
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(first->hasFocus()) << "the page under it has the keyboard again";
    QTest::keyClick(first, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(page());
    EXPECT_EQ(log.closed, (std::vector<std::string> {"PAGE_2 1", "PAGE_1 1"}));
}

TEST_F(TutorialPages, AVisiblePageFollowsTheWindowsSizeAndStaysOnTop)
{
    send(AppEvents::MainWindowStarted);
    settle();
    TutorialWidget* shown = page();
    ASSERT_TRUE(shown);
    // It dims the window and writes what it is about.
    window.setStyleSheet(QStringLiteral("background: rgb(200, 200, 200);"));
    QImage const shot = window.grab().toImage();
    EXPECT_LT(qGray(shot.pixel(5, 5)), 120);
    int bright = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            bright += qGray(shot.pixel(x, y)) > 230 ? 1 : 0;
    }
    EXPECT_GT(bright, 50);
    window.resize(1000, 700);
    settle();
    EXPECT_EQ(shown->size(), QSize(1000, 700));

    auto* later = new QWidget(&window);
    later->setGeometry(0, 0, 300, 300);
    later->show();
    EXPECT_EQ(window.children().last(), shown);
    EXPECT_EQ(window.childAt(10, 10), shown);
}

// A page over a window whose player plays the project.
class TutorialOverThePlayer : public Fixture
{
protected:
    TutorialOverThePlayer()
    {
        Settings::setAchievedTutorials({});
        CompositionProviderRegistrator(&project, true);
        CompositionProviderRegistrator(&preview, false);
        window.resize(800, 600);
        window.show();
        settle();
    }

    Composition::Object projectComposition;
    Composition::Object previewComposition;
    Playback::Controller playbacks;
    QWidget window;
    PlayerControlPanel* panel = new PlayerControlPanel(&window);
    CompositionProvider project;
    CompositionProvider preview;
    TutorialHandler handler {&window};
};

TEST_F(TutorialOverThePlayer, APageHoldsThePlayerOnItsPicturePausedUntilItCloses)
{
    project.setComposition(&projectComposition);
    panel->start();
    ASSERT_EQ(panel->playback()->state, Playback::Object::Playing);
    send(AppEvents::MainWindowStarted);
    settle();
    TutorialWidget* page = window.findChild<TutorialWidget*>();
    ASSERT_TRUE(page && page->isVisible());
    EXPECT_EQ(panel->composition(), &projectComposition) << "the picture under the page stays";
    EXPECT_EQ(panel->playback()->state, Playback::Object::Stopped);
    preview.setComposition(&previewComposition);
    EXPECT_EQ(panel->composition(), &projectComposition) << "nothing else takes the player meanwhile";

    QTest::keyClick(page, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(panel->composition(), &projectComposition);
    EXPECT_TRUE(project.inUse);
    preview.activate();
    EXPECT_EQ(panel->composition(), &previewComposition);
}

// The project's first clips bring its composition while the page that tells of them shows.
TEST_F(TutorialOverThePlayer, APageOverAnEmptyPlayerLetsTheProjectsCompositionIn)
{
    send(AppEvents::TimelineClipsAdded);
    settle();
    TutorialWidget* page = window.findChild<TutorialWidget*>();
    ASSERT_TRUE(page && page->isVisible());
    EXPECT_EQ(panel->composition(), nullptr);
    project.setComposition(&projectComposition);
    EXPECT_EQ(panel->composition(), &projectComposition) << "the clips show under the page";
    QTest::keyClick(page, Qt::Key_Escape);
    settle();
    EXPECT_EQ(panel->composition(), &projectComposition);
    EXPECT_TRUE(project.inUse);
}

} // namespace
