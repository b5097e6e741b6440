#include "ArchiveTestRecords.h"
#include "BodyOutline.h"

#include "AppEvents/Messages.h"
#include "Autotest/ExitRequest.h"
#include "Autotest/Object.h"
#include "Command/Messages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Serialize/ILogger.h"
#include "Serialize/ObjectFactory.h"
#include "Statistics/Notifications.h"
#include "Types/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RoutingCase
{
    char const* name;
    PubSub::Details::Message const& message;
    PubSub::Object const* routing;
    char const* objectType;
};

// Listens to everything routed on the statistics object, and to the commands and events it also
// registered handlers for, to show that the families do not mix.
class StatisticsListener
    : public PubSub::Subscriber<Statistics::ExportClickedNotification, Statistics::SliderUsedNotification,
          Statistics::FileAddedInFilmMakerNotification, Statistics::ExportAdvancedApplied, Command::StartSlideshow,
          AppEvents::AppEventNotification>
{
public:
    StatisticsListener()
        : PubSub::Agent("StatisticsListener")
    {
        subscribe(Statistics::globalObject());
    }
    void notify(Statistics::ExportClickedNotification const&) override { received.push_back("export"); }
    void notify(Statistics::SliderUsedNotification const& m) override { received.push_back(m.name); }
    void notify(Statistics::FileAddedInFilmMakerNotification const& m) override
    {
        received.push_back("file:" + m.musicName.toStdString());
    }
    void notify(Statistics::ExportAdvancedApplied const& m) override { received.push_back("advanced:" + m.videoCodec); }
    void notify(Command::StartSlideshow const&) override { received.push_back("command"); }
    void notify(AppEvents::AppEventNotification const&) override { received.push_back("event"); }

    std::vector<std::string> received;
};

class Sender
    : public PubSub::Publisher<Statistics::ExportClickedNotification, Statistics::SliderUsedNotification,
          Statistics::FileAddedInFilmMakerNotification, Statistics::ExportAdvancedApplied, Command::StartSlideshow>
{
public:
    Sender()
        : PubSub::Agent("Sender")
    { }
};

} // namespace

TEST(AppRecords, EveryFamilyIsRoutedOnItsGlobalObject)
{
    Types::String const path(QStringLiteral("/tmp/project.kwp"));
    Command::OpenProject const open(&path);
    Command::OpenProject const openAgain(nullptr);
    Command::StartSlideshow const slideshow;
    Command::ReadyNotification const ready;
    AppEvents::AppEventNotification const event(AppEvents::TitlesPageShown);
    AppEvents::TutorialStateNotification const tutorial(true);
    Statistics::SliderUsedNotification const slider("WU_DURATION_SLIDER_USED");
    Statistics::ExportClickedNotification const exportClicked(nullptr);
    Statistics::IntelMediaTemporaryDisabled const intelDisabled;

    RoutingCase const cases[] = {
        {"OpenProject", open, Command::globalCommandObject(), "N7Command6ObjectE"},
        {"OpenProject again", openAgain, Command::globalCommandObject(), "N7Command6ObjectE"},
        {"StartSlideshow", slideshow, Command::globalCommandObject(), "N7Command6ObjectE"},
        {"ReadyNotification", ready, Command::globalCommandObject(), "N7Command6ObjectE"},
        {"AppEventNotification", event, AppEvents::globalObject(), "N9AppEvents6ObjectE"},
        {"TutorialStateNotification", tutorial, AppEvents::globalObject(), "N9AppEvents6ObjectE"},
        {"SliderUsedNotification", slider, Statistics::globalObject(), "N10Statistics6ObjectE"},
        {"ExportClickedNotification", exportClicked, Statistics::globalObject(), "N10Statistics6ObjectE"},
        {"IntelMediaTemporaryDisabled", intelDisabled, Statistics::globalObject(), "N10Statistics6ObjectE"},
    };
    for (auto const& c : cases) {
        ASSERT_NE(c.routing, nullptr) << c.name;
        EXPECT_EQ(c.message.routingObject(), c.routing) << c.name;
        EXPECT_STREQ(c.message.objectType(), c.objectType) << c.name;
    }
    EXPECT_EQ(open.path, &path);
    EXPECT_EQ(event.event, 12);
    EXPECT_TRUE(tutorial.active);
    EXPECT_NE(Command::globalCommandObject()->id, AppEvents::globalObject()->id);
    EXPECT_EQ(Command::globalCommandObject()->GetNameInArchive(), "Command::Object");
    EXPECT_EQ(AppEvents::globalObject()->GetNameInArchive(), "AppEvents::Object");
    EXPECT_EQ(Statistics::globalObject()->GetNameInArchive(), "Statistics::Object");
}

