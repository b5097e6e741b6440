// The slideshow wizard over the editor's own controllers: its labels and availability follow the working
// slideshow, it swallows the keys that would close it, and a build can be paused, resumed or abandoned from the
// window's close button while the music's beats are being found.
#include "SlideshowBuildTestSupport.h"

#include "gui/SlideshowMaster/SlideshowMaster.h"

#include "Format.h"

#include "libApplication/AlertBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>


inline void PrintTo(QString const& text, std::ostream* stream)
{
    *stream << '"' << text.toStdString() << '"';
}

namespace {

using namespace SlideshowBuildTest;

// Beats that come only when the test lets them.
class HeldBeats : public ScriptedBeats
{
public:
    HeldBeats() { hold = true; }

    void notify(BeatDetection::DetectRequest const& request) override
    {
        ScriptedBeats::notify(request);
        held.push_back(request.object);
    }
    using ScriptedBeats::notify;

    void release()
    {
        for (BeatDetection::SubscriptionObject const* subscription : held) {
            auto* result = new BeatDetection::Object;
            result->beats = beats;
            publish(Detection(subscription, Detection::Finished, 1.0, result));
        }
        held.clear();
    }

    std::vector<BeatDetection::SubscriptionObject const*> held;
};

// Tells when a slideshow leaves the model.
class RemovalWatch : public Slideshow::View
{
public:
    RemovalWatch()
        : PubSub::Agent("SlideshowWizardTest::RemovalWatch")
    { }
    bool removed = false;

protected:
    using Slideshow::View::slideshowRemoved;
    void slideshowRemoved(Slideshow::Object const*) override { removed = true; }
};

class SlideshowWizardTest : public BuilderFixture
{
protected:
    SlideshowWizardTest() { makeMaster(); }
    ~SlideshowWizardTest() override
    {
        master.reset();
        SlideshowTest::settle();
    }

    void makeMaster()
    {
        master = std::make_unique<SlideshowMaster>(nullptr);
        master->show();
        // The test's requests and edits go to the wizard's own slideshow.
        wizard.slideshowObserve(working());
    }

    Slideshow::Object const* working() const { return master->workingSlideshow(); }

    template <class T> T* child(char const* name) const { return master->findChild<T*>(name); }
    QString text(char const* name) const { return child<QLabel>(name)->text(); }
    bool enabled(char const* name) const { return child<QWidget>(name)->isEnabled(); }
    int page() const { return child<QStackedWidget>("workSpace")->currentIndex(); }

    // Slides of the stills and music of the files added to those there are, their files settled.
    void fillWizard(std::vector<QString> const& stills, std::vector<QString> const& music = {})
    {
        std::size_t const slides = working()->slides.size() + stills.size();
        std::size_t const audios = working()->audios.size() + music.size();
        for (QString const& path : stills)
            wizard.addSlide(working(), path);
        for (QString const& path : music)
            wizard.addAudio(working(), path);
        ASSERT_TRUE(waitUntil([&] {
            return working()->slides.size() == slides && working()->audios.size() == audios && settled(working());
        }));
    }

    SlideshowBuilder* attachBuilder()
    {
        auto* builder = new SlideshowBuilder(timeline, nullptr);
        master->setBuilder(builder);
        return builder;
    }

    static Vorlix::App::AlertBox* questionBox()
    {
        return qobject_cast<Vorlix::App::AlertBox*>(QApplication::activeModalWidget());
    }

