#include "PlayerTestModel.h"

#include "CompositionProvider.h"
#include "Player/CompositionProviderRegistrator.h"
#include "Player/PlayerControlPanel.h"
#include "Player/PlayerControlPanelParts.h"
#include "Player/PlayerSceneView.h"
#include "Player/PlayerView.h"
#include "SceneHelper.h"

#include <gfxdecor/StylingObject.h>

#include <QLedMatrix.h>
#include <VSliderButton.h>
#include <VTimelineSlider.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using PlayerTest::Model;

namespace {

bool waitFor(std::function<bool()> const& condition, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(5);
    }
    return true;
}

// ---- LED time --------------------------------------------------------------------------------------

// The dot font as the display is meant to look, one string per row from the top.
char const* const font[10][7] = {
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
    {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "#####"},
    {".###.", "#...#", "#...#", "...#.", "..#..", ".#...", "#####"},
    {".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
    {".###.", "#....", "####.", "#...#", "#...#", "#...#", ".###."},
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", "#...#", ".####", "....#", ".###."},
};

// The picture of "hh:mm:ss.fff" with the given groups idle ('i') or active ('a'), one sign per
// character; cells hold -1, 0 or +1 like the formatter's.
PlayerControlPanel::LedFormatter::Matrix picture(std::string const& text, std::string const& signs)
{
    PlayerControlPanel::LedFormatter::Matrix cells(59, QVector<int>(7, 0));
    int column = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int const sign = signs[i] == 'a' ? 1 : -1;
        char const c = text[i];
        if (c >= '0' && c <= '9') {
            for (int x = 0; x < 5; ++x)
                for (int y = 0; y < 7; ++y)
                    cells[column + x][y] = font[c - '0'][y][x] == '#' ? sign : 0;
            column += 6;
        } else if (c == ':') {
            cells[column][2] = cells[column][4] = sign;
            column += 2;
        } else {
            cells[column][6] = sign;
            column += 2;
        }
    }
    return cells;
}

struct LedCase
{
    qint64 time;
    std::string text;
    std::string signs;
};

TEST(LedFormatter, DrawsTheTimeWithLeadingZeroGroupsIdle)
{
    LedCase const cases[] = {
        {0, "00:00:00.000", "iiiiiiiiiiii"},
        {1500, "00:00:01.500", "iiiiiiaaaaaa"},
        {59000, "00:00:59.000", "iiiiiiaaaaaa"},
        {3723004, "01:02:03.004", "aaaaaaaaaaaa"},
        {360000000, "00:00:00.000", "aaaaaaaaaaaa"}, // 100 hours: hours shown modulo 100
        {-300, "00:00:00.000", "iiiiiiiiiiii"},    // before a bound range's start
    };
    PlayerControlPanel::LedFormatter formatter;
    for (LedCase const& c : cases) {
        PlayerControlPanel::LedFormatter::Matrix const drawn = formatter.format(c.time);
        PlayerControlPanel::LedFormatter::Matrix const expected = picture(c.text, c.signs);
        ASSERT_EQ(drawn.size(), 59);
        for (int column = 0; column < 59; ++column)
            for (int row = 0; row < 7; ++row)
                ASSERT_EQ(drawn[column][row], expected[column][row])
                    << c.time << " ms, column " << column << " row " << row;
    }
}

// ---- Control panel on a model -----------------------------------------------------------------------

constexpr QRgb idle = 0xffffffffu;
constexpr QRgb active = 0xffe86e59u;

struct PanelRig
{
    PanelRig()
    {
        panel.setProperty("timerIdleColor", QColor(idle));
        panel.setProperty("timerActiveColor", QColor(active));
        composition = model.compose(10000);
        panel.setComposition(composition);
        timer = panel.findChild<QLedMatrix*>("timer");
    }
    Playback::Object const* playback() const { return panel.playback(); }
    // The colour of the units digit of the milliseconds (column 54..58) at the glyph's row 6.
    unsigned shownColour(int column, int row) const { return timer->colorAt(row, column); }
    // What the matrix shows, read back through the formatter's picture of a time.
    bool shows(qint64 time) const
    {
        PlayerControlPanel::LedFormatter formatter;
        PlayerControlPanel::LedFormatter::Matrix const expected = formatter.format(time);
        for (int column = 0; column < 59; ++column)
            for (int row = 0; row < 7; ++row) {
                unsigned const want = expected[column][row] < 0 ? idle : expected[column][row] > 0 ? active : 0u;
                if (timer->colorAt(row, column) != want)
                    return false;
            }
        return true;
    }