TEST(AppRecords, StatisticsSubscriberReceivesOnlyStatistics)
{
    StatisticsListener listener;
    Sender sender;
    sender.publish(Statistics::ExportClickedNotification(nullptr));
    sender.publish(Statistics::SliderUsedNotification("WU_MIXER_SOUND_SLIDER_USED"));
    sender.publish(Statistics::FileAddedInFilmMakerNotification(
        Statistics::MusicFile, Statistics::FilmMakerSample, QStringLiteral("song"), QStringLiteral("rock")));
    sender.publish(Statistics::ExportAdvancedApplied(nullptr, nullptr, "h264", "aac"));
    sender.publish(Command::StartSlideshow());
    AppEvents::Sender().publish(AppEvents::AppEventNotification(AppEvents::MainWindowStarted));
    EXPECT_EQ(listener.received,
        (std::vector<std::string> {"export", "WU_MIXER_SOUND_SLIDER_USED", "file:song", "advanced:h264"}));
}

TEST(AppRecords, AutotestRecordKeepsOnlyItsHeaderInTheArchive)
{
    Serialize::ObjectFactory factory;
    std::unique_ptr<Serialize::ISerializable> created(factory.CreateObject("Autotest::Object"));
    auto* run = dynamic_cast<Autotest::Object*>(created.get());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->currentAction, Autotest::ActionType::ExitEditor);
    EXPECT_EQ(run->testType, Autotest::TestType::ExportTimeMeasure);
    EXPECT_EQ(run->frameCount, 3);
    EXPECT_EQ(run->inputProject, nullptr);
    EXPECT_EQ(run->outputFile, nullptr);
    EXPECT_EQ(run->preset, nullptr);
    EXPECT_EQ(run->saveCheckPath, nullptr);
    EXPECT_TRUE(run->inputFiles.empty());

    Types::String const project(QStringLiteral("in.kwp"));
    run->currentAction = Autotest::ActionType::StartExport;
    run->frameCount = 9;
    run->inputProject = &project;
    run->inputFiles = {&project};
    QByteArray const bytes = ArchiveTest::write(run);
    EXPECT_TRUE(BodyOutline::body(bytes, *run).isEmpty());
    EXPECT_EQ(
        BodyOutline::header(bytes, *run), "RootObject type=Autotest::Object objectId=" + BodyOutline::objectId(*run));

    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> read(ArchiveTest::read(bytes, storage));
    auto* back = dynamic_cast<Autotest::Object*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->currentAction, Autotest::ActionType::ExitEditor);
    EXPECT_EQ(back->frameCount, 3);
    EXPECT_EQ(back->inputProject, nullptr);
    EXPECT_TRUE(back->inputFiles.empty());

    std::ostringstream log;
    Serialize::ILogger::fullDump(log, run);
    std::string const text = log.str();
    std::vector<std::string> const keys {"testType:", "currentAction: 2",
        "inputProject:", "outputFile:", "projectWidth:", "projectHeight:", "frameRateN:", "frameRateD:", "sampleRate:",
        "resizeMode:", "preset:", "saveCheckPath:", "frameCount: 9", "inputFiles: [(1)"};
    std::size_t position = 0;
    for (auto const& key : keys) {
        std::size_t const found = text.find(key, position);
        ASSERT_NE(found, std::string::npos) << key << " in " << text;
        position = found;
    }
    EXPECT_EQ(text.find("quality"), std::string::npos);

    Autotest::ExitRequest const exit(run);
    EXPECT_EQ(exit.routingObject(), static_cast<PubSub::Object const*>(run));
    EXPECT_STREQ(exit.objectType(), "N8Autotest6ObjectE");
}
