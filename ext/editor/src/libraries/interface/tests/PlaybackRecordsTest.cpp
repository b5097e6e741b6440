#include "ArchiveTestRecords.h"
#include "BodyOutline.h"

#include "Capture/Audio.h"
#include "Capture/CountDown.h"
#include "Composition/Marker.h"
#include "Composition/Range.h"
#include "Device/EmbeddedPlayerMessages.h"
#include "Device/Output.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "Playback/Object.h"
#include "Serialize/ILogger.h"
#include "Serialize/ObjectFactory.h"
#include "Stream/Object.h"
#include "Types/String.h"

#include <procbase/IStreamVideo.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

namespace {

// A processing stream that only tells when it is gone.
class LifetimeStream final : public Vorlix::RefCountImpl<Vorlix::Proc::IStreamVideo>
{
public:
    explicit LifetimeStream(bool* alive)
        : m_alive(alive)
    {
        *m_alive = true;
    }
    ~LifetimeStream() override { *m_alive = false; }

    void Initialize(Vorlix::Core::Property const&) override { }
    Vorlix::Core::Property GetSettings() const override { return {}; }
    long long GetDuration() const override { return 0; }
    long long GetPosition() override { return 0; }
    Vorlix::RefPtr<Vorlix::Proc::IData> ReadStream() override { return nullptr; }
    void RequestSeek(long long, Vorlix::RefPtr<Vorlix::Proc::IStream> const&) override { }
    void DoSeek() override { }
    bool GetSeekResult() override { return true; }
    Vorlix::RefPtr<const Vorlix::Conf::IFormatCodec> GetFormatCodecBase() const override { return nullptr; }
    Vorlix::Core::Property GetStatistic() override { return {}; }
    void Terminate() override { }
    bool IsTerminated() const override { return false; }
    void ReleaseInternalData() override { }
    Vorlix::RefPtr<Vorlix::Proc::IDataVideo> Read() override { return nullptr; }
    Vorlix::RefPtr<const Vorlix::Conf::IFormatCodecVideo> GetFormatCodec() const override { return nullptr; }

private:
    bool* m_alive;
};

struct RuntimeCase
{
    char const* name;
    // Gives the record non-default values (pointers included).
    std::function<void(Serialize::ISerializable&)> fill;
    // Checks that the record holds its defaults.
    std::function<void(Serialize::ISerializable const&)> expectDefaults;
};

template <class R> R& as(Serialize::ISerializable& record)
{
    return dynamic_cast<R&>(record);
}

template <class R> R const& as(Serialize::ISerializable const& record)
{
    return dynamic_cast<R const&>(record);
}

std::string logOf(Serialize::ISerializable const& record)
{
    std::ostringstream log;
    Serialize::ILogger::fullDump(log, &record);
    return log.str();
}

} // namespace

TEST(PlaybackRecords, RegisteredRecordsComeBackWithDefaultsWithoutRuntimePointers)
{
    static Media::Video video;
    static Media::Audio audio;
    static Composition::Marker marker;
    static Composition::Range range;
    static Playback::Object playback;
    static Types::String const path(QStringLiteral("/voice.wav"));

    RuntimeCase const cases[] = {
        {"Playback",
            [](Serialize::ISerializable& r) {
                auto& p = as<Playback::Object>(r);
                p.video = &video;
                p.audio = &audio;
                p.position = &marker;
                p.boundRange = &range;
                p.state = Playback::Object::Playing;
                p.isBusy = p.isWaiting = true;
            },
            [](Serialize::ISerializable const& r) {
                auto const& p = as<Playback::Object>(r);
                EXPECT_EQ(p.video, nullptr);
                EXPECT_EQ(p.audio, nullptr);
                EXPECT_EQ(p.position, nullptr);
                EXPECT_EQ(p.boundRange, nullptr);
                EXPECT_EQ(p.state, Playback::Object::Stopped);
                EXPECT_FALSE(p.isBusy || p.isWaiting);
            }},
        {"VideoOutput",
            [](Serialize::ISerializable& r) {
                auto& o = as<Device::Output<Media::Video>>(r);
                o.playback = &playback;
                o.width = 640;
                o.paddingColor = 0xff102030u;
                o.fullScreen = o.initialized = true;
            },
            [](Serialize::ISerializable const& r) {
                auto const& o = as<Device::Output<Media::Video>>(r);
                EXPECT_EQ(o.playback, nullptr);
                EXPECT_EQ(o.width, 0);
                EXPECT_EQ(o.height, 0);
                EXPECT_EQ(o.paddingColor, 0u);
                EXPECT_FALSE(o.fullScreen || o.initialized);
            }},
        {"AudioOutput",
            [](Serialize::ISerializable& r) {
                auto& o = as<Device::Output<Media::Audio>>(r);
                o.playback = &playback;
                o.volume = 0.8;
            },
            [](Serialize::ISerializable const& r) {
                auto const& o = as<Device::Output<Media::Audio>>(r);
                EXPECT_EQ(o.playback, nullptr);
                EXPECT_EQ(o.volume, 0.0);
            }},
        {"StreamObjectVideo",
            [](Serialize::ISerializable& r) {
                auto& s = as<Stream::VideoObject>(r);
                s.source = &video;
                s.isUsing = s.isAvailable = true;
                s.version = 4;
                s.to = 900;
            },
            [](Serialize::ISerializable const& r) {
                auto const& s = as<Stream::VideoObject>(r);
                EXPECT_EQ(s.source, nullptr);
                EXPECT_EQ(s.impl, nullptr);
                EXPECT_EQ(s.preview, nullptr);
                EXPECT_FALSE(s.isUsing || s.isAvailable);
                EXPECT_EQ(s.version, 0);
                EXPECT_EQ(s.previewTime, 0);
                EXPECT_EQ(s.from, 0);
                EXPECT_EQ(s.to, 0);
            }},
        {"StreamObjectAudio",
            [](Serialize::ISerializable& r) {
                auto& s = as<Stream::AudioObject>(r);
                s.source = &audio;
                s.from = 100;
            },
            [](Serialize::ISerializable const& r) {
                auto const& s = as<Stream::AudioObject>(r);
                EXPECT_EQ(s.source, nullptr);
                EXPECT_EQ(s.from, 0);
            }},
        {"Capture::Audio",
            [](Serialize::ISerializable& r) {
                auto& c = as<Capture::Audio>(r);
                c.state = Capture::Audio::Recording;
                c.deviceId = "mic";
                c.filePath = &path;
                c.duration = 1200;
                c.quality = 7;
                c.volume = 20;
                c.peakValue = 0.3;
                c.metering = false;
            },
            [](Serialize::ISerializable const& r) {
                auto const& c = as<Capture::Audio>(r);
                EXPECT_EQ(c.state, Capture::Audio::Idle);
                EXPECT_TRUE(c.deviceId.empty());
                EXPECT_EQ(c.filePath, nullptr);
                EXPECT_EQ(c.errorString, nullptr);
                EXPECT_EQ(c.duration, 0);
                EXPECT_EQ(c.quality, 5);
                EXPECT_EQ(c.volume, 100);
                EXPECT_EQ(c.peakValue, 0.0);
                EXPECT_TRUE(c.metering);
            }},
    };

    Serialize::ObjectFactory factory;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serialize::ISerializable> record(factory.CreateObject(c.name));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        c.expectDefaults(*record);
        c.fill(*record);
        QByteArray const bytes = ArchiveTest::write(record.get());
        EXPECT_TRUE(BodyOutline::body(bytes, *record).isEmpty());
        Serialize::ObjectStorage storage;
        std::unique_ptr<Serialize::ISerializable> back(ArchiveTest::read(bytes, storage));
        ASSERT_NE(back, nullptr);
        c.expectDefaults(*back);
    }
}