    Model model;
    PlayerControlPanel panel;
    Composition::Object const* composition = nullptr;
    QLedMatrix* timer = nullptr;
};

TEST(PlayerControlPanel, TheLedTimeFollowsThePositionInsideTheBoundRange)
{
    PanelRig rig;
    ASSERT_EQ(rig.playback()->position, rig.composition->marker);
    ASSERT_NE(rig.timer, nullptr);
    EXPECT_TRUE(rig.shows(0));
    rig.model.moveMarker(rig.composition->marker, 3723004);
    EXPECT_TRUE(rig.shows(3723004));

    rig.model.bind(rig.playback(), rig.model.addRange(10000, 20000));
    rig.model.moveMarker(rig.composition->marker, 12500);
    EXPECT_TRUE(rig.shows(2500)) << "00:00:02.500";
    rig.model.moveMarker(rig.composition->marker, 9700);
    EXPECT_TRUE(rig.shows(0)) << "before the range's start shows zero";
}

TEST(PlayerControlPanel, WhilePlayingTheLedTimeRedrawsAtMostEveryFiftyMilliseconds)
{
    PanelRig rig;
    rig.model.moveMarker(rig.composition->marker, 1000);
    rig.model.setState(rig.playback(), Playback::Object::Playing);
    std::vector<qint64> drawn;
    for (qint64 position = 1020; position <= 1200; position += 20) {
        rig.model.moveMarker(rig.composition->marker, position);
        for (qint64 shown = 1000; shown <= position; shown += 20)
            if (rig.shows(shown) && (drawn.empty() || drawn.back() != shown))
                drawn.push_back(shown);
    }
    EXPECT_EQ(drawn, (std::vector<qint64> {1000, 1060, 1120, 1180})) << "every third update";
    rig.model.moveMarker(rig.composition->marker, 1210);
    rig.model.setState(rig.playback(), Playback::Object::Stopped);
    EXPECT_TRUE(rig.shows(1210)) << "the position after stop is always drawn";
}

TEST(PlayerControlPanel, UnlitLedsAreNotDrawn)
{
    PanelRig rig;
    rig.model.moveMarker(rig.composition->marker, 1500);
    QImage image(rig.timer->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    rig.timer->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int activePixels = 0, idlePixels = 0, darkPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor const c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() < 250)
                continue;
            if (c.rgb() == ((active & 0xffffffu) | 0xff000000u))
                ++activePixels;
            else if (c.rgb() == idle)
                ++idlePixels;
            else if (qAbs(c.red() - 34) < 20 && qAbs(c.green() - 34) < 20)
                ++darkPixels;
        }
    EXPECT_GT(activePixels, 0);
    EXPECT_GT(idlePixels, 0);
    EXPECT_EQ(darkPixels, 0) << "unlit cells are transparent";
}

TEST(PlayerControlPanel, TransportTurnsIntoPlaybackChangesAndFrameSteps)
{
    PanelRig rig;
    PlayerTest::StepRecorder steps(rig.playback());

    int const before = rig.model.playbackChanges;
    rig.panel.stop();
    EXPECT_EQ(rig.model.playbackChanges, before) << "stop while stopped sends nothing";

    rig.model.setState(rig.playback(), Playback::Object::Playing);
    rig.panel.nextFrame();
    EXPECT_EQ(rig.playback()->state, Playback::Object::Stopped);
    EXPECT_EQ(steps.steps, std::vector<int> {1});
    rig.panel.prevFrame();
    EXPECT_EQ(steps.steps, (std::vector<int> {1, -1}));

    rig.model.moveMarker(rig.composition->marker, 700);
    rig.panel.stepBackward();
    EXPECT_EQ(rig.composition->marker->position, 200);
    rig.panel.start(true);
    EXPECT_EQ(rig.composition->marker->position, 0);
    EXPECT_FALSE(rig.composition->marker->user);
    EXPECT_EQ(rig.playback()->state, Playback::Object::Playing);

    // Without any position marker the steps have nothing to move.
    rig.panel.setComposition(nullptr);
    int const changes = rig.model.playbackChanges;
    rig.panel.stepForward();
    rig.panel.start(true);
    EXPECT_EQ(rig.model.playbackChanges, changes);
}

