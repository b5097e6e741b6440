// The slideshow wizard's photo and transition pages over the real slideshow controller: what they show of the model,
// what their buttons, texts and time edits ask of it, and the values the controller sends back.

#include "QueuedFileDialogs.h"
#include "ModalDriver.h"
#include "SlideshowTestSupport.h"

#include "gui/SlideshowMaster/StepPhoto.h"
#include "gui/SlideshowMaster/StepTransition.h"

#include "Filesystem.h"
#include "Slideshow/SlideCollectionWidget.h"
#include "VLabel.h"

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <libVQtUi/StandardDialogs.h>
#include <testsupport/TempDir.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QToolTip>

#include <deque>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

QTime const kZero(0, 0);

QTime ms(int value)
{
    return kZero.addMSecs(value);
}

char const* const kButtons[] = {"noTransitionButton", "crossfadesTransitionsButton", "randomTransitionsButton",
    "simpleTransitionsButton", "geometricTransitionsButton", "artisticTransitionsButton"};
char const* const kCaptions[] = {"noTransitionLabel", "crossfadesTransitionsLabel", "randomTransitionsLabel",
    "simpleTransitionsLabel", "geometricTransitionsLabel", "artisticTransitionsLabel"};

class StepTransitionTest : public ::testing::Test
{
protected:
    StepTransitionTest()
        : show(wizard.create())
        , step(std::make_unique<StepTransition>(show, nullptr))
    {
        step->resize(600, 500);
    }
    ~StepTransitionTest() override
    {
        step.reset();
        wizard.remove(show);
    }