    std::unique_ptr<SlideshowMaster> master;
};

TEST_F(SlideshowWizardTest, OpensOnThePhotosAndUnlocksTheOtherStepsWithTheFirstPhoto)
{
    EXPECT_EQ(master->windowTitle(), "Slideshow master");
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(text("slidesAddedStaticLabel"), "Files added:");
    EXPECT_EQ(text("slidesAddedLabel"), "0");
    EXPECT_EQ(text("slideshowDurationLabel"), "00:00");
    EXPECT_TRUE(enabled("buttonPhoto"));
    EXPECT_FALSE(enabled("buttonTransition"));
    EXPECT_FALSE(enabled("buttonMusic"));
    EXPECT_FALSE(enabled("informationFrame"));
    EXPECT_FALSE(child<QPushButton>("buttonFinish")->isEnabled());

    fillWizard({SlideshowTest::numberedStill(0)});
    EXPECT_EQ(text("slidesAddedLabel"), "1");
    EXPECT_TRUE(enabled("buttonTransition"));
    EXPECT_TRUE(enabled("buttonMusic"));
    EXPECT_TRUE(child<QPushButton>("buttonFinish")->isEnabled());

    // The step buttons lead to their pages, each checked alone.
    struct Step
    {
        char const* button;
        int page;
    };
    for (Step const& step : {Step {"buttonMusic", 2}, Step {"buttonTransition", 1}, Step {"buttonPhoto", 0}}) {
        QTest::mouseClick(child<QAbstractButton>(step.button), Qt::LeftButton);
        EXPECT_EQ(page(), step.page) << step.button;
        EXPECT_TRUE(child<QAbstractButton>(step.button)->isChecked()) << step.button;
    }

    // A slide whose file cannot be opened still counts.
    fillWizard({SlideshowTest::unreadablePicture()});
    EXPECT_EQ(text("slidesAddedLabel"), "2");
}

TEST_F(SlideshowWizardTest, TheDurationLabelTellsHowTheMusicMeetsTheSlides)
{
    // Without music only the time shows.
    fillWizard({SlideshowTest::numberedStill(0)});
    wizard.change(working(), [](Slideshow::Object& s) { s.slideDefaultDuration = 12000; });
    EXPECT_EQ(text("slideshowDurationLabel"), "00:12");
    wizard.change(working(), [](Slideshow::Object& s) { s.slideDefaultDuration = 12500; });
    EXPECT_EQ(text("slideshowDurationLabel"), "00:12.500");

    fillWizard({}, {SlideshowTest::music(20)});
    long long const music = working()->audioTotalDuration;
    ASSERT_GT(music, 12500);
    EXPECT_EQ(text("slideshowDurationLabel"), "adjusted to audio beats");

    struct Row
    {
        long long slide;
        QString shown;
    };
    wizard.change(working(), [](Slideshow::Object& s) { s.adjustSlidesToBeats = false; });
    for (Row const& row : {Row {12000, "00:12, music trimmed to slide length"},
             Row {music, Format::timeMs(music) + ", music looped to slide length"},
             Row {music + 1000, Format::timeMs(music + 1000) + ", music looped to slide length"}}) {
        wizard.change(working(), [&](Slideshow::Object& s) { s.slideDefaultDuration = row.slide; });
        EXPECT_EQ(working()->slideshowDuration, row.slide);
        EXPECT_EQ(text("slideshowDurationLabel"), row.shown) << row.slide;
    }

    // No slides, no length, and no remark whatever the music.
    wizard.change(working(), [](Slideshow::Object& s) { s.slides.clear(); });
    ASSERT_EQ(working()->slideshowDuration, 0);
    EXPECT_EQ(text("slideshowDurationLabel"), "00:00");
}

TEST_F(SlideshowWizardTest, EscapeReturnAndEnterDoNothing)
{
    fillWizard({SlideshowTest::numberedStill(0)});
    QTest::mouseClick(child<QAbstractButton>("buttonMusic"), Qt::LeftButton);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(master.get(), key);
        EXPECT_TRUE(master->isVisible()) << key;
        EXPECT_EQ(page(), 2) << key;
    }
    EXPECT_EQ(master->result(), 0);
}

