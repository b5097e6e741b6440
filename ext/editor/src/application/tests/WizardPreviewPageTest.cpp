#include "WindowRig.h"

#include "OwnedTimeline.h"

#include "gui/FilmMaker/FilmController.h"
#include "gui/FilmMaker/PreviewPage.h"
#include "ui_MainWindow.h"

#include "Film/View.h"
#include "Format.h"
#include "Playback/Object.h"
#include "Playback/View.h"
#include "Player/PlayerView.h"
#include "PubSub/Subscriber.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "VLabel.h"

#include <testsupport/Display.h>

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Timeline::Clip;
using Timeline::ClipTiming;

// The real owner of the film record, keeping what each request asked for.
class FilmOwner : public Film::Controller
{
public:
    std::vector<Film::Object> requested;

protected:
    void changeRequested(Film::Object* stored, Film::Object* proposed) override
    {
        requested.push_back(*proposed);
        Film::Controller::changeRequested(stored, proposed);
    }
};

// Another view of the film that edits it, as other pages do.
class FilmEditor : public Film::View
{
public:
    explicit FilmEditor(Film::Object const* film)
        : PubSub::Agent("WizardPreviewPageTest::FilmEditor")
    {
        observe(film);
    }
    void edit(std::function<void(Film::Object&)> const& change)
    {
        auto chain = Film::Details::ObjectViewBase::change(nullptr);
        change(*chain);
    }
};

class SliderEvents : public PubSub::Subscriber<Statistics::SliderUsedNotification>
{
public:
    SliderEvents()
        : PubSub::Agent("WizardPreviewPageTest::SliderEvents")
    {
        subscribe(Statistics::globalObject());
    }
    ~SliderEvents() override { unsubscribe(Statistics::globalObject()); }
    void notify(Statistics::SliderUsedNotification const& n) override { names.push_back(n.name); }
    std::vector<std::string> names;
};

bool waitFor(std::function<bool()> const& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
    return done();
}

// The page over the real film owner, with an import and a preview timeline.
class PreviewPageTest : public ::testing::Test
{
protected:
    PreviewPageTest()
    {
        owner.setRoot(&import.timeline);
        page.setFilm(owner.film());
        page.setImportTimeline(&import.timeline);
        page.setPreviewTimeline(&preview.timeline);
    }

    template <class T> T* child(char const* name) { return page.findChild<T*>(QString::fromLatin1(name)); }
    QSlider* duration() { return child<QSlider>("durationSlider"); }
    QSlider* balance() { return child<QSlider>("audioBalanceSlider"); }
    QCheckBox* fit() { return child<QCheckBox>("autoAdjust"); }
    QString durationText() { return child<QLabel>("durationLabel")->text(); }
    // Past one scheduling window, with the events of the loop served.
    static void passWindow() { QTest::qWait(700); }

    FilmTest::OwnedTimeline import;
    FilmTest::OwnedTimeline preview;
    FilmOwner owner;
    FilmMaker::PreviewPage page {nullptr};
};

TEST_F(PreviewPageTest, TheDurationSliderWritesAShareOfTheVideoAndFollowsWhatTheOwnerKeeps)
{
    import.setTracks(20000, 0);
    // The owner's first length (a fifth, at least 5 s) reaches the slider.
    ASSERT_EQ(owner.film()->expectedDuration, 5000);
    EXPECT_EQ(duration()->value(), 25);
    EXPECT_TRUE(duration()->isEnabled());

    struct Step
    {
        int value;
        long long written, stored;
        char const* shown;
        int sliderAfter;
    } const steps[] = {
        {50, 10000, 10000, "00:00:10", 50},
        {25, 5000, 5000, "00:00:05", 25},
        // Below the shortest film: the label shows the shortest, the owner keeps it and the slider goes back.
        {20, 4000, 5000, "00:00:05", 25},
        {100, 20000, 20000, "00:00:20", 100},
        {0, 0, 5000, "00:00:05", 25},
        {73, 14600, 14600, "00:00:14", 73},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.value);
        owner.requested.clear();
        duration()->setValue(step.value);
        EXPECT_EQ(durationText(), QString::fromLatin1(step.shown));
        ASSERT_TRUE(waitFor([&] { return !owner.requested.empty(); }));
        EXPECT_EQ(owner.requested.back().expectedDuration, step.written);
        EXPECT_EQ(owner.film()->expectedDuration, step.stored);
        EXPECT_EQ(duration()->value(), step.sliderAfter);
        // Moving the slider back to what the owner kept is not another write.
        passWindow();
        EXPECT_EQ(owner.requested.size(), 1u);
    }

    // A change of the film by someone else moves the slider to its share.
    FilmEditor editor(owner.film());
    editor.edit([](Film::Object& film) { film.expectedDuration = 15000; });
    EXPECT_EQ(duration()->value(), 75);
}