TEST(PlayerControlPanel, TheVolumeButtonAndTheSoundOutputFollowEachOther)
{
    PanelRig rig;
    auto* volume = rig.panel.findChild<VSliderButton*>("volumeButton");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->value(), 100);
    EXPECT_DOUBLE_EQ(rig.panel.audioOutput()->volume, 1.0);
    volume->setValue(50);
    EXPECT_DOUBLE_EQ(rig.panel.audioOutput()->volume, 0.5);
    EXPECT_EQ(volume->slider()->toolTip(), QStringLiteral("50%"));

    class Mixer : public Device::View<Device::Output<Media::Audio>>
    {
    public:
        Mixer()
            : PubSub::Agent("PlayerTest::Mixer")
        { }
        using Device::View<Device::Output<Media::Audio>>::observe;
        void set(Device::Output<Media::Audio> const* output, double value)
        {
            auto chain = change(output);
            chain->volume = value;
        }
        int changes = 0;

    protected:
        using Device::View<Device::Output<Media::Audio>>::volumeChanged;
        void volumeChanged() override { ++changes; }
    } mixer;
    mixer.observe(rig.panel.audioOutput());
    mixer.changes = 0;
    mixer.set(rig.panel.audioOutput(), 0.3);
    EXPECT_EQ(volume->value(), 30);
    EXPECT_DOUBLE_EQ(rig.panel.audioOutput()->volume, 0.3) << "the button does not write the value back";
    EXPECT_EQ(mixer.changes, 1);
}

TEST(PlayerControlPanel, PlayingToTheEndLeavesFullScreenAndStoppingEarlierDoesNot)
{
    PanelRig rig;
    PlayerView view;
    rig.panel.setVideoDevice(view.videoOutput());
    auto* fullScreenButton = rig.panel.findChild<QAbstractButton*>("fullScreenButton");

    rig.panel.enterFullScreen();
    ASSERT_TRUE(view.videoOutput()->fullScreen);
    EXPECT_TRUE(fullScreenButton->isChecked());
    rig.model.setState(rig.playback(), Playback::Object::Playing);
    rig.model.moveMarker(rig.composition->marker, 4000);
    rig.model.setState(rig.playback(), Playback::Object::Stopped);
    EXPECT_TRUE(view.videoOutput()->fullScreen) << "stopped before the end";

    rig.model.setState(rig.playback(), Playback::Object::Playing);
    rig.model.moveMarker(rig.composition->marker, 10000);
    rig.model.setState(rig.playback(), Playback::Object::Stopped);
    EXPECT_FALSE(view.videoOutput()->fullScreen);
    EXPECT_FALSE(fullScreenButton->isChecked());
}

TEST(PlayerControlPanel, NoCompositionClearsThePlayback)
{
    PanelRig rig;
    auto* play = rig.panel.findChild<QAbstractButton*>("playButton");
    rig.model.setState(rig.playback(), Playback::Object::Playing);
    EXPECT_EQ(play->property("action").toString(), QStringLiteral("stop"));
    std::vector<Composition::Object const*> shown;
    QObject listening; // goes before the list does
    QObject::connect(&rig.panel, &PlayerControlPanel::newCompositionSet, &listening,
        [&](Composition::Object const* composition) { shown.push_back(composition); });
    rig.panel.setComposition(nullptr);
    EXPECT_EQ(rig.playback()->video, nullptr);
    EXPECT_EQ(rig.playback()->audio, nullptr);
    EXPECT_EQ(rig.playback()->position, nullptr);
    EXPECT_EQ(rig.playback()->state, Playback::Object::Stopped);
    EXPECT_EQ(play->property("action").toString(), QStringLiteral("play"));
    EXPECT_EQ(shown, std::vector<Composition::Object const*> {nullptr});
}

TEST(PlayerControlPanel, SpaceInAnotherWidgetClicksPlay)
{
    Model model;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    auto* panel = new PlayerControlPanel(&window);
    layout->addWidget(other);
    layout->addWidget(panel);
    panel->setComposition(model.compose(2000));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    auto* play = panel->findChild<QAbstractButton*>("playButton");
    QSignalSpy clicked(play, &QAbstractButton::clicked);
    QTest::keyClick(other, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return clicked.count() == 1; }));
    EXPECT_EQ(panel->playback()->state, Playback::Object::Playing);
    EXPECT_EQ(play->property("action").toString(), QStringLiteral("stop"));
}

// ---- Down-scaler and bounder -----------------------------------------------------------------------

