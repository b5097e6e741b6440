#include "ArchiveTestRecords.h"
#include "RecordBodies.h"

#include "BeatDetection/Object.h"
#include "Message/Types.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Ruler/Object.h"
#include "Serialize/ILogger.h"
#include "Stabilization/FileStabilizeRequest.h"
#include "Stabilization/Object.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using RecordBodies::create;
using RecordBodies::maskedBodyOf;

namespace {

std::string logOf(Serialize::ISerializable const& record)
{
    std::ostringstream out;
    Serialize::ILogger::hashDump(out, &record);
    return out.str();
}

// Records the stabilization requests that reach the paths it subscribes to.
class StabilizationListener
    : public PubSub::Subscriber<Stabilization::FileStabilizeRequest, Stabilization::FileStabilizeCancelRequest>,
      public PubSub::Publisher<Stabilization::FileStabilizeRequest, Stabilization::FileStabilizeCancelRequest>
{
public:
    StabilizationListener()
        : PubSub::Agent("StabilizationListener")
    { }
    void notify(Stabilization::FileStabilizeRequest const& request) override
    {
        received.push_back("start " + request.object->toStdString());
    }
    void notify(Stabilization::FileStabilizeCancelRequest const& request) override
    {
        received.push_back("cancel " + request.object->toStdString());
    }
    std::vector<std::string> received;
};

} // namespace

TEST(StabilizationRecords, RegisteredRecordsWriteTheirDefaultsInArchiveOrder)
{
    RecordBodies::DefaultBody const cases[] = {
        {"Stabilization::Object",
            {"shakiness type=int32_t value=5", "accuracy type=int32_t value=15", "stepsize type=int32_t value=6",
                "smoothing type=int32_t value=15", "optzoom type=int32_t value=1",
                "originalVideoStreamIndex type=int32_t value=-1", "originalAudioStreamIndex type=int32_t value=-1",
                "pathOriginal type=StringPtr isNull=1", "pathStabilized type=StringPtr isNull=1",
                "sourcePositionOriginal type=int64_t value=0", "sourceDurationOriginal type=int64_t value=0"}},
        {"BeatDetection::Object", {"interval type=int64_t value=2000", "beats type=Array size=0"}},
    };
    for (auto const& c : cases) {
        auto const record = create(c.name);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(maskedBodyOf(*record), c.body) << c.name;
    }
    EXPECT_THROW(create("Ruler::Object"), std::domain_error);
}

TEST(StabilizationRecords, StabilizationAndBeatsReadBack)
{
    Types::String const original(QStringLiteral("/v/in.mp4"));
    Types::String const stabilized(QStringLiteral("/v/in.stable.mp4"));
    Stabilization::Object settings;
    settings.shakiness = 9;
    settings.accuracy = 12;
    settings.stepsize = 4;
    settings.smoothing = 30;
    settings.optzoom = Stabilization::Object::ZoomAdaptive;
    settings.originalVideoStreamIndex = 0;
    settings.originalAudioStreamIndex = 1;
    settings.pathOriginal = &original;
    settings.pathStabilized = &stabilized;
    settings.sourcePositionOriginal = 1500;
    settings.sourceDurationOriginal = 8000;

    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> read(ArchiveTest::read(ArchiveTest::write(&settings), storage));
    auto const* back = dynamic_cast<Stabilization::Object const*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->shakiness, 9);
    EXPECT_EQ(back->accuracy, 12);
    EXPECT_EQ(back->stepsize, 4);
    EXPECT_EQ(back->smoothing, 30);
    EXPECT_EQ(back->optzoom, Stabilization::Object::ZoomAdaptive);
    EXPECT_EQ(back->originalVideoStreamIndex, 0);
    EXPECT_EQ(back->originalAudioStreamIndex, 1);
    ASSERT_TRUE(back->pathOriginal && back->pathStabilized);
    EXPECT_EQ(*back->pathOriginal, original);
    EXPECT_EQ(*back->pathStabilized, stabilized);
    EXPECT_EQ(back->sourcePositionOriginal, 1500);
    EXPECT_EQ(back->sourceDurationOriginal, 8000);

    BeatDetection::Object beats;
    beats.interval = 500;
    beats.beats = {{-20, 0.125}, {0, 1.0}, {1234567, 0.5}};
    read.reset(ArchiveTest::read(ArchiveTest::write(&beats), storage));
    auto const* beatsBack = dynamic_cast<BeatDetection::Object const*>(read.get());
    ASSERT_NE(beatsBack, nullptr);
    EXPECT_EQ(beatsBack->interval, 500);
    EXPECT_EQ(beatsBack->beats, beats.beats);
}

TEST(StabilizationRecords, RulerBeatsAreNeverStoredButLogged)
{
    Timeline::Object timeline;
    Ruler::Object ruler;
    ruler.timeline = &timeline;
    ruler.beats = {{1000, true}, {2000, false}};
    EXPECT_TRUE(maskedBodyOf(ruler).isEmpty());
    EXPECT_EQ(ruler.GetNameInArchive(), "Ruler::Object");

    RecordBodies::TemporaryRegistration<Ruler::Object> const registration("Ruler::Object");
    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> read(ArchiveTest::read(ArchiveTest::write(&ruler), storage));
    auto const* back = dynamic_cast<Ruler::Object const*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->beats.empty());
    EXPECT_EQ(back->timeline, nullptr);

    std::string const log = logOf(ruler);
    EXPECT_NE(log.find("beats: [(2)"), std::string::npos) << log;
    EXPECT_NE(log.find("1000"), std::string::npos) << log;

    Ruler::Object const copy(ruler);
    EXPECT_NE(copy.id, ruler.id);
    EXPECT_EQ(copy.beats, ruler.beats);
    EXPECT_EQ(copy.timeline, &timeline);
}

TEST(StabilizationRecords, RequestsReachTheSubscribersOfTheirPathOnly)
{
    Types::String const first(QStringLiteral("a.mp4"));
    Types::String const second(QStringLiteral("b.mp4"));
    Stabilization::Object const settings;
    StabilizationListener onFirst, onSecond, publisher;
    onFirst.subscribe(&first);
    onSecond.subscribe(&second);

    Stabilization::FileStabilizeRequest const start(&first, &settings, 0, -1, 5000);
    EXPECT_EQ(start.settings, &settings);
    EXPECT_EQ(start.videoStreamIndex, 0);
    EXPECT_EQ(start.audioStreamIndex, -1);
    EXPECT_EQ(start.duration, 5000);
    EXPECT_STREQ(start.objectType(), typeid(Types::String).name());
    publisher.publish(start);
    publisher.publish(Stabilization::FileStabilizeCancelRequest(&second));

    EXPECT_EQ(onFirst.received, (std::vector<std::string> {"start a.mp4"}));
    EXPECT_EQ(onSecond.received, (std::vector<std::string> {"cancel b.mp4"}));
    EXPECT_TRUE(publisher.received.empty());
}
