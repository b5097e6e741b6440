// The main window's file-open handler over the real bus, with the timeline and media controllers opening
// generated media and the failed-files alert answered as a user would.
#include "../../libraries/logic/tests/TimelineClient.h"
#include "../../libraries/logic/tests/TimelineMediaRig.h"
#include "ModalDriver.h"
#include "ShellTestSupport.h"

#include "handler/FileOpenHandler.h"

#include "Composition/BaseController.h"
#include "Connection/Synchronizer.h"
#include "Core/ExecutorFactory.h"
#include "Dialog.h"
#include "Effect/Helper.h"
#include "Media/Controller.h"
#include "Media/File.h"
#include "Media/View.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Resource/Controller.h"
#include "Task/Controller.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/FileEngine.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "Types/String.h"

#include <mediahub/CoreManager.h>
#include <testsupport/TestMedia.h>

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using Klipwerk::Test::TestMedia;
using ShellTest::spinUntil;
using Timeline::Clip;

namespace {

QString const kTitle = QStringLiteral("Can't open files");
QString const kText = QStringLiteral("Some of the files can't be opened.");
QString const kAskText
    = kText + QStringLiteral("<br>Please choose:<br>Remove unopened files from the project or keep them?");

// Runs the event loop for a while: for what must not happen meanwhile.
void spinFor(int ms)
{
    QDeadlineTimer const deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

QString brokenFile()
{
    return TestMedia::written(QStringLiteral("file-open-notes.mp4"), QByteArrayLiteral("Notes, not a film.\n"));
}

QString videoWithoutSound()
{
    Klipwerk::Test::VideoSpec spec;
    spec.withAudio = false;
    spec.durationSec = 1.0;
    return TestMedia::video(spec);
}

QString soundOnly()
{
    Klipwerk::Test::AudioSpec spec;
    spec.durationSec = 1.0;
    return TestMedia::audio(spec);
}

// What one alert showed; the standard OK button is named "OK" whatever the platform calls it.
struct Alert
{
    QString title;
    QString text;
    QStringList buttons;
    qint64 shownAfterMs = -1;
};

Alert alertOf(QMessageBox* box, QElapsedTimer const* clock)
{
    Alert alert {box->windowTitle(), box->text(), {}, clock && clock->isValid() ? clock->elapsed() : -1};
    for (QAbstractButton* button : box->buttons())
        alert.buttons << (box->standardButton(button) == QMessageBox::Ok ? QStringLiteral("OK") : button->text());
    alert.buttons.sort();
    return alert;
}

// A step that records the alert and presses the button named `press`.
ModalDriver::Step answer(std::vector<Alert>& shown, QString const& press, QElapsedTimer const* clock = nullptr)
{
    return [&shown, press, clock](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        shown.push_back(alertOf(box, clock));
        for (QAbstractButton* button : box->buttons()) {
            if (shown.back().buttons.size() == 1 || button->text() == press) {
                button->click();
                return true;
            }
        }
        ADD_FAILURE() << "no button " << press.toStdString();
        box->reject();
        return true;
    };
}

// The files the timeline controller announces as it starts adding them.
class FileNews : public PubSub::Subscriber<Timeline::FileAddingNotification>
{
public:
    FileNews()
        : PubSub::Agent("FileOpenHandlerTest::FileNews")
    {
        subscribeAll(typeid(Timeline::Object).name());
    }
    ~FileNews() override { unsubscribeAll(typeid(Timeline::Object).name()); }

    void notify(Timeline::FileAddingNotification const& message) override { files.push_back(message.file); }

    Media::File const* byPath(QString const& path) const
    {
        for (Media::File const* file : files) {
            if (file->path && *file->path == path)
                return file;
        }
        return nullptr;
    }

    std::vector<Media::File const*> files;
};

// A file record that this test owns and finishes opening when it says so, announced for a timeline as
// the timeline controller announces the files it adds.
class HeldFile : public Media::View<Media::File>, public PubSub::Publisher<Timeline::FileAddingNotification>
{
public:
    explicit HeldFile(Timeline::Object const* timeline)
        : PubSub::Agent("FileOpenHandlerTest::HeldFile")
    {
        m_file.path = &m_path;
        m_file.isOpening = true;
        doAdd(&m_file, true);
        publish(Timeline::FileAddingNotification(timeline, &m_file));
    }
    ~HeldFile() override { doRemove(&m_file); }

    void finishOpening()
    {
        Media::File edited(m_file);
        edited.isOpening = false;
        edited.isOpened = true;
        doChange(&m_file, &edited);
    }

    // The file changed on disk: it opens again.
    void startOpening()
    {
        Media::File edited(m_file);
        edited.isOpening = true;
        edited.isOpened = false;
        doChange(&m_file, &edited);
    }

    Media::File const* file() const { return &m_file; }

private:
    Types::String m_path {QStringLiteral("/held/file.mp4")};
    Media::File m_file;
};

// The editor's views: adds a timeline, files and clips as the media panel and a loaded project do, and
// records which clips each change of a timeline took out.
class Project : public TimelineTest::Proposer
{
public:
    Project()
        : PubSub::Agent("FileOpenHandlerTest::Project")
    { }

    void addFile(Timeline::Object const* timeline, QString const& path)
    {
        Types::String const text(path);
        PubSub::Details::SinglePublisher<Timeline::FileAddRequest>::publish(Timeline::FileAddRequest(timeline, &text));
    }

    struct Placed
    {
        QString path;
        Clip::ClipType type;
        TrackTypes::TrackType track;
        long long at;
        int linkedTo = -1; // index of the master clip among those placed together
    };
    // Clips on new file records of the paths, in one change, as a project that is read brings them.
    std::vector<Clip const*> addClips(Timeline::Object const* timeline, std::vector<Placed> const& placed)
    {
        std::vector<Clip const*> clips;
        auto chain = timelineChange(timeline);
        for (Placed const& one : placed) {
            m_paths.push_back(std::make_unique<Types::String>(one.path));
            auto* file = new Media::File;
            file->path = m_paths.back().get();
            file->isOpening = true;
            auto* clip = new Clip;
            clip->type = one.type;
            clip->file = file;
            clip->sourceDuration = 1000;
            Timeline::ClipTiming timing;
            timing.track = one.track;
            timing.timestamp = one.at;
            timing.duration = 1000;
            timing.sourceDuration = 1000;
            chain->clips[clip] = timing;
            if (one.linkedTo >= 0) {
                Timeline::Link link;
                link.master = clips.at(one.linkedTo);
                chain->links[clip] = link;
            }
            clips.push_back(clip);
        }
        return clips;
    }

    std::vector<std::vector<Clip const*>> removals; // per change that took clips out

protected:
    using Timeline::View::timelineChanged;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override
    {
        Timeline::View::timelineChanged(timeline, before, after);
        std::vector<Clip const*> gone;
        for (auto const& entry : before->clips) {
            if (!after->clips.count(entry.first))
                gone.push_back(entry.first);
        }
        if (!gone.empty())
            removals.push_back(gone);
    }

private:
    std::vector<std::unique_ptr<Types::String>> m_paths;
};

// The controllers a main window works with, without compositions for the player.
struct Rig : MediaTest::TimelineRig
{
    Rig() { Vorlix::Core::CoreManager::Instance().Initialize({}, Vorlix::Core::PluginManager()); }
};

class FileOpenHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Dialog::initialize(false);
        timeline = project.addTimeline();
        ASSERT_NE(timeline, nullptr);
        handler->setTimeline(timeline);
    }