TEST(PlayerControlPanel, ThePreviewVideoMovesWithTheCompositionAndFitsItsPicture)
{
    Model model;
    PlayerControlPanel panel;
    Composition::Object const* a = model.compose(2000);
    Composition::Object const* b = model.compose(2000, 1440, 1080);
    Media::Video const* preview = panel.downScaler()->video();

    panel.setComposition(a);
    EXPECT_EQ(a->videos.count(preview), 1u);
    EXPECT_EQ(panel.playback()->video, preview) << "the player plays the preview format";
    EXPECT_EQ(preview->width, 800);
    EXPECT_EQ(preview->height, 450);

    panel.setComposition(b);
    EXPECT_EQ(a->videos.count(preview), 0u);
    EXPECT_EQ(b->videos.count(preview), 1u);
    EXPECT_EQ(preview->width, 800);
    EXPECT_EQ(preview->height, 600);

    model.resize(b->video, 1280, 720);
    EXPECT_EQ(preview->height, 450) << "a new project frame size reruns the size";
    model.resize(a->video, 640, 640);
    EXPECT_EQ(preview->height, 450) << "another composition's video does not";
    EXPECT_EQ(preview->aspectX, 1);
    EXPECT_EQ(preview->aspectY, 1);
}

TEST(PlayerControlPanel, TheBoundRangeHoldsTheSliderUntilItIsRemoved)
{
    PanelRig rig;
    auto* slider = rig.panel.findChild<VTimelineSlider*>("progressSlider");
    Composition::Range const* range = rig.model.addRange(2000, 5000);
    rig.model.bind(rig.playback(), range);
    EXPECT_EQ(slider->leftBound(), 2000);
    EXPECT_EQ(slider->rightBound(), 5000);
    rig.model.setState(rig.playback(), Playback::Object::Playing);
    EXPECT_EQ(slider->leftBound(), 2000) << "a state change leaves the bounds";

    rig.model.removeRange(range);
    EXPECT_EQ(rig.playback()->boundRange, nullptr);
    EXPECT_EQ(slider->leftBound(), -1);
    EXPECT_EQ(slider->rightBound(), -1);
}

// ---- Providers ------------------------------------------------------------------------------------

TEST(PlayerControlPanel, ProvidersThatDieAreForgottenWhole)
{
    Model model;
    PlayerControlPanel panel;
    auto project = std::make_unique<CompositionProvider>();
    auto preview = std::make_unique<CompositionProvider>();
    project->setComposition(model.compose(1000));
    CompositionProviderRegistrator(project.get(), true);
    CompositionProviderRegistrator(preview.get(), false);
    CompositionProviderRegistrator(preview.get(), false);
    ASSERT_EQ(panel.providers().size(), 3);

    preview->setComposition(model.compose(1000));
    preview.reset();
    EXPECT_EQ(panel.providers().size(), 1) << "both entries go";

    project->activate();
    EXPECT_NE(panel.composition(), nullptr);
    auto* composition = project->composition();
    project.reset();
    EXPECT_EQ(panel.defaultProvider(), nullptr);
    CompositionProvider other;
    CompositionProviderRegistrator(&other, false);
    other.setComposition(composition);
    other.deactivate();
    EXPECT_EQ(panel.composition(), nullptr) << "without a default nothing plays";
}

TEST(PlayerControlPanel, AShownCompositionTakenAwayGivesWayToTheDefaultOne)
{
    Model model;
    PlayerControlPanel panel;
    CompositionProvider project;
    CompositionProvider preview;
    project.setComposition(model.compose(1000));
    CompositionProviderRegistrator(&project, true);
    CompositionProviderRegistrator(&preview, false);
    Composition::Object const* shown = model.compose(2000);
    preview.setComposition(shown);
    preview.activate();
    ASSERT_EQ(panel.composition(), shown);

    model.dispose(shown);
    EXPECT_EQ(panel.composition(), project.composition());
    EXPECT_TRUE(project.inUse);
    EXPECT_FALSE(preview.inUse);

    // Without a default to fall back on, nothing is shown.
    Composition::Object const* alone = project.composition();
    model.dispose(alone);
    EXPECT_EQ(panel.composition(), nullptr);
}

TEST(PlayerControlPanel, ThePinButtonNamesWhatItDoes)
{
    PlayerControlPanel panel;
    auto* pin = panel.findChild<QAbstractButton*>("pinUnpinButton");
    EXPECT_EQ(pin->toolTip(), QStringLiteral("Unpin player"));
    pin->setChecked(true);
    EXPECT_EQ(pin->toolTip(), QStringLiteral("Pin player"));
}