TEST_F(PreviewPageTest, ADragWritesOncePerWindowAndReportsTheSliderOncePerWindow)
{
    import.setTracks(20000, 60000);
    passWindow();
    owner.requested.clear();
    SliderEvents events;

    for (int burst = 1; burst <= 2; ++burst) {
        SCOPED_TRACE(burst);
        int const from = burst == 1 ? 30 : 60;
        for (int value = from; value < from + 20; ++value) {
            duration()->setValue(value);
            // The label follows each step at once.
            EXPECT_EQ(durationText(),
                Format::formatFull(std::max(5000LL, FilmMaker::PreviewPage::durationForValue(20000, value)), false));
        }
        EXPECT_EQ(owner.requested.size(), size_t(burst - 1));
        passWindow();
        ASSERT_EQ(owner.requested.size(), size_t(burst));
        EXPECT_EQ(owner.requested.back().expectedDuration, 200LL * (from + 19));
        EXPECT_EQ(events.names, std::vector<std::string>(burst, "WU_DURATION_SLIDER_USED"));
    }

    // The balance slider reports under its own name.
    events.names.clear();
    balance()->setValue(150);
    balance()->setValue(160);
    passWindow();
    EXPECT_EQ(events.names, std::vector<std::string> {"WU_MIXER_SOUND_SLIDER_USED"});
    EXPECT_EQ(owner.film()->audioBalance, 60);
}