    bool finishedOpening(std::vector<Clip const*> const& clips)
    {
        return spinUntil([&] {
            return std::none_of(clips.begin(), clips.end(), [](Clip const* clip) { return clip->file->isOpening; });
        });
    }

    Rig rig;
    Project project;
    FileNews news;
    Timeline::Object const* timeline = nullptr;
    std::unique_ptr<FileOpenHandler> handler = std::make_unique<FileOpenHandler>(nullptr);
};

TEST_F(FileOpenHandlerTest, OneAlertComesHalfASecondAfterTheLastOfThreeFilesHasFinishedOpening)
{
    QString const good = TestMedia::video();
    QString const broken = brokenFile();
    ASSERT_FALSE(good.isEmpty());
    ASSERT_FALSE(broken.isEmpty());
    std::vector<Alert> shown;
    QElapsedTimer sinceLastOpened;
    ModalDriver driver({answer(shown, QStringLiteral("OK"), &sinceLastOpened)});

    HeldFile held(timeline);
    project.addFile(timeline, broken);
    project.addFile(timeline, good);
    Media::File const* failing = news.byPath(broken);
    Media::File const* opened = news.byPath(good);
    ASSERT_TRUE(failing && opened);
    ASSERT_TRUE(spinUntil([&] { return failing->isFailed && opened->isOpened; }));
    // The third file is still opening: nobody is told yet.
    spinFor(800);
    EXPECT_TRUE(shown.empty());

    sinceLastOpened.start();
    held.finishOpening();
    ASSERT_TRUE(spinUntil([&] { return driver.done(); }));
    spinFor(1000);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_GE(shown[0].shownAfterMs, AbstractFileOpenHandler::kSettleMs - 5);
    EXPECT_LT(shown[0].shownAfterMs, 3000);
    EXPECT_EQ(shown[0].title, kTitle);
    // The failed file has no clip: there is nothing to keep or remove.
    EXPECT_EQ(shown[0].text, kText);
    EXPECT_EQ(shown[0].buttons, QStringList {"OK"});
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(", ").toStdString();
    // Reported files are no longer watched; usable ones are.
    EXPECT_FALSE(handler->watches(failing));
    EXPECT_TRUE(handler->watches(opened));
    EXPECT_TRUE(handler->watches(held.file()));
}

