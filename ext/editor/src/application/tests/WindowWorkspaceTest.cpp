// The workspace in the real main window on a real display: the navigation tabs open the catalogue pages
// with the program's own catalogues, and the tutorial pages cut their holes and place their notes over
// what the window shows.
#include "WindowRig.h"

#include "ui_MainWindow.h"
#include "util/Tutorials/TutorialWidget.h"

#include "Collection/CollectionItemBase.h"
#include "Collection/CollectionSceneBase.h"
#include "Collection/CollectionView.h"
#include "EditorCollection/Controller.h"
#include "Effect/Object.h"
#include "Import/Object.h"
#include "Overlay/Preset.h"
#include "Preview/Controller.h"
#include "Transition/Object.h"
#include "Workspace/WorkspaceWidget.h"
#include "effects/Registrator.h"
#include "overlays/Registrator.h"
#include "transitions/Registrator.h"

#include <testsupport/Display.h>
#include <testsupport/ProgramSession.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

class WindowWorkspace : public WindowFixture
{
protected:
    void SetUp() override
    {
        KW_REQUIRE_DISPLAY();
        m_savedResources = qgetenv("KLIPWERK_RESOURCES");
        // The effect pictures and the stock bundles lie beside the program.
        qputenv("KLIPWERK_RESOURCES", KW_PROGRAM_FOLDER);
        // The program's look, which gives the tiles their sizes.
        QFile sheet(QStringLiteral(":/themes/Default/style.qss"));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        makeWindow();
        // As the program starts: the catalogues register once the window and its pages exist.
        Transition::Registrator::instance().registerTransitions();
        Effect::Registrator::instance()->registerVideoEffects();
        Effect::Registrator::instance()->registerAudioEffects();
        Overlay::Registrator const& overlays = Overlay::Registrator::instance();
        overlays.registerTitlePresets();
        overlays.registerCalloutPresets();
        overlays.registerStickers();
        window->resize(1200, 760);
        window->move(0, 0);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(waitForStart());
        // A fresh home's first start shows the welcome page: closed as a user closes it.
        ASSERT_TRUE(spinUntil([&] { return shownPage<TutorialEditorStart>() != nullptr; })) << "the welcome page";
        QTest::keyClick(shownPage<TutorialEditorStart>(), Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return shownPage<TutorialEditorStart>() == nullptr; }));
        settle(20);
    }
    void TearDown() override
    {
        window.reset();
        settle();
        qApp->setStyleSheet(QString());
        qputenv("KLIPWERK_RESOURCES", m_savedResources);
    }

    template <class T = QWidget> T* tagged(char const* id) const
    {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->property("tutorialID").toString() == QLatin1String(id))
                return qobject_cast<T*>(widget);
        }
        return nullptr;
    }

    // The tutorial page of the class that is shown now, if any.
    template <class Page> Page* shownPage() const
    {
        for (Page* page : window->findChildren<Page*>()) {
            if (page->isVisible())
                return page;
        }
        return nullptr;
    }

    void clickTab(char const* id)
    {
        auto* tab = tagged<QAbstractButton>(id);
        ASSERT_TRUE(tab) << id;
        QTest::mouseClick(tab, Qt::LeftButton);
        settle(10);
    }

    // What the display shows of the window, in its own coordinates; kept with the test artefacts.
    QImage screenShot(char const* name) const
    {
        settle(5);
        QScreen* screen = window->windowHandle() ? window->windowHandle()->screen() : QGuiApplication::primaryScreen();
        QPoint const origin = window->mapToGlobal(QPoint(0, 0));
        QImage const shot = screen->grabWindow(0, origin.x(), origin.y(), window->width(), window->height()).toImage();
        auto const* test = ::testing::UnitTest::GetInstance()->current_test_info();
        shot.save(Klipwerk::Test::ProgramSession::artefactsFolder()
            + QStringLiteral("/%1-%2-%3.png").arg(test->test_suite_name(), test->name(), name));
        return shot;
    }
    static std::string colourAt(QImage const& shot, QPoint const& point)
    {
        return QColor(shot.pixel(point)).name().toStdString();
    }
    static int countOf(QImage const& shot, QRect const& area, QColor const& colour)
    {
        int count = 0;
        QRect const bounded = area & shot.rect();
        for (int y = bounded.top(); y <= bounded.bottom(); ++y)
            for (int x = bounded.left(); x <= bounded.right(); ++x)
                count += QColor(shot.pixel(x, y)) == colour ? 1 : 0;
        return count;
    }

    EditorCollection::CollectionSceneBase* effectScene() const
    {
        auto* view = tagged<CollectionView>("effectCollectionWidget");
        return view ? dynamic_cast<EditorCollection::CollectionSceneBase*>(view->scene()) : nullptr;
    }

    // The preview of a tile where the window has it.
    QRect previewRect(EditorCollection::CollectionItemBase const* tile) const
    {
        auto* view = tagged<CollectionView>("effectCollectionWidget");
        QPoint const origin = view->mapTo(window.get(), view->contentsRect().topLeft());
        return QRectF(QPointF(origin) + tile->mapToScene(QPointF(0, 0)), QSizeF(tile->previewSize())).toAlignedRect();
    }

    Preview::Controller<Transition::Object> transitionPreviews;
    Preview::Controller<Overlay::Preset> overlayPreviews;
    Preview::Controller<Effect::Object> effectPreviews;
    Preview::Controller<Import::Object> importPreviews;
    EditorCollection::Controller<Transition::Object> transitionCollection;
    EditorCollection::Controller<Overlay::Preset> overlayCollection;
    EditorCollection::Controller<Effect::Object> effectCollection;
    EditorCollection::Controller<Import::Object> importCollection;
    QByteArray m_savedResources;
};