TEST_F(SlideshowWizardTest, ClosingDuringTheBuildAsksAndCancelGoesOn)
{
    HeldBeats beats;
    SlideshowBuilder* builder = attachBuilder();
    fillWizard({SlideshowTest::numberedStill(0), SlideshowTest::numberedStill(1)}, {SlideshowTest::music(6)});
    beats.beats = {{1000000, 1.0}, {3000000, 1.0}, {5000000, 1.0}};

    QString question;
    QMessageBox::StandardButtons buttons;
    StepScript script({
        {[&] { return builder->state() == SlideshowBuilder::Running && !beats.held.empty(); },
            [&] { master->close(); }},
        {[&] { return questionBox() != nullptr; },
            [&] {
                Vorlix::App::AlertBox* box = questionBox();
                question = box->text();
                buttons = box->standardButtons();
                EXPECT_EQ(builder->state(), SlideshowBuilder::Paused);
                box->button(QMessageBox::Cancel)->click();
            }},
        {[&] { return builder->state() == SlideshowBuilder::Running && questionBox() == nullptr; },
            [&] {
                EXPECT_EQ(page(), 3);
                EXPECT_FALSE(enabled("stepFrame"));
                beats.release();
            }},
    });
    QTest::mouseClick(child<QPushButton>("buttonFinish"), Qt::LeftButton);

    EXPECT_TRUE(script.done());
    EXPECT_EQ(question, "Are you sure? Slideshow will be lost!");
    EXPECT_EQ(buttons, QMessageBox::Close | QMessageBox::Cancel);
    EXPECT_EQ(beats.count("pause"), 1);
    EXPECT_EQ(beats.count("resume"), 1);
    ASSERT_EQ(builder->state(), SlideshowBuilder::Done);
    EXPECT_FALSE(track(TrackTypes::MainVideo).empty());

    // Built: the finish page says so and the button closes the wizard; the keys still do nothing.
    EXPECT_TRUE(master->isVisible());
    EXPECT_EQ(child<QLabel>("captionLabel")->text(), "Slideshow was successfully created");
    EXPECT_EQ(child<QLabel>("progressMessageLabel")->text(), "Click OK to close slideshow master and go to the editor.");
    EXPECT_FALSE(child<QWidget>("progressBar")->isVisible());
    EXPECT_EQ(text("slideshowDurationLabel"), "adjusted to audio beats");
    auto* finish = child<QPushButton>("buttonFinish");
    EXPECT_EQ(finish->text(), "OK");
    ASSERT_TRUE(finish->isEnabled());
    QTest::keyClick(master.get(), Qt::Key_Escape);
    EXPECT_TRUE(master->isVisible());
    QTest::mouseClick(finish, Qt::LeftButton);
    EXPECT_FALSE(master->isVisible());
    EXPECT_EQ(master->result(), int(QDialog::Accepted));
    EXPECT_EQ(builder->state(), SlideshowBuilder::Done) << "the click closes, it does not build again";
}

TEST_F(SlideshowWizardTest, ClosingDuringTheBuildAndAnsweringCloseEndsTheWizardSilently)
{
    HeldBeats beats;
    SlideshowBuilder* builder = attachBuilder();
    fillWizard({SlideshowTest::numberedStill(0)}, {SlideshowTest::music(6)});

    StepScript script({
        {[&] { return builder->state() == SlideshowBuilder::Running && !beats.held.empty(); },
            [&] { master->close(); }},
        {[&] { return questionBox() != nullptr; }, [&] { questionBox()->button(QMessageBox::Close)->click(); }},
    });
    QTest::mouseClick(child<QPushButton>("buttonFinish"), Qt::LeftButton);

    EXPECT_TRUE(script.done());
    EXPECT_EQ(builder->state(), SlideshowBuilder::Aborted);
    EXPECT_FALSE(master->isVisible());
    EXPECT_TRUE(track(TrackTypes::MainVideo).empty());
    SlideshowTest::pause(200);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no further message";
}

TEST_F(SlideshowWizardTest, TheWorkingSlideshowGoesWithTheWizard)
{
    fillWizard({SlideshowTest::numberedStill(0)});
    RemovalWatch watch;
    watch.slideshowObserve(working());
    master.reset();
    EXPECT_TRUE(watch.removed);

    // After a build as well: only what was written to the timeline stays.
    makeMaster();
    SlideshowBuilder* builder = attachBuilder();
    fillWizard({SlideshowTest::numberedStill(0)});
    RemovalWatch after;
    after.slideshowObserve(working());
    QTest::mouseClick(child<QPushButton>("buttonFinish"), Qt::LeftButton);
    ASSERT_EQ(builder->state(), SlideshowBuilder::Done);
    int const live = SlideshowBuilder::liveCount();
    master.reset();
    EXPECT_TRUE(after.removed);
    EXPECT_EQ(SlideshowBuilder::liveCount(), live - 1) << "the wizard owns its builder";
    EXPECT_EQ(track(TrackTypes::MainVideo).size(), 1u);
}

} // namespace