TEST_F(FileOpenHandlerTest, NoAlertWhileAFileOpensBeforeOrAfterTheOneLastSeenOpening)
{
    QString const broken = brokenFile();
    ASSERT_FALSE(broken.isEmpty());
    std::vector<Alert> shown;
    ModalDriver driver({answer(shown, QStringLiteral("OK"))});

    auto first = std::make_unique<HeldFile>(timeline);
    auto second = std::make_unique<HeldFile>(timeline);
    // `low` sits before `high` among the files, whatever the order they were made in.
    if (std::less<Media::File const*>()(second->file(), first->file()))
        std::swap(first, second);
    HeldFile& low = *first;
    HeldFile& high = *second;
    project.addFile(timeline, broken);
    Media::File const* failing = news.byPath(broken);
    ASSERT_TRUE(failing);
    ASSERT_TRUE(spinUntil([&] { return failing->isFailed; }));

    int const settle = AbstractFileOpenHandler::kSettleMs + 300;
    low.finishOpening();
    spinFor(settle);
    EXPECT_TRUE(shown.empty());
    // The one still opening is now before the last one seen opening.
    low.startOpening();
    high.finishOpening();
    spinFor(settle);
    EXPECT_TRUE(shown.empty());

    low.finishOpening();
    ASSERT_TRUE(spinUntil([&] { return driver.done(); }));
    spinFor(settle);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(", ").toStdString();
}

TEST_F(FileOpenHandlerTest, AFileWithoutTheTrackItsClipNeedsIsAProblemOnceOpenedOnly)
{
    QString const sound = soundOnly();
    QString const picture = videoWithoutSound();
    QString const broken = brokenFile();
    ASSERT_FALSE(sound.isEmpty() || picture.isEmpty() || broken.isEmpty());
    struct Case
    {
        char const* what;
        Project::Placed placed;
        int resolution;
    };
    std::vector<Case> const cases {
        {"sound only under a video clip", {sound, Clip::VideoClip, TrackTypes::MainVideo, 0}, 1},
        {"sound only under an audio clip", {sound, Clip::AudioClip, TrackTypes::Music, 0}, 0},
        {"picture only under an audio clip", {picture, Clip::AudioClip, TrackTypes::Music, 1000}, 2},
        {"picture only under a video clip", {picture, Clip::VideoClip, TrackTypes::MainVideo, 1000}, 0},
        {"failing under a video clip", {broken, Clip::VideoClip, TrackTypes::MainVideo, 2000}, 3},
    };
    std::vector<Project::Placed> placed;
    for (Case const& c : cases)
        placed.push_back(c.placed);
    std::vector<Alert> shown;
    ModalDriver driver({answer(shown, QStringLiteral("Keep"))});

    std::vector<Clip const*> const clips = project.addClips(timeline, placed);
    ASSERT_EQ(clips.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_TRUE(clips[i]->file->isOpening);
        EXPECT_TRUE(handler->watches(clips[i]->file));
        // No tracks are known yet, which tells nothing.
        EXPECT_EQ(handler->resolve(clips[i]->file), 0);
    }
    ASSERT_TRUE(finishedOpening(clips));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(handler->resolve(clips[i]->file), cases[i].resolution) << cases[i].what;

    // The problem clips are asked about once, together, and kept marked broken; the others stay as they were.
    ASSERT_TRUE(spinUntil([&] { return driver.done(); }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kAskText);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_TRUE(timeline->clips.count(clips[i]));
        EXPECT_EQ(clips[i]->broken, cases[i].resolution != 0);
    }
}