TEST_F(WindowWorkspace, TheEffectsTabShowsTheEffectTilesAndItsTutorialOnlyOnTheFirstVisit)
{
    auto* workspace = window->findChild<WorkspaceWidget*>();
    ASSERT_TRUE(workspace);
    clickTab("effectsButton");
    EXPECT_EQ(workspace->currentPage(), WorkspaceWidget::EffectsPage);
    auto* view = tagged<CollectionView>("effectCollectionWidget");
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EditorCollection::CollectionSceneBase* scene = effectScene();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(spinUntil([&] { return scene->currentItems().size() >= 2; })) << "the effect tiles";

    ASSERT_TRUE(spinUntil([&] { return shownPage<TutorialEffectsPage>() != nullptr; })) << "the effects tutorial";
    TutorialWidget* page = shownPage<TutorialEffectsPage>();
    EXPECT_EQ(page->size(), window->size());
    auto* drop = page->findChild<QLabel*>(QStringLiteral("dropArrow"));
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->text(), QStringLiteral("To apply an effect, drag it onto a clip"));
    QTest::keyClick(page, Qt::Key_Escape);
    settle(10);
    EXPECT_FALSE(page->isVisible());

    // Another catalogue and back: the effects tutorial stays away, the transitions one comes once.
    clickTab("transitionsButton");
    EXPECT_EQ(workspace->currentPage(), WorkspaceWidget::TransitionsPage);
    ASSERT_TRUE(spinUntil([&] { return shownPage<TutorialTransitionsPage>() != nullptr; }));
    QTest::keyClick(shownPage<TutorialTransitionsPage>(), Qt::Key_Escape);
    settle(10);
    clickTab("effectsButton");
    EXPECT_EQ(workspace->currentPage(), WorkspaceWidget::EffectsPage);
    settle(20);
    EXPECT_EQ(shownPage<TutorialEffectsPage>(), nullptr);
    EXPECT_EQ(window->findChildren<TutorialEffectsPage*>().size(), 1) << "made once, kept hidden";
}