TEST(PlaybackRecords, LogsWriteTheirOwnOrder)
{
    struct
    {
        char const* name;
        std::unique_ptr<Serialize::ISerializable> record;
        std::vector<char const*> keys;
    } cases[] = {
        {"VideoOutput", std::make_unique<Device::Output<Media::Video>>(),
            {"width:", "height:", "paddingColor:", "fullScreen:", "playback:", "initialized:"}},
        {"AudioOutput", std::make_unique<Device::Output<Media::Audio>>(), {"volume:", "playback:"}},
        {"Playback", std::make_unique<Playback::Object>(),
            {"video:", "audio:", "position:", "boundRange:", "state:", "isBusy:", "isWaiting:"}},
        {"StreamObjectVideo", std::make_unique<Stream::VideoObject>(),
            {"source:", "impl:", "preview:", "previewTime:", "isAvailable:", "isUsing:", "version:", "from:", "to:"}},
        {"Capture::Audio", std::make_unique<Capture::Audio>(),
            {"state:", "deviceId:", "filePath:", "errorString:", "duration:", "quality: 5", "volume: 100",
                "peakValue:", "metering:"}},
        {"Capture::CountDown", std::make_unique<Capture::CountDown>(), {"value: 0"}},
    };
    for (auto const& c : cases) {
        std::string const text = logOf(*c.record);
        std::size_t position = 0;
        for (char const* key : c.keys) {
            std::size_t const found = text.find(std::string(" ") + key, position);
            ASSERT_NE(found, std::string::npos) << c.name << ": " << key << " in " << text;
            position = found + 1;
        }
    }
}

TEST(PlaybackRecords, StreamCopiesKeepTheProcessingStreamAlive)
{
    bool alive = false;
    auto copy = std::make_unique<Stream::VideoObject>();
    {
        Stream::VideoObject original;
        original.impl = new LifetimeStream(&alive);
        original.version = 3;
        *copy = original;
        Stream::VideoObject const second(original);
        EXPECT_NE(second.id, original.id);
        EXPECT_EQ(second.impl, original.impl);
        EXPECT_EQ(second.version, 3);
        EXPECT_EQ(original.impl->GetRefCount(), 3);
    }
    EXPECT_TRUE(alive);
    copy.reset();
    EXPECT_FALSE(alive);
}

TEST(PlaybackRecords, EmbeddedPlayerMessagesAreRoutedByTheirOutput)
{
    Device::Output<Media::Video> output;
    Device::EmbeddedPlayerRequest const request(&output, nullptr, Device::EmbeddedPlayerRequest::WholePlayer);
    Device::ReleaseEmbeddedPlayerRequest const release(&output);
    Device::EmbeddedPlayerNotification const answer(&output, nullptr);
    for (PubSub::Details::Message const* message :
        {static_cast<PubSub::Details::Message const*>(&request), static_cast<PubSub::Details::Message const*>(&release),
            static_cast<PubSub::Details::Message const*>(&answer)}) {
        EXPECT_EQ(message->routingObject(), static_cast<PubSub::Object const*>(&output));
        EXPECT_STREQ(message->objectType(), "N6Device6OutputIN5Media5VideoEEE");
    }
    EXPECT_EQ(request.part, 0);
    EXPECT_EQ(request.host, nullptr);
}
