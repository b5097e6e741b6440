#include "ShellTestSupport.h"

#include "util/Tutorials/TutorialConditions.h"
#include "util/Tutorials/TutorialHandler.h"
#include "util/Tutorials/TutorialWidget.h"

#include "AppEvents/Messages.h"
#include "Collection/CollectionItemBase.h"
#include "Collection/CollectionSceneBase.h"
#include "Collection/CollectionScenes.h"
#include "Collection/CollectionView.h"
#include "Composition/Object.h"
#include "CompositionProvider.h"
#include "EditorCollection/CollectionID.h"
#include "Playback/Controller.h"
#include "Player/CompositionProviderRegistrator.h"
#include "Player/PlayerControlPanel.h"
#include "PubSub/Subscriber.h"
#include "Settings.h"
#include "Statistics/Notifications.h"

#include <QAccessible>
#include <QFile>
#include <QFrame>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
            [](TutorialWidget* p) { p->findChild<QToolButton*>(QStringLiteral("closeButton"))->click(); },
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
        // What the page's notes say, a screen reader reads.
        QList<QLabel*> const notes = shown->findChildren<QLabel*>();
        ASSERT_FALSE(notes.isEmpty());
        for (QLabel* note : notes) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(note);
            ASSERT_TRUE(read);
            EXPECT_FALSE(note->text().isEmpty());
            EXPECT_EQ(read->text(QAccessible::Name), note->text());
        }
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
                auto* own = p->findChild<QToolButton*>(QStringLiteral("closeButton"));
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
    // It dims the window (what it writes, and how readably, is for the theme's test below).
    window.setStyleSheet(QStringLiteral("background: rgb(200, 200, 200);"));
    QImage const shot = window.grab().toImage();
    EXPECT_LT(qGray(shot.pixel(600, 400)), 120);
    window.resize(1000, 700);
    settle();
    EXPECT_EQ(shown->size(), QSize(1000, 700));

    auto* later = new QWidget(&window);
    later->setGeometry(0, 0, 300, 300);
    later->show();
    EXPECT_EQ(window.children().last(), shown);
    QWidget* const top = window.childAt(10, 10);
    EXPECT_TRUE(top == shown || shown->isAncestorOf(top));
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

// A window whose widgets carry tutorial ids, and pages laid over it.
class TutorialOverlay : public Fixture
{
protected:
    TutorialOverlay()
    {
        window.resize(640, 480);
        fill(&window, Qt::gray);
        window.show();
        settle();
    }

    static void fill(QWidget* widget, QColor const& colour)
    {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, colour);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }

    static QWidget* tagged(QWidget* parent, char const* id, QRect const& geometry, QColor const& colour = Qt::green)
    {
        auto* widget = new QWidget(parent);
        widget->setProperty("tutorialID", QString::fromLatin1(id));
        widget->setGeometry(geometry);
        fill(widget, colour);
        widget->show();
        return widget;
    }

    // Over the whole window, as the shell shows a page.
    template <class Page> Page* overlay(QWidget* over = nullptr)
    {
        over = over ? over : &window;
        auto* page = new Page(over);
        page->resize(over->size());
        page->show();
        settle();
        return page;
    }

    static QString colourAt(QImage const& shot, QPoint const& point) { return QColor(shot.pixel(point)).name(); }

    QWidget window;
};