// ---- Player view pages and events -----------------------------------------------------------------

struct ViewRig
{
    ViewRig()
    {
        composition = model.compose(2000);
        panel.setComposition(composition);
        view.setPlayback(panel.playback());
    }
    Model model;
    PlayerTest::Device device;
    PlayerControlPanel panel;
    PlayerView view;
    Composition::Object const* composition = nullptr;
};

// Nothing happening, the player view never wakes: no timer of it runs.
TEST(PlayerView, SleepsWhileNothingHappens)
{
    ViewRig rig;
    rig.view.QWidget::show();
    struct Timers : QObject
    {
        explicit Timers(QObject const* owner)
            : owner(owner)
        {
            QCoreApplication::instance()->installEventFilter(this);
        }
        ~Timers() override { QCoreApplication::instance()->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            for (QObject* up = watched; up && event->type() == QEvent::Timer; up = up->parent()) {
                if (up == owner) {
                    ++count;
                    break;
                }
            }
            return QObject::eventFilter(watched, event);
        }
        QObject const* owner;
        int count = 0;
    } timers(&rig.view);
    QTest::qWait(1200);
    EXPECT_EQ(timers.count, 0);
}

TEST(PlayerView, ChoosesItsPageFromTheOutputAndThePlayback)
{
    ViewRig rig;
    Playback::Object const* playback = rig.panel.playback();
    rig.model.setMedia(playback, nullptr, nullptr);
    EXPECT_EQ(rig.view.currentPage(), PlayerView::VideoPage) << "nothing chosen before the window is up";
    Media::Audio sound;
    rig.model.setMedia(playback, nullptr, &sound);
    EXPECT_EQ(rig.view.currentPage(), PlayerView::VideoPage);
    rig.device.initialize(rig.view.videoOutput());
    EXPECT_EQ(rig.view.currentPage(), PlayerView::NoVideoPage) << "sound only";

    rig.model.setMedia(playback, rig.composition->video, &sound);
    EXPECT_EQ(rig.view.currentPage(), PlayerView::VideoPage);
    rig.model.setWaiting(playback, true);
    EXPECT_EQ(rig.view.currentPage(), PlayerView::VideoPage) << "a short wait shows nothing new";
    EXPECT_TRUE(waitFor([&] { return rig.view.currentPage() == PlayerView::LoadingPage; }));
    rig.model.setWaiting(playback, false);
    EXPECT_EQ(rig.view.currentPage(), PlayerView::VideoPage);

    // A scene tool takes the editing scene while the video plays.
    SceneHelper helper(new QGraphicsScene, nullptr);
    rig.view.sceneView()->setSceneHelper(&helper);
    rig.model.setState(playback, Playback::Object::Playing);
    ExclusiveClient tool(&helper);
    tool.use();
    EXPECT_EQ(playback->state, Playback::Object::Stopped);
    EXPECT_EQ(rig.view.currentPage(), PlayerView::ScenePage);
    tool.finalize();
    EXPECT_EQ(rig.view.currentPage(), PlayerView::VideoPage);
}

TEST(PlayerView, LeavesFullScreenOnEscapeOnlyFromFullScreen)
{
    ViewRig rig;
    QSignalSpy changed(&rig.view, &PlayerView::fullscreenChanged);
    rig.view.updateView();
    EXPECT_EQ(changed.count(), 0) << "the first update reports nothing";
    auto* pages = rig.view.findChild<QStackedWidget*>("playerStackedWidget");
    auto escape = [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(pages, &key);
        QCoreApplication::processEvents();
    };
    escape();
    EXPECT_FALSE(rig.view.videoOutput()->fullScreen);
    rig.view.toggleFullScreen();
    ASSERT_TRUE(rig.view.videoOutput()->fullScreen);
    escape();
    EXPECT_FALSE(rig.view.videoOutput()->fullScreen);
    EXPECT_EQ(changed.count(), 2);

    rig.view.toggleFullScreen();
    rig.view.setFullscreenEnabled(true);
    EXPECT_FALSE(rig.view.videoOutput()->fullScreen) << "allowing it again still leaves it";
}