TEST_F(PreviewPageTest, TheControlsFollowTheLengthOfTheVideoAndTheMusic)
{
    struct Row
    {
        char const* name;
        long long video, music;
        bool fitEnabled, durationEnabled, balanceEnabled;
        int balanceValue, balanceStored;
    } const rows[] = {
        {"no clips", 0, 0, false, false, false, 100, 0},
        {"the shortest film with music", 5000, 60000, false, false, true, 140, 40},
        {"just longer with music", 5001, 60000, true, true, true, 140, 40},
        {"long without music", 20000, 0, false, true, false, 100, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        FilmTest::OwnedTimeline import;
        FilmTest::OwnedTimeline preview;
        FilmOwner owner;
        owner.setRoot(&import.timeline);
        FilmMaker::PreviewPage page(nullptr);
        page.setFilm(owner.film());
        page.setImportTimeline(&import.timeline);
        page.setPreviewTimeline(&preview.timeline);
        import.setTracks(row.video, row.music);
        ASSERT_FALSE(owner.film()->fitDurationToAudio);
        FilmEditor(owner.film()).edit([](Film::Object& film) { film.audioBalance = 40; });

        auto* fit = page.findChild<QCheckBox*>("autoAdjust");
        EXPECT_EQ(fit->isEnabled(), row.fitEnabled);
        EXPECT_EQ(page.findChild<VLabel*>("autoAdjustLabel")->isEnabled(), row.fitEnabled);
        for (char const* name : {"durationSlider", "shorterLabel", "longerLabel"})
            EXPECT_EQ(page.findChild<QWidget*>(name)->isEnabled(), row.durationEnabled) << name;
        auto* balance = page.findChild<QSlider*>("audioBalanceSlider");
        EXPECT_EQ(balance->isEnabled(), row.balanceEnabled);
        EXPECT_EQ(balance->value(), row.balanceValue);
        // Without music the page takes the balance back to the middle.
        QTest::qWait(700);
        EXPECT_EQ(owner.film()->audioBalance, row.balanceStored);
        std::size_t const writes = owner.requested.size();
        QTest::qWait(700);
        // Nothing left to write: the page does not keep rewriting the same record.
        EXPECT_EQ(owner.requested.size(), writes);
    }
}

TEST_F(PreviewPageTest, MusicAddedLaterEnablesTheBalanceWhereItIsAndFitToMusicActsAtTheNextFilmChange)
{
    import.setTracks(20000, 0);
    passWindow();
    EXPECT_FALSE(balance()->isEnabled());
    EXPECT_EQ(balance()->value(), 100);
    EXPECT_EQ(owner.film()->audioBalance, 0);

    // Music longer than half the video keeps fit-to-music off.
    import.setTracks(20000, 15000);
    ASSERT_FALSE(owner.film()->fitDurationToAudio);
    FilmEditor(owner.film()).edit([](Film::Object& film) { film.audioBalance = -30; });
    EXPECT_TRUE(balance()->isEnabled());
    EXPECT_EQ(balance()->value(), 70);
    EXPECT_TRUE(fit()->isEnabled());

    QTest::mouseClick(page.findChild<VLabel*>("autoAdjustLabel"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return fit()->isChecked(); }));
    EXPECT_TRUE(duration()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return owner.film()->fitDurationToAudio; }));
    EXPECT_FALSE(duration()->isEnabled());
    EXPECT_FALSE(child<QLabel>("shorterLabel")->isEnabled());
    EXPECT_FALSE(child<QLabel>("longerLabel")->isEnabled());
    EXPECT_EQ(owner.film()->audioBalance, -30);
}

TEST_F(PreviewPageTest, TheFormStartsInertAndTheProgressHidesThePlayerUntilItIsDone)
{
    // Built with nothing scheduled or enabled, credits hidden.
    EXPECT_FALSE(duration()->isEnabled());
    EXPECT_EQ(duration()->maximum(), 100);
    EXPECT_EQ(balance()->maximum(), 200);
    EXPECT_EQ(balance()->value(), 100);
    for (char const* name : {"openingCreditsLabel", "openingCredits", "closingCreditsLabel", "closingCredits"})
        EXPECT_TRUE(child<QWidget>(name)->isHidden()) << name;
    EXPECT_EQ(fit()->property("statisticsEvent").toString(), QStringLiteral("WU_FIT_TO_MUSIC_UNCHECKED"));
    EXPECT_EQ(fit()->property("statisticsCheckboxState"), QVariant(false));
    EXPECT_EQ(child<VLabel>("autoAdjustLabel")->originalText(), QStringLiteral("Fit to music"));

    auto* stack = child<QStackedWidget>("previewStack");
    EXPECT_EQ(stack->currentWidget(), child<QWidget>("playerPage"));
    struct Row
    {
        int percent;
        char const* page;
    } const rows[] = {{0, "progressPage"}, {99, "progressPage"}, {100, "playerPage"}, {42, "progressPage"}};
    for (Row const& row : rows) {
        page.handlePrepareProgress(row.percent);
        EXPECT_EQ(child<QProgressBar>("progressBar")->value(), row.percent);
        EXPECT_EQ(stack->currentWidget(), child<QWidget>(row.page)) << row.percent;
    }

    // The preview's own length replaces the prediction; an empty film shows no time.
    preview.setTracks(12345, 0);
    EXPECT_EQ(durationText(), QStringLiteral("00:00:12"));
    preview.setTracks(0, 0);
    EXPECT_EQ(durationText(), QStringLiteral("--:--:--"));
}