    template <class T> T* child(char const* name) const
    {
        T* found = step->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTimeEdit* duration() const { return child<QTimeEdit>("transitionDuration"); }
    bool durationRowEnabled() const
    {
        bool const edit = duration()->isEnabled();
        EXPECT_EQ(child<QLabel>("transitionDurationLabel")->isEnabled(), edit);
        return edit;
    }
    // The index of the one checked style, -1 for none, -2 for more than one.
    int checkedStyle() const
    {
        int checked = -1;
        for (int i = 0; i < 6; ++i) {
            if (child<QAbstractButton>(kButtons[i])->isChecked())
                checked = checked == -1 ? i : -2;
        }
        return checked;
    }
    // Which captions carry "isSelected".
    std::vector<bool> selectedCaptions() const
    {
        std::vector<bool> selected;
        for (char const* name : kCaptions)
            selected.push_back(child<QLabel>(name)->property("isSelected").toBool());
        return selected;
    }
    static std::vector<bool> only(int index)
    {
        std::vector<bool> flags(6, false);
        if (index >= 0)
            flags[std::size_t(index)] = true;
        return flags;
    }

    Slideshow::Controller controller;
    SlideshowTest::Wizard wizard;
    Slideshow::Object const* show;
    std::unique_ptr<StepTransition> step;
};

TEST_F(StepTransitionTest, FirstShowingChoosesCrossfadesOnlyOnce)
{
    // Built over a fresh slideshow: no transition, the two seconds of the model, the row disabled.
    EXPECT_EQ(checkedStyle(), 0);
    EXPECT_EQ(selectedCaptions(), only(0));
    EXPECT_EQ(duration()->time(), ms(2000));
    EXPECT_FALSE(durationRowEnabled());
    EXPECT_EQ(duration()->displayFormat(), "HH:mm:ss.zzz");

    step->show();
    EXPECT_EQ(show->transitionPack, Transition::Crossfades);
    EXPECT_EQ(checkedStyle(), 1);
    EXPECT_EQ(selectedCaptions(), only(1));
    EXPECT_EQ(duration()->text(), "00:00:02.000");
    EXPECT_TRUE(durationRowEnabled());

    // Leaving and coming back keeps the user's choice.
    QTest::mouseClick(child<QAbstractButton>("artisticTransitionsButton"), Qt::LeftButton);
    step->hide();
    step->show();
    EXPECT_EQ(show->transitionPack, Transition::ArtisticTransitions);
    EXPECT_EQ(checkedStyle(), 5);
}

TEST_F(StepTransitionTest, ButtonsAndTheirTextsChooseTheirStyle)
{
    step->show();
    struct Case
    {
        char const* widget;
        int style;
    };
    Case const cases[] = {
        {"randomTransitionsButton", 2},
        {"simpleDescription", 3},
        {"noTransitionLabel", 0},
        {"geometricTransitionsLabel", 4},
        {"crossfadesDescription", 1},
        {"artisticDescription", 5},
        {"noTransitionButton", 0},
        {"simpleTransitionsButton", 3},
    };
    for (Case const& c : cases) {
        QTest::mouseClick(child<QWidget>(c.widget), Qt::LeftButton);
        EXPECT_EQ(int(show->transitionPack), c.style) << c.widget;
        EXPECT_EQ(checkedStyle(), c.style) << c.widget;
        EXPECT_EQ(selectedCaptions(), only(c.style)) << c.widget;
        EXPECT_EQ(durationRowEnabled(), c.style != 0) << c.widget;
    }
}

TEST_F(StepTransitionTest, NoTransitionKeepsTheDurationForTheNextStyle)
{
    step->show();
    duration()->setTime(ms(1500));
    ASSERT_EQ(show->transitionMaxDuration, 1500);
    QTest::mouseClick(child<QAbstractButton>("noTransitionButton"), Qt::LeftButton);
    EXPECT_FALSE(durationRowEnabled());
    EXPECT_EQ(show->transitionMaxDuration, 1500);
    QTest::mouseClick(child<QAbstractButton>("geometricTransitionsButton"), Qt::LeftButton);
    EXPECT_TRUE(durationRowEnabled());
    EXPECT_EQ(duration()->time(), ms(1500));
}

TEST_F(StepTransitionTest, TheControllersClampComesBackIntoTheEditWithoutAnEcho)
{
    step->show();
    ASSERT_EQ(show->slideDefaultDuration, 4000);
    struct Case
    {
        int typed;
        int shown;
    };
    for (Case const c : {Case {5000, 3990}, Case {0, 10}, Case {1234, 1234}, Case {3990, 3990}}) {
        std::size_t const changes = wizard.changes.size();
        duration()->setTime(ms(c.typed));
        EXPECT_EQ(show->transitionMaxDuration, c.shown) << c.typed;
        EXPECT_EQ(duration()->time(), ms(c.shown)) << c.typed;
        // The value written back is not sent again.
        EXPECT_EQ(wizard.changes.size(), changes + 1) << c.typed;
    }
}

TEST_F(StepTransitionTest, ChangesFromElsewhereAreShown)
{
    step->show();
    wizard.change(show, [](Slideshow::Object& s) {
        s.transitionPack = Transition::GeometricTransitions;
        s.transitionMaxDuration = 700;
    });
    EXPECT_EQ(checkedStyle(), 4);
    EXPECT_EQ(selectedCaptions(), only(4));
    EXPECT_EQ(duration()->time(), ms(700));

    // A style this page never writes checks no button and disables nothing.
    wizard.change(show, [](Slideshow::Object& s) { s.transitionPack = Transition::TransitionsPack(9); });
    EXPECT_EQ(checkedStyle(), -1);
    EXPECT_EQ(selectedCaptions(), only(-1));
    EXPECT_TRUE(durationRowEnabled());
    EXPECT_EQ(int(show->transitionPack), 9);

    wizard.change(show, [](Slideshow::Object& s) { s.transitionPack = Transition::NoTransitions; });
    EXPECT_EQ(checkedStyle(), 0);
    EXPECT_FALSE(durationRowEnabled());
}

using Dialogs = QueuedFileDialogs;

class StepPhotoTest : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(filePath("app.ini")));
        dialogs = std::make_shared<Dialogs>();
        Vorlix::Gui::StandardDialogs::setBackend(dialogs);
        show = wizard.create();
        page = std::make_unique<StepPhoto>(show, nullptr);
        page->resize(700, 400);
        page->show();
    }
    void TearDown() override
    {
        page.reset();
        wizard.remove(show);
        SlideshowTest::settle();
        Vorlix::Gui::StandardDialogs::setBackend(nullptr);
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    template <class T> T* child(char const* name) const
    {
        T* found = page->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    SlideCollectionWidget* strip() const { return child<SlideCollectionWidget>("slideCollection"); }
    QTimeEdit* duration() const { return child<QTimeEdit>("slideDuration"); }

    bool slidesSettle(std::size_t count)
    {
        return SlideshowTest::waitUntil([&] {
            if (show->slides.size() != count)
                return false;
            for (Slideshow::Slide const* slide : show->slides) {
                if (!slide->file || slide->file->isOpening)
                    return false;
            }
            return true;
        });
    }
    void addSlides(int count)
    {
        for (int i = 0; i < count; ++i)
            wizard.addSlide(show, SlideshowTest::numberedStill(i));
        ASSERT_TRUE(slidesSettle(show->slides.size() + std::size_t(count)));
    }
    std::vector<QString> slideFiles() const
    {
        std::vector<QString> files;
        for (Slideshow::Slide const* slide : show->slides)
            files.push_back(slide->file && slide->file->path ? QFileInfo(*slide->file->path).fileName() : QString());
        return files;
    }

    MediaTest::Rig rig;
    SlideshowTest::Presenter presenter;
    Slideshow::Controller controller;
    SlideshowTest::Wizard wizard;
    std::shared_ptr<Dialogs> dialogs;
    Slideshow::Object const* show = nullptr;
    std::unique_ptr<StepPhoto> page;
};

TEST_F(StepPhotoTest, ControlsFollowTheSlidesAndTheSelection)
{
    QFrame* frame = child<QFrame>("controlPanelFrame");
    QWidget* const controls[] = {duration(), child<QCheckBox>("autoPanAndZoomCheckBox"),
        child<QToolButton>("rotateSelected"), child<QToolButton>("removeSelected")};
    EXPECT_FALSE(frame->isEnabled());
    for (QWidget* control : controls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

    addSlides(2);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(duration()->isEnabled());
    EXPECT_FALSE(child<QToolButton>("rotateSelected")->isEnabled());
    EXPECT_FALSE(child<QToolButton>("removeSelected")->isEnabled());

    strip()->selectAll();
    EXPECT_TRUE(child<QToolButton>("rotateSelected")->isEnabled());
    EXPECT_TRUE(child<QToolButton>("removeSelected")->isEnabled());
    QTest::mouseClick(child<QToolButton>("rotateSelected"), Qt::LeftButton);
    ASSERT_TRUE(SlideshowTest::waitUntil([&] { return show->slides.size() == 2 && show->slides[0]->angle == 90; }));
    EXPECT_EQ(show->slides[1]->angle, 90);

    QTest::mouseClick(child<QToolButton>("removeSelected"), Qt::LeftButton);
    ASSERT_TRUE(SlideshowTest::waitUntil([&] { return show->slides.empty(); }));
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_FALSE(child<QToolButton>("rotateSelected")->isEnabled());
    EXPECT_FALSE(child<QToolButton>("removeSelected")->isEnabled());
}

// Music chosen here is named once and left for the music page; the pictures among it are added in the chosen order.
TEST_F(StepPhotoTest, AddButtonsAddPicturesAndTurnMusicAway)
{
    QStringList const music = Filesystem::musicExtensions();
    ASSERT_TRUE(music.contains("*.mp3") && music.contains("*.wav"));
    QString const a = SlideshowTest::numberedStill(1);
    QString const b = SlideshowTest::numberedStill(2);
    QString const folder = filePath("photos");
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(SlideshowTest::numberedStill(3), folder + "/c.png"));
    QFile(folder + "/song.mp3").open(QIODevice::WriteOnly);

    struct Case
    {
        char const* button;
        QStringList answer; // empty: cancelled
        QString caption;
        int warnings;
        std::vector<QString> added;
    };
    Case const cases[] = {
        {"buttonAddFile", {a, "/music/one.mp3", "/music/two.WAV"}, "Open Media Files", 1, {QFileInfo(a).fileName()}},
        {"buttonAddFile", {"/music/three.Mp3"}, "Open Media Files", 1, {}},
        {"buttonAddFile", {}, "Open Media Files", 0, {}},
        {"buttonAddFile", {b, a}, "Open Media Files", 0, {QFileInfo(b).fileName(), QFileInfo(a).fileName()}},
        {"buttonAddFolder", {folder}, "Open Folder", 0, {"c.png"}},
        {"buttonAddFolder", {}, "Open Folder", 0, {}},
    };
    std::vector<QString> expected;
    for (Case const& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.button, c.answer.join(", ")).toStdString());
        dialogs->captions.clear();
        dialogs->answers.clear();
        if (!c.answer.isEmpty())
            dialogs->answers.push_back(c.answer);
        std::vector<std::pair<QString, QString>> shown;
        std::deque<ModalDriver::Step> steps;
        for (int i = 0; i < c.warnings; ++i) {
            steps.push_back([&shown](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (!box)
                    return false;
                shown.emplace_back(box->windowTitle(), box->text());
                box->accept();
                return true;
            });
        }
        ModalDriver boxes(steps);
        QTest::mouseClick(child<QPushButton>(c.button), Qt::LeftButton);
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        ASSERT_TRUE(slidesSettle(expected.size()));
        SlideshowTest::pause(50);
        EXPECT_EQ(slideFiles(), expected);
        EXPECT_EQ(dialogs->captions, QStringList {c.caption});
        EXPECT_TRUE(boxes.done());
        EXPECT_TRUE(boxes.unexpected.isEmpty()) << boxes.unexpected.join(", ").toStdString();
        ASSERT_EQ(int(shown.size()), c.warnings);
        for (auto const& [title, text] : shown) {
            EXPECT_EQ(title, "Wrong file type");
            EXPECT_EQ(text, "You can add music files on step 3 of this master.");
        }
    }
}