TEST(PlayerView, ADoubleClickReportsOnceOnRelease)
{
    PlayerView view;
    QSignalSpy clicked(&view, &PlayerView::mouseDoubleClicked);
    auto* pages = view.findChild<QStackedWidget*>("playerStackedWidget");
    auto send = [&](QEvent::Type type, Qt::MouseButton button) {
        QMouseEvent event(type, QPointF(5, 5), button, button, Qt::NoModifier);
        QApplication::sendEvent(pages, &event);
    };
    send(QEvent::MouseButtonDblClick, Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0) << "right button";
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0) << "not before the release";
    send(QEvent::MouseButtonRelease, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

// ---- Scene view -----------------------------------------------------------------------------------

struct SceneRig
{
    explicit SceneRig(double padding)
        : helper(new QGraphicsScene(0, 0, 1920, 1080), nullptr)
    {
        view.setFixedSize(640, 480);
        QPalette palette = view.palette();
        palette.setColor(QPalette::Base, Qt::black);
        view.setPalette(palette);
        view.setProperty("padding", padding);
        view.setProperty("paddingColor", QColor(Qt::green));
        view.setSceneHelper(&helper);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.updateView();
    }
    QRgb at(QPointF scenePoint)
    {
        QImage const image = view.grab().toImage();
        return image.pixel(view.mapFromScene(scenePoint));
    }
    // Whether a guide line (possibly dashed and smoothed) crosses the scene segment.
    bool lineAlong(QPointF from, QPointF to)
    {
        QImage const image = view.grab().toImage();
        QRect const area = QRect(view.mapFromScene(from), view.mapFromScene(to)).normalized().adjusted(-2, -2, 2, 2);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!image.rect().contains(x, y))
                    continue;
                QColor const c = image.pixelColor(x, y);
                if (c.green() > 60 && c.red() < 40 && c.blue() < 40)
                    return true;
            }
        return false;
    }
    SceneHelper helper;
    PlayerSceneView view;
};

TEST(PlayerSceneView, FitsTheFrameWithItsMarginAndTellsTheHelperTheScale)
{
    SceneRig rig(0.1);
    QRectF const shown = rig.view.mapToScene(rig.view.viewport()->rect()).boundingRect();
    // (-192, -192, 2304, 1464) fitted into 640 x 480: the width fills the view.
    // The fit keeps a margin of a few pixels of its own.
    EXPECT_NEAR(shown.left(), -192, 12);
    EXPECT_NEAR(shown.width(), 2304, 24);
    EXPECT_NEAR(shown.center().y(), 540, 4);
    EXPECT_GE(shown.height(), 1464);
    EXPECT_NEAR(rig.helper.viewScale(), 2304.0 / 640, 0.06);
}

TEST(PlayerSceneView, DrawsTheBackgroundWithItsAspectAndGuideLinesOnlyWithPadding)
{
    QPixmap square(100, 100);
    square.fill(Qt::red);
    for (double padding : {0.1, 0.0}) {
        SceneRig rig(padding);
        rig.helper.setSceneBackground(square);
        EXPECT_EQ(rig.view.background().size(), QSize(1080, 1080));
        EXPECT_EQ(QColor(rig.at({500, 500})), QColor(Qt::red));
        EXPECT_NE(QColor(rig.at({1500, 500})), QColor(Qt::red)) << "the square is not stretched";
        EXPECT_EQ(rig.lineAlong({1920, -150}, {1920, -50}), padding != 0.0) << "guide line at padding " << padding;
        EXPECT_EQ(rig.lineAlong({-150, 1080}, {-50, 1080}), padding != 0.0);
    }
}

TEST(PlayerSceneView, EditModeFollowsTheSceneClientAndStylesFromItsProperties)
{
    SceneHelper helper(new QGraphicsScene, nullptr);
    PlayerSceneView view;
    view.setProperty("handleSize", 9);
    view.setProperty("frameStrokeColorSelected", QColor(Qt::yellow));
    QSignalSpy mode(&view, &PlayerSceneView::editModeChanged);
    view.setSceneHelper(&helper);
    ASSERT_NE(helper.stylingObject(), nullptr);
    EXPECT_EQ(helper.stylingObject()->handleSize(), 9);
    EXPECT_EQ(helper.stylingObject()->pen(StylingObject::Handle, true).color(), QColor(Qt::yellow));
    QPointer<StylingObject> first = helper.stylingObject();
    view.setSceneHelper(&helper);
    EXPECT_TRUE(first.isNull()) << "the replaced styling object is freed";
    EXPECT_NE(helper.stylingObject(), nullptr);

    ExclusiveClient tool(&helper);
    tool.use();
    EXPECT_TRUE(view.editMode());
    tool.finalize();
    EXPECT_FALSE(view.editMode());
    EXPECT_EQ(mode.count(), 2);
}

} // namespace