TEST_F(WindowWorkspace,
    OnTheDisplayAHighlightedButtonShowsThroughAHoleInsideItsOutlineAndTheCloseButtonHangsFromTheMenuBar)
{
    // A 100 x 30 button: the hole is 99 x 29 from its corner, the outline covers the whole 100 x 30.
    auto* button = new QPushButton(QStringLiteral("Probe"), window.get());
    button->setProperty("tutorialID", QStringLiteral("probeButton"));
    button->setGeometry(420, 300, 100, 30);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: #00ff00; border: none; border-radius: 0px; margin: 0px; }"));
    button->show();
    button->raise();
    auto* page = new TutorialWidget(window.get());
    page->resize(window->size());
    page->highlightWidgets({QStringLiteral("probeButton")});
    page->show();
    page->raise();
    settle(10);
    // Plain colours in place of the theme's, once it has polished the page.
    page->setShadowColor(Qt::blue);

    QPoint const b = button->mapTo(window.get(), button->contentsRect().topLeft());
    std::string const green = QColor(Qt::green).name().toStdString();
    std::string const blue = QColor(Qt::blue).name().toStdString();
    std::string const red = QColor(Qt::red).name().toStdString();
    struct Row
    {
        char const* name;
        QColor highlight;
        std::vector<std::pair<QPoint, std::string>> probes;
    };
    Row const rows[] = {
        {"an invisible outline shows the hole alone", Qt::transparent,
            {{{0, 0}, green}, {{98, 28}, green}, {{99, 15}, blue}, {{50, 29}, blue}, {{-1, 15}, blue},
                {{50, -1}, blue}}},
        {"the outline covers the button's contents", Qt::red,
            {{{0, 0}, red}, {{99, 0}, red}, {{0, 29}, red}, {{99, 29}, red}, {{50, 29}, red}, {{1, 1}, green},
                {{98, 28}, green}, {{100, 15}, blue}, {{50, 30}, blue}}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        page->setHighlightColor(row.highlight);
        page->update();
        QImage const shot = screenShot(row.highlight.alpha() ? "outlined" : "hole");
        for (auto const& [offset, colour] : row.probes)
            EXPECT_EQ(colourAt(shot, b + offset), colour) << offset.x() << ", " << offset.y();
    }

    // The close button's top left at (R - its width, B), (R, B) the last pixel of the menu bar's contents.
    auto* close = page->findChild<QToolButton*>(QStringLiteral("closeButton"));
    ASSERT_TRUE(close);
    QMenuBar* bar = window->menuBar();
    ASSERT_EQ(tagged<QMenuBar>("menuBar"), bar);
    QPoint const corner = bar->mapTo(window.get(), bar->contentsRect().bottomRight());
    EXPECT_EQ(close->pos(), QPoint(corner.x() - close->width(), corner.y()));
    QImage const shot = screenShot("close");
    QRect const drawn(close->pos(), close->size());
    EXPECT_LT(countOf(shot, drawn, Qt::blue), drawn.width() * drawn.height() / 2) << "the button shows over the shadow";
    // It follows the window.
    window->resize(window->width() - 80, window->height());
    settle(10);
    QPoint const moved = bar->mapTo(window.get(), bar->contentsRect().bottomRight());
    EXPECT_EQ(close->pos(), QPoint(moved.x() - close->width(), moved.y()));
}

TEST_F(WindowWorkspace, TheEffectsTutorialOutlinesTheSecondTileAndWithOneTileLeftPutsItsNoteAtTheCorner)
{
    clickTab("effectsButton");
    EditorCollection::CollectionSceneBase* scene = effectScene();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(spinUntil([&] { return scene->currentItems().size() >= 2; }));
    ASSERT_TRUE(spinUntil([&] { return shownPage<TutorialEffectsPage>() != nullptr; }));
    TutorialWidget* page = shownPage<TutorialEffectsPage>();
    page->setShadowColor(Qt::blue);
    page->setHighlightColor(Qt::red);
    page->update();
    auto* drop = page->findChild<QLabel*>(QStringLiteral("dropArrow"));
    ASSERT_TRUE(drop);

    QList<EditorCollection::CollectionItemBase*> tiles = scene->currentItems();
    QRect const second = previewRect(tiles.at(1));
    EXPECT_EQ(page->rectByID(QStringLiteral("collectionFirstItem")), second);
    EXPECT_EQ(drop->pos(), second.bottomRight());
    // Under load the display may still be taking the page's first paint: read it back until the outline
    // shows, then look at the whole of it.
    QImage shot;
    spinUntil([&] {
        shot = screenShot("second-tile");
        return colourAt(shot, second.topLeft()) == QColor(Qt::red).name().toStdString();
    });
    EXPECT_EQ(colourAt(shot, second.topLeft()), QColor(Qt::red).name().toStdString());
    // The note hangs from the bottom right corner, so the outline shows at the other three.
    EXPECT_EQ(colourAt(shot, {second.right() + 1, second.top()}), QColor(Qt::red).name().toStdString());
    EXPECT_EQ(colourAt(shot, {second.left(), second.bottom() + 1}), QColor(Qt::red).name().toStdString());
    EXPECT_NE(colourAt(shot, second.center()), QColor(Qt::blue).name().toStdString())
        << "the tile's picture shows through";
    EXPECT_EQ(colourAt(shot, previewRect(tiles.at(0)).center()), QColor(Qt::blue).name().toStdString())
        << "the first stays dark";

    // A name that leaves one tile: nothing outlined, the note at the null rectangle's corner.
    auto* search = window->findChild<WorkspaceWidget*>()
                       ->findChild<QWidget*>(QStringLiteral("effectsCollection"))
                       ->findChild<QLineEdit*>(QStringLiteral("nameSearch"));
    ASSERT_TRUE(search);
    QString single;
    for (EditorCollection::CollectionItemBase* tile : tiles) {
        search->setText(tile->name());
        if (spinUntil([&] { return scene->currentItems().size() == 1; }, 2000)) {
            single = tile->name();
            break;
        }
    }
    ASSERT_FALSE(single.isEmpty()) << "a tile whose name no other tile contains";
    EditorCollection::CollectionItemBase* left = scene->currentItems().front();
    window->resize(window->width() + 1, window->height());
    settle(10);
    EXPECT_TRUE(page->rectByID(QStringLiteral("collectionFirstItem")).isNull());
    EXPECT_EQ(drop->pos(), QPoint(-1, -1));
    shot = screenShot("one-tile");
    EXPECT_EQ(colourAt(shot, previewRect(left).center()), QColor(Qt::blue).name().toStdString())
        << single.toStdString();
}

} // namespace