TEST_F(TutorialOverlay, WidgetsAreFoundByIdDepthFirstAndTheLastVisitedOneWins)
{
    auto* outer = new QWidget(&window);
    outer->setGeometry(10, 10, 200, 200);
    auto* middle = new QWidget(outer);
    middle->setGeometry(5, 5, 150, 150);
    QWidget* deep = tagged(middle, "deep", {20, 30, 50, 20});
    // Depth first, this twin comes before the one that is a direct child of the window; breadth first
    // it would come after it.
    tagged(middle, "twin", {0, 0, 10, 10});
    QWidget* lastTwin = tagged(&window, "twin", {300, 200, 80, 40});
    auto* action = new QObject(&window);
    action->setProperty("tutorialID", QStringLiteral("notAWidget"));

    auto* page = new TutorialWidget(&window);
    tagged(&window, "later", {0, 0, 10, 10});

    EXPECT_EQ(page->findTutorialWidget(QStringLiteral("deep")), deep);
    EXPECT_EQ(page->findTutorialWidget(QStringLiteral("twin")), lastTwin);
    EXPECT_EQ(page->findTutorialWidget(QStringLiteral("later")), nullptr) << "made after the page";
    EXPECT_EQ(page->findTutorialWidget(QStringLiteral("notAWidget")), nullptr);
    EXPECT_EQ(page->mapRectToParent(deep), QRect(35, 45, 50, 20));

    page->highlightWidgets({QStringLiteral("twin"), QStringLiteral("missing"), QStringLiteral("deep")});
    EXPECT_EQ(page->rectByID(QStringLiteral("twin")), QRect(300, 200, 79, 39));
    EXPECT_EQ(page->rectByID(QStringLiteral("deep")), QRect(35, 45, 49, 19));
    EXPECT_TRUE(page->rectByID(QStringLiteral("missing")).isNull());
    // The rectangle follows the widget.
    lastTwin->move(310, 220);
    EXPECT_EQ(page->rectByID(QStringLiteral("twin")), QRect(310, 220, 79, 39));
    // A second registration replaces the first.
    page->highlightRect(QStringLiteral("twin"), [] { return QRect(1, 2, 3, 4); });
    EXPECT_EQ(page->rectByID(QStringLiteral("twin")), QRect(1, 2, 3, 4));
}

TEST_F(TutorialOverlay, AHighlightedButtonLeavesAHoleOnePixelSmallerThanTheOutlineOverItsContents)
{
    // A 100 x 30 button at (100, 80): the hole is x 100..198, y 80..108, the outline x 100..199, y 80..109.
    QWidget* button = tagged(&window, "button", {100, 80, 100, 30}, Qt::green);
    auto* page = overlay<TutorialWidget>();
    page->highlightWidgets({QStringLiteral("button")});
    QString const green = QColor(Qt::green).name();
    QString const blue = QColor(Qt::blue).name();
    QString const red = QColor(Qt::red).name();
    QString const black = QColor(Qt::black).name();
    struct Row
    {
        char const* name;
        QColor shadow;
        QColor highlight;
        std::vector<std::pair<QPoint, QString>> probes;
    };
    Row const rows[] = {
        {"no colours set: both paint opaque black", QColor(), QColor(),
            {{{5, 5}, black}, {{150, 95}, green}, {{100, 80}, black}, {{199, 109}, black}}},
        {"an invisible outline shows the hole alone", Qt::blue, Qt::transparent,
            {{{100, 80}, green}, {{198, 108}, green}, {{199, 95}, blue}, {{150, 109}, blue}, {{99, 95}, blue},
                {{150, 79}, blue}}},
        {"the outline covers the whole contents rectangle", Qt::blue, Qt::red,
            {{{100, 80}, red}, {{199, 80}, red}, {{100, 109}, red}, {{199, 109}, red}, {{150, 80}, red},
                {{101, 81}, green}, {{198, 108}, green}, {{200, 95}, blue}, {{150, 110}, blue}, {{99, 95}, blue},
                {{150, 79}, blue}}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        page->setShadowColor(row.shadow);
        page->setHighlightColor(row.highlight);
        QImage const shot = window.grab().toImage();
        for (auto const& probe : row.probes)
            EXPECT_EQ(colourAt(shot, probe.first), probe.second) << probe.first.x() << ", " << probe.first.y();
    }

    // At the next paint the hole is where the button now is.
    button->move(300, 200);
    QImage const moved = window.grab().toImage();
    EXPECT_EQ(colourAt(moved, {350, 215}), green);
    EXPECT_EQ(colourAt(moved, {300, 200}), red);
    EXPECT_EQ(colourAt(moved, {150, 95}), blue);
}

TEST_F(TutorialOverlay, TheCloseButtonSitsOnTheLastRowOfTheMenuBarsRightEndOrAtTheTopRightCorner)
{
    // A framed bar inside a strip: only its contents rectangle counts, (12, 7) to (607, 26) in the window.
    auto* strip = new QWidget(&window);
    strip->setGeometry(0, 5, 640, 40);
    auto* bar = new QFrame(strip);
    bar->setFrameStyle(QFrame::Box | QFrame::Plain);
    bar->setLineWidth(2);
    bar->setGeometry(10, 0, 600, 24);
    bar->setProperty("tutorialID", QStringLiteral("menuBar"));
    strip->show();
    ASSERT_EQ(bar->contentsRect(), QRect(2, 2, 596, 20));

    auto* withBar = overlay<TutorialWidget>();
    auto* close = withBar->findChild<QToolButton*>(QStringLiteral("closeButton"));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->text(), QStringLiteral("Close tutorial"));
    EXPECT_EQ(close->size(), close->sizeHint());
    EXPECT_EQ(close->pos(), QPoint(607 - close->width(), 26));

    delete strip;
    auto* without = overlay<TutorialWidget>();
    close = without->findChild<QToolButton*>(QStringLiteral("closeButton"));
    EXPECT_EQ(close->pos(), QPoint(639 - close->width(), -1));
    // It follows the page's size.
    without->resize(800, 500);
    EXPECT_EQ(close->pos(), QPoint(799 - close->width(), -1));
}