TEST_F(FileOpenHandlerTest, RemoveTakesTheProblemClipsOutInOneChangeAndKeepMarksThemBrokenForGood)
{
    QString const good = TestMedia::video();
    QString const broken = brokenFile();
    ASSERT_FALSE(good.isEmpty() || broken.isEmpty());
    for (QString const& press : {QStringLiteral("Remove"), QStringLiteral("Keep")}) {
        SCOPED_TRACE(press.toStdString());
        // Each answer on a timeline of its own.
        Timeline::Object const* const current = project.addTimeline();
        handler->setTimeline(current);
        project.removals.clear();
        std::vector<Alert> shown;
        ModalDriver driver({answer(shown, press)});

        // A failing film with its sound linked to it, a failing song, and a good film after the first.
        std::vector<Clip const*> const clips = project.addClips(current,
            {{broken, Clip::VideoClip, TrackTypes::MainVideo, 0},
                {broken, Clip::AudioClip, TrackTypes::VideoAudio, 0, 0},
                {broken, Clip::AudioClip, TrackTypes::Music, 0}, {good, Clip::VideoClip, TrackTypes::MainVideo, 1000}});
        std::vector<Clip const*> const problems(clips.begin(), clips.begin() + 3);
        Clip const* const usable = clips[3];
        ASSERT_TRUE(finishedOpening(clips));
        ASSERT_TRUE(spinUntil([&] { return driver.done(); }));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, kTitle);
        EXPECT_EQ(shown[0].text, kAskText);
        EXPECT_EQ(shown[0].buttons, (QStringList {"Keep", "Remove"}));

        if (press == QLatin1String("Remove")) {
            ASSERT_TRUE(spinUntil([&] { return current->clips.size() == 1; }));
            ASSERT_EQ(project.removals.size(), 1u);
            std::vector<Clip const*> removed = project.removals[0];
            std::sort(removed.begin(), removed.end());
            std::vector<Clip const*> expected = problems;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(removed, expected);
            EXPECT_TRUE(current->links.empty());
        } else {
            ASSERT_TRUE(spinUntil([&] {
                return std::all_of(problems.begin(), problems.end(), [](Clip const* clip) { return clip->broken; });
            }));
            EXPECT_EQ(current->clips.size(), 4u);
            EXPECT_EQ(current->links.size(), 1u);
            EXPECT_TRUE(project.removals.empty());
            // A later analysis of the same file finds only broken clips on it and asks nothing.
            handler->watchFile(problems[0]->file);
            handler->processErrors();
            EXPECT_FALSE(handler->watches(problems[0]->file));
        }
        ASSERT_TRUE(current->clips.count(usable));
        EXPECT_FALSE(usable->broken);
        EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(", ").toStdString();
    }
}

TEST_F(FileOpenHandlerTest, AReportDueWhileTheAlertIsOpenAsksNothingMore)
{
    QString const broken = brokenFile();
    ASSERT_FALSE(broken.isEmpty());
    std::vector<Alert> shown;
    std::vector<QWidget*> boxes;
    bool reportedAgain = false;
    ModalDriver driver({[&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        if (std::find(boxes.begin(), boxes.end(), modal) == boxes.end()) {
            boxes.push_back(modal);
            shown.push_back(alertOf(box, nullptr));
            // A nested alert is answered at once, so that the loops unwind.
            if (boxes.size() > 1) {
                box->buttons().value(0)->click();
                return false;
            }
            QTimer::singleShot(0, handler.get(), [&] {
                handler->processErrors();
                reportedAgain = true;
            });
        }
        if (!reportedAgain)
            return false;
        box->buttons().value(0)->click();
        return true;
    }});

    project.addFile(timeline, broken);
    ASSERT_TRUE(spinUntil([&] { return driver.done(); }));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(handler->watches(news.byPath(broken)));
}

TEST_F(FileOpenHandlerTest, AHandlerDestroyedBeforeItsReportIsNotCalled)
{
    QString const broken = brokenFile();
    ASSERT_FALSE(broken.isEmpty());
    ModalDriver driver({});
    project.addFile(timeline, broken);
    Media::File const* failing = news.byPath(broken);
    ASSERT_NE(failing, nullptr);
    ASSERT_TRUE(spinUntil([&] { return failing->isFailed; }));
    // The report is due in half a second.
    handler.reset();
    spinFor(AbstractFileOpenHandler::kSettleMs + 500);
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(", ").toStdString();
}

} // namespace