// Owns the editor's playback and counts the changes asked of it.
class PlaybackOwner : public Playback::View
{
public:
    PlaybackOwner()
        : PubSub::Agent("WizardPreviewPageTest::PlaybackOwner")
    {
        Playback::Details::ObjectViewBase::doAdd(&playback, true);
    }
    ~PlaybackOwner() override { Playback::Details::ObjectViewBase::forget(&playback); }
    void setState(Playback::Object::State state)
    {
        auto edit = Playback::Details::ObjectViewBase::change(&playback);
        edit->state = state;
    }

    Playback::Object playback;
    int requests = 0;

protected:
    void changeRequested(Playback::Object* stored, Playback::Object* edited) override
    {
        ++requests;
        Playback::Details::ObjectViewBase::changeRequested(stored, edited);
    }
};

TEST_F(PreviewPageTest, HidingThePagePausesAPlayingPreviewOnly)
{
    struct Row
    {
        Playback::Object::State state;
        int requests;
    } const rows[] = {{Playback::Object::Playing, 1}, {Playback::Object::Stopped, 0}};
    for (Row const& row : rows) {
        PlaybackOwner owner;
        owner.setState(row.state);
        page.setPlayback(&owner.playback);
        page.show();
        page.hide();
        EXPECT_EQ(owner.requests, row.requests) << row.state;
        EXPECT_EQ(owner.playback.state, Playback::Object::Stopped);
        page.setPlayback(nullptr);
    }
}

// The page borrows the real main window's player.
class PreviewPagePlayer : public ShellTest::WindowFixture
{
protected:
    PreviewPagePlayer()
    {
        makeWindow();
        window->resize(900, 700);
        window->show();
        ShellTest::settle();
    }
    static void settleAll()
    {
        ShellTest::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::settle();
    }
    static bool isInside(QWidget const* widget, QWidget const* ancestor)
    {
        for (QWidget const* at = widget; at; at = at->parentWidget()) {
            if (at == ancestor)
                return true;
        }
        return false;
    }
};

TEST_F(PreviewPagePlayer, TheBorrowedPlayerLivesInThePlayerFrameAndGoesBackOnReleaseAndDestruction)
{
    KW_REQUIRE_DISPLAY();
    PlayerView* view = window->form()->playerView;
    QWidget* home = window->form()->playerFrame;
    Device::Output<Media::Video> const* output = view->videoOutput();
    ASSERT_TRUE(output);

    enum End { NextDevice, Destruction };
    for (End end : {NextDevice, Destruction}) {
        SCOPED_TRACE(end == NextDevice ? "next device" : "destruction");
        auto page = std::make_unique<FilmMaker::PreviewPage>(nullptr);
        page->resize(1090, 637);
        page->show();
        QWidget* frame = page->findChild<QWidget*>("playerFrame");
        page->setVideoDevice(output);
        QPointer<QWidget> container = page->findChild<QWidget*>("embeddedPlayer");
        ASSERT_TRUE(container);
        EXPECT_EQ(container->parentWidget(), frame);
        EXPECT_TRUE(isInside(view, frame));
        EXPECT_FALSE(isInside(view, home));

        if (end == NextDevice) {
            // A device nobody answers for: the player goes home and the frame stays empty.
            Device::Output<Media::Video> other;
            page->setVideoDevice(&other);
            settleAll();
            EXPECT_FALSE(container);
            EXPECT_FALSE(page->findChild<QWidget*>("embeddedPlayer"));
            EXPECT_TRUE(isInside(view, home));
            // And back again.
            page->setVideoDevice(output);
            EXPECT_TRUE(isInside(view, frame));
            container = page->findChild<QWidget*>("embeddedPlayer");
        }
        page.reset();
        settleAll();
        EXPECT_FALSE(container);
        EXPECT_TRUE(isInside(view, home));
        EXPECT_FALSE(home->isHidden());
    }
}

} // namespace