template <class Page> TutorialWidget* makePage(QWidget* parent)
{
    return new Page(parent);
}

// A catalogue page's browser: a tile view with known sizes, framed inside a holder.
struct Catalogue
{
    enum Kind { Effects, Transitions, Titles, PlainView, NoScene };

    Catalogue(QWidget* window, char const* viewId, Kind kind, int tiles = 3)
    {
        auto* holder = new QWidget(window);
        holder->setGeometry(50, 20, 500, 250);
        if (kind == PlainView) {
            plain = new QGraphicsView(holder);
            plain->setScene(new QGraphicsScene(plain));
            plain->setProperty("tutorialID", QString::fromLatin1(viewId));
            holder->show();
            return;
        }
        view = new CollectionView(holder);
        view->setGeometry(10, 10, 480, 220);
        view->setProperty("tutorialID", QString::fromLatin1(viewId));
        view->setPreviewWidth(100);
        view->setPreviewHeight(60);
        view->setCMarginLeft(6);
        view->setCMarginTop(6);
        view->setHorisontalSpacing(12);
        view->setVerticalSpacing(8);
        switch (kind) {
        case Effects:
            scene = new EditorCollection::EffectScene(view, view, Effect::Video);
            break;
        case Transitions:
            scene = new EditorCollection::TransitionScene(view, view);
            break;
        case Titles:
            scene = new EditorCollection::TitleScene(view, view, EditorCollection::CollectionID::TITLES);
            break;
        default:
            break;
        }
        for (int i = 1; scene && i <= tiles; ++i) {
            auto* tile = new EditorCollection::CollectionItemBase(view);
            tile->setNameTag(QStringLiteral("Tile %1").arg(i).toStdString());
            QPixmap preview(100, 60);
            preview.fill(Qt::magenta);
            tile->setPreview(preview);
            scene->addCollectionItem(tile, {});
        }
        holder->show();
        settle();
    }

    // Where the view's contents begin in the window.
    QPoint origin(QWidget* window) const { return view->mapTo(window, view->contentsRect().topLeft()); }

    CollectionView* view = nullptr;
    QGraphicsView* plain = nullptr;
    EditorCollection::CollectionSceneBase* scene = nullptr;
};