TEST_F(StepPhotoTest, DefaultDurationGoesThroughTheModelAndComesBackWithoutAnEcho)
{
    addSlides(1);
    EXPECT_EQ(duration()->time(), ms(4000));
    EXPECT_EQ(duration()->displayFormat(), "hh:mm:ss.zzz");
    struct Case
    {
        int typed;
        int stored;
        QString text;
    };
    for (Case const& c :
        {Case {0, 10, "00:00:00.010"}, Case {7500, 7500, "00:00:07.500"}, Case {5, 10, "00:00:00.010"}}) {
        std::size_t const changes = wizard.changes.size();
        duration()->setTime(ms(c.typed));
        EXPECT_EQ(show->slideDefaultDuration, c.stored) << c.typed;
        EXPECT_EQ(duration()->text(), c.text) << c.typed;
        EXPECT_EQ(wizard.changes.size(), changes + 1) << c.typed;
    }
    // A change made elsewhere is shown and not sent back.
    std::size_t const changes = wizard.changes.size();
    wizard.change(show, [](Slideshow::Object& s) { s.slideDefaultDuration = 2500; });
    EXPECT_EQ(duration()->time(), ms(2500));
    EXPECT_EQ(wizard.changes.size(), changes + 1);
    EXPECT_EQ(show->slideDefaultDuration, 2500);
}

TEST_F(StepPhotoTest, ZoomLabelTogglesTheChoiceTheTipExplainsItAndABlockedWindowDisablesTheStrip)
{
    addSlides(1);
    auto* check = child<QCheckBox>("autoPanAndZoomCheckBox");
    auto* label = child<VLabel>("autoPanAndZoomLabel");
    EXPECT_EQ(label->originalText(), "Auto zoom adjustments");
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(page->autoPanAndZoom());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(page->autoPanAndZoom());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(page->autoPanAndZoom());

    QTest::mouseClick(child<QToolButton>("panAndZoomTipButton"), Qt::LeftButton);
    EXPECT_EQ(QToolTip::text(),
        "Add Zoom In and Zoom Out effects to every slide.\n"
        "These effects will be generated randomly.\n"
        "Using this option with transitions is highly recomended.");
    QToolTip::hideText();

    QEvent blocked(QEvent::WindowBlocked);
    QCoreApplication::sendEvent(page.get(), &blocked);
    EXPECT_FALSE(strip()->isEnabled());
    QEvent unblocked(QEvent::WindowUnblocked);
    QCoreApplication::sendEvent(page.get(), &unblocked);
    EXPECT_TRUE(strip()->isEnabled());
}

} // namespace