TEST_F(TutorialOverlay, ACataloguePageOutlinesTheSecondVisibleTilesPreviewAndNoneWhenOnlyOneShows)
{
    tagged(&window, "titlesButton", {0, 100, 40, 40});
    tagged(&window, "timelineView", {0, 300, 640, 180});
    Catalogue catalogue(&window, "titleCollectionWidget", Catalogue::Titles);
    ASSERT_EQ(catalogue.scene->currentItems().size(), 3);
    auto* page = overlay<TutorialTitlesPage>();
    page->setShadowColor(Qt::blue);
    page->setHighlightColor(Qt::red);

    // The second tile's preview, right of the first: at (6 + 100 + 12, 6) of the view's contents.
    QPoint const origin = catalogue.origin(&window);
    QRect const second(origin + QPoint(118, 6), QSize(100, 60));
    EXPECT_EQ(page->rectByID(QStringLiteral("collectionFirstItem")), second);
    EXPECT_FALSE(page->rectByID(QStringLiteral("titlesButton")).isNull());
    EXPECT_FALSE(page->rectByID(QStringLiteral("timelineView")).isNull());
    auto* drop = page->findChild<QLabel*>(QStringLiteral("dropArrow"));
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->text(), QStringLiteral("To add a title, drag it onto the title track"));
    EXPECT_EQ(drop->pos(), second.bottomRight());
    QImage shot = window.grab().toImage();
    EXPECT_EQ(colourAt(shot, second.center()), QColor(Qt::magenta).name()) << "the preview shows through";
    EXPECT_EQ(colourAt(shot, second.topLeft()), QColor(Qt::red).name());
    EXPECT_EQ(colourAt(shot, second.bottomRight() + QPoint(1, 1)), QColor(Qt::red).name());
    EXPECT_EQ(colourAt(shot, origin + QPoint(56, 36)), QColor(Qt::blue).name()) << "the first tile stays shadowed";

    // One tile left by the filter: nothing outlined, the note at the corner of the null rectangle.
    catalogue.scene->applyNameFilter(QStringLiteral("Tile 2"));
    ASSERT_EQ(catalogue.scene->currentItems().size(), 1);
    EXPECT_TRUE(page->rectByID(QStringLiteral("collectionFirstItem")).isNull());
    page->resize(window.size() + QSize(1, 0));
    EXPECT_EQ(drop->pos(), QPoint(-1, -1));
    shot = window.grab().toImage();
    EXPECT_EQ(colourAt(shot, origin + QPoint(56, 36)), QColor(Qt::blue).name());
    EXPECT_EQ(colourAt(shot, {0, 0}), QColor(Qt::blue).name()) << "no outline of an empty rectangle";
}

TEST_F(TutorialOverlay, ACataloguePageOverAMissingOrDifferentCatalogueHighlightsNoTile)
{
    struct Row
    {
        char const* name;
        TutorialWidget* (*make)(QWidget*);
        char const* tab;
        char const* viewId;
        Catalogue::Kind kind;
        bool tile;
    };
    Row const rows[] = {
        {"effects", &makePage<TutorialEffectsPage>, "effectsButton", "effectCollectionWidget", Catalogue::Effects,
            true},
        {"transitions", &makePage<TutorialTransitionsPage>, "transitionsButton", "transitionCollectionWidget",
            Catalogue::Transitions, true},
        {"callouts", &makePage<TutorialCalloutsPage>, "calloutsButton", "calloutCollectionWidget", Catalogue::Titles,
            true},
        {"stickers", &makePage<TutorialStickersPage>, "stickersButton", "stickerCollectionWidget", Catalogue::Titles,
            true},
        {"the effects page over a title catalogue", &makePage<TutorialEffectsPage>, "effectsButton",
            "effectCollectionWidget", Catalogue::Titles, false},
        {"the titles page over a plain graphics view", &makePage<TutorialTitlesPage>, "titlesButton",
            "titleCollectionWidget", Catalogue::PlainView, false},
        {"a tile view without a scene", &makePage<TutorialCalloutsPage>, "calloutsButton", "calloutCollectionWidget",
            Catalogue::NoScene, false},
        {"no catalogue under that id", &makePage<TutorialStickersPage>, "stickersButton", "titleCollectionWidget",
            Catalogue::Titles, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget over;
        over.resize(640, 480);
        tagged(&over, row.tab, {0, 100, 40, 40});
        tagged(&over, "timelineView", {0, 300, 640, 180});
        Catalogue catalogue(&over, row.viewId, row.kind);
        over.show();
        TutorialWidget* page = row.make(&over);
        page->resize(over.size());
        page->show();
        settle();
        EXPECT_FALSE(page->rectByID(QString::fromLatin1(row.tab)).isNull());
        EXPECT_FALSE(page->rectByID(QStringLiteral("timelineView")).isNull());
        QRect const tile = page->rectByID(QStringLiteral("collectionFirstItem"));
        auto* drop = page->findChild<QLabel*>(QStringLiteral("dropArrow"));
        ASSERT_TRUE(drop);
        EXPECT_FALSE(drop->text().isEmpty());
        if (row.tile) {
            EXPECT_EQ(tile, QRect(catalogue.origin(&over) + QPoint(118, 6), QSize(100, 60)));
            EXPECT_EQ(drop->pos(), tile.bottomRight());
        } else {
            EXPECT_TRUE(tile.isNull());
            EXPECT_EQ(drop->pos(), QPoint(-1, -1));
        }
        // The catalogue going away later leaves the page without a tile, not with a dangling one.
        delete catalogue.view;
        delete catalogue.plain;
        EXPECT_TRUE(page->rectByID(QStringLiteral("collectionFirstItem")).isNull());
        over.grab();
    }
}

TEST_F(TutorialOverlay, WithoutATimelineTheExportNoteStaysAndAVanishedWidgetLosesItsHighlight)
{
    QWidget* navigation = tagged(&window, "navigationPanel", {0, 30, 100, 300});
    tagged(&window, "exportButton", {520, 30, 80, 24});
    auto* page = overlay<TutorialClipsAvailable>();
    auto* exportNote = page->findChild<QLabel*>(QStringLiteral("exportArrow"));
    auto* tools = page->findChild<QLabel*>(QStringLiteral("toolsArrow"));
    ASSERT_TRUE(exportNote && tools);
    EXPECT_EQ(exportNote->pos(), QPoint(0, 0)) << "never placed";
    EXPECT_EQ(tools->pos(), QPoint(98, 179 - tools->height() / 2));

    delete navigation;
    EXPECT_TRUE(page->rectByID(QStringLiteral("navigationPanel")).isNull());
    page->resize(window.size() + QSize(1, 1));
    EXPECT_EQ(tools->pos(), QPoint(0, -(tools->height() / 2)));
    window.grab();
}

// The pages as the program shows them: in the theme's look.
class ThemedTutorialOverlay : public TutorialOverlay
{
protected:
    ThemedTutorialOverlay()
    {
        QFile sheet(QStringLiteral(":/themes/Default/style.qss"));
        EXPECT_TRUE(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        // Room for the notes in the theme's bold type.
        window.resize(1000, 600);
        tagged(&window, "menuBar", {0, 0, 640, 22});
        tagged(&window, "navigationPanel", {0, 30, 100, 300});
        tagged(&window, "editPanel", {110, 260, 300, 30});
        tagged(&window, "exportButton", {520, 30, 80, 24});
        tagged(&window, "timelineView", {110, 300, 500, 150});
        tagged(&window, "addMediaButton", {120, 40, 90, 60});
        tagged(&window, "recordVideoButton", {220, 40, 90, 60});
    }
    ~ThemedTutorialOverlay() override { qApp->setStyleSheet(QString()); }
};

// Makes every text of the given contexts longer.
class LongerTexts : public QTranslator
{
public:
    explicit LongerTexts(QStringList contexts)
        : m_contexts(std::move(contexts))
    { }
    bool isEmpty() const override { return false; }
    QString translate(char const* context, char const* source, char const*, int) const override
    {
        if (!m_contexts.contains(QString::fromLatin1(context)))
            return QString();
        return QStringLiteral("[%1, in many more words]").arg(QString::fromUtf8(source));
    }

private:
    QStringList m_contexts;
};

TEST_F(ThemedTutorialOverlay, ALanguageChangeRetranslatesAndReplacesTheNotesWhileVisibleAndOnlyResizesThemWhileHidden)
{
    auto* page = overlay<TutorialClipsAvailable>();
    auto* exportNote = page->findChild<QLabel*>(QStringLiteral("exportArrow"));
    auto* tools = page->findChild<QLabel*>(QStringLiteral("toolsArrow"));
    auto* edit = page->findChild<QLabel*>(QStringLiteral("editPanelArrow"));
    auto* close = page->findChild<QToolButton*>(QStringLiteral("closeButton"));
    ASSERT_TRUE(exportNote && tools && edit && close);
    EXPECT_EQ(page->tutorialName(), QStringLiteral("PAGE_2"));
    EXPECT_EQ(exportNote->text(), QStringLiteral("Click here to save your project as a video file"));
    int const margin = exportNote->contentsMargins().left();
    EXPECT_GT(margin, 0) << "the theme gives the notes room";
    // The export button's centre column is 559 and the timeline's bottom row 449, whatever the length.
    auto const expectPlaced = [&] {
        EXPECT_EQ(exportNote->geometry().right(), 559 + margin);
        EXPECT_EQ(exportNote->geometry().bottom(), 449);
        EXPECT_EQ(tools->pos(), QPoint(98, 179 - tools->height() / 2));
        EXPECT_EQ(edit->pos(), QPoint(408, 274 - edit->height() / 2));
        EXPECT_EQ(close->pos(), QPoint(639 - close->width(), 21));
    };
    expectPlaced();
    int const englishWidth = exportNote->width();
    int const englishClose = close->width();

    LongerTexts longer({QStringLiteral("TutorialClipsAvailable"), QStringLiteral("TutorialWidget")});
    QCoreApplication::installTranslator(&longer);
    settle();
    EXPECT_TRUE(exportNote->text().startsWith(QStringLiteral("[Click here")));
    EXPECT_TRUE(close->text().startsWith(QStringLiteral("[Close tutorial")));
    EXPECT_GT(exportNote->width(), englishWidth);
    EXPECT_GT(close->width(), englishClose);
    expectPlaced();

    page->hide();
    QPoint const longPosition = exportNote->pos();
    QCoreApplication::removeTranslator(&longer);
    settle();
    EXPECT_EQ(exportNote->text(), QStringLiteral("Click here to save your project as a video file"));
    EXPECT_EQ(exportNote->size(), exportNote->sizeHint()) << "resized";
    EXPECT_EQ(exportNote->pos(), longPosition) << "not placed while hidden";
}

// Relative luminance and contrast ratio as the web content guidelines define them.
double contrastOf(QColor const& a, QColor const& b)
{
    auto const luminance = [](QColor const& c) {
        auto const channel = [](int value) {
            double const v = value / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    double const la = luminance(a);
    double const lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text's ink (the pixel that stands out most) against its ground (the commonest pixel).
double textContrast(QImage const& shot, QRect const& area)
{
    QMap<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastOf(QColor(it.key()), QColor(ground)));
    return best;
}

TEST_F(ThemedTutorialOverlay, TheThemeDimsTheWindowOutlinesInAnotherColourAndItsNotesReadWell)
{
    std::pair<char const*, TutorialWidget* (*)(QWidget*)> const pages[] = {
        {"first start", &makePage<TutorialEditorStart>},
        {"first clips", &makePage<TutorialClipsAvailable>},
    };
    for (auto const& entry : pages) {
        SCOPED_TRACE(entry.first);
        TutorialWidget* page = entry.second(&window);
        page->resize(window.size());
        page->show();
        settle();
        // The window stays visible under the shadow.
        EXPECT_TRUE(page->shadowColor().isValid());
        EXPECT_GT(page->shadowColor().alpha(), 100);
        EXPECT_LT(page->shadowColor().alpha(), 255);
        EXPECT_TRUE(page->highlightColor().isValid());
        EXPECT_EQ(page->highlightColor().alpha(), 255);
        EXPECT_NE(page->highlightColor().rgb(), page->shadowColor().rgb());
        QImage const shot = window.grab().toImage();
        QList<QWidget*> texts;
        for (QLabel* note : page->findChildren<QLabel*>())
            texts << note;
        texts << page->findChild<QToolButton*>(QStringLiteral("closeButton"));
        ASSERT_EQ(texts.size(), 4);
        for (QWidget* text : texts) {
            SCOPED_TRACE(text->objectName().toStdString());
            // A note's text lies inside its border and padding; a button's inside its border.
            QRect const inner
                = qobject_cast<QLabel*>(text) ? text->contentsRect() : text->rect().adjusted(4, 4, -4, -4);
            QRect const area(text->mapTo(&window, inner.topLeft()), inner.size());
            ASSERT_TRUE(window.rect().contains(area));
            EXPECT_GE(textContrast(shot, area), 4.5);
        }
        page->hide();
        delete page;
    }
}

} // namespace
