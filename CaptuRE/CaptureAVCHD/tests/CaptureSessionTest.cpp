#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QFile>

#include <procbase/IDataVideo.h>
#include <procbase/ImplNames.h>
#include <testsupport/TempDir.h>
#include <testsupport/Wait.h>

#include "CaptureDevice.h"
#include "CaptureSession.h"
#include "CaptureSettings.h"
#include "Recordings.h"

using namespace Vorlix;
using namespace Vorlix::CaptuRE;
using namespace Vorlix::CaptuRE::AVCHD;

namespace {

namespace fs = std::filesystem;

using Unit = CaptureUnit<ICaptureDevice, ICaptureSettings>;

// A device of another kind that offers the given settings for every capture type.
class FakeDevice final : public RefCountImpl<ICaptureDevice>
{
public:
    FakeDevice(std::string id, int types, std::vector<RefPtr<ICaptureSettings>> offered)
        : m_id(std::move(id))
        , m_types(types)
        , m_offered(std::move(offered))
    { }

    std::string GetID() const override { return m_id; }
    std::string GetDisplayName() const override { return m_id; }
    int GetSupportedCaptureType() const override { return m_types; }
    std::vector<RefPtr<ICaptureSettings>> GetAvailableSettings(int) const override { return m_offered; }
    std::string GetImplName() const override { return "fake"; }

private:
    ~FakeDevice() override = default;
    const std::string m_id;
    const int m_types;
    const std::vector<RefPtr<ICaptureSettings>> m_offered;
};

class DefaultSettings final : public RefCountImpl<ICaptureSettings>
{
public:
    int GetSupportedCaptureType() const override { return CaptureTypeVideo; }
    bool IsDefault() const override { return true; }
    std::string GetDisplayName() const override { return "default"; }

private:
    ~DefaultSettings() override = default;
};

class Observer final : public ICaptureSessionObserver
{
public:
    void captureStarted(const ICaptureSessionObservable* session, const RefPtr<IStreamProvider<Proc::IStreamAudio>>& a,
        const RefPtr<IStreamProvider<Proc::IStreamVideo>>& v) override
    {
        from.push_back(session);
        ++started;
        audio = a;
        video = v;
    }
    void handleError(const ICaptureSessionObservable* session, ErrorType type) override
    {
        from.push_back(session);
        errors.push_back(type);
    }
    void captureStopped(const ICaptureSessionObservable* session) override
    {
        from.push_back(session);
        ++stopped;
    }

    int started = 0;
    int stopped = 0;
    std::vector<int> errors;
    std::vector<const ICaptureSessionObservable*> from;
    RefPtr<IStreamProvider<Proc::IStreamAudio>> audio;
    RefPtr<IStreamProvider<Proc::IStreamVideo>> video;
};

RefPtr<ICaptureSettings> settingsOf(const std::string& path)
{
    return CaptureSettings::Create(ioPath(path));
}

// A camcorder volume under `root` holding `recording` as STREAM/00001.MTS. The plug-in's own device.
RefPtr<CaptureDevice> camcorder(const QString& root, const QString& recording)
{
    const fs::path stream = fs::u8path(root.toStdString()) / "STREAM";
    fs::create_directories(stream);
    if (!QFile::copy(recording, QString::fromStdString((stream / "00001.MTS").u8string())))
        return nullptr;
    const std::string mount = root.toStdString();
    return CaptureDevice::Create(USBDevice("CAMERA", mount, "", "", "", "", "CAMERA", mount), true);
}

class SessionTest : public Klipwerk::Test::TempDir
{
};

TEST_F(SessionTest, UnitAcceptsOnlyTheDevicesOwnSettings)
{
    const RefPtr<ICaptureSettings> own = settingsOf("/a/STREAM/00001.MTS");
    const RefPtr<ICaptureSettings> others = settingsOf("/b/STREAM/00001.MTS");
    const RefPtr<ICaptureDevice> device = new FakeDevice("/a", CaptureTypeRecordedVideo, {own});
    const RefPtr<ICaptureDevice> bare = new FakeDevice("/c", CaptureTypeRecordedVideo, {});
    struct Case
    {
        const char* name;
        RefPtr<ICaptureDevice> device;
        RefPtr<ICaptureSettings> settings;
        bool accepted;
    };
    for (const Case& c : std::vector<Case> {
             {"own recording", device, own, true},
             {"another device's recording", device, others, false},
             {"a device with no recordings", bare, own, false},
             {"default settings", bare, new DefaultSettings, true},
             {"no settings", device, nullptr, true},
             {"no device", nullptr, others, true},
         }) {
        SCOPED_TRACE(c.name);
        if (c.accepted) {
            const Unit unit(c.device, c.settings);
            EXPECT_EQ(unit.GetDevice(), c.device);
            EXPECT_EQ(unit.GetSettings(), c.settings);
            continue;
        }
        try {
            const Unit unit(c.device, c.settings);
            ADD_FAILURE() << "accepted";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Incompatible device and settings", 0), 0u) << error.what();
        }
    }
}

TEST_F(SessionTest, NothingToCaptureIsADeviceError)
{
    const RefPtr<ICaptureSettings> recording = settingsOf("/a/STREAM/00001.MTS");
    const RefPtr<ICaptureSettings> picture = new DefaultSettings;
    struct Case
    {
        const char* name;
        std::vector<Unit> units;
    };
    for (const Case& c :
        std::vector<Case> {
            {"no units", {}},
            {"a camera", {Unit(new FakeDevice("cam", CaptureTypeVideo, {picture}), picture)}},
            {"another kind of recorder",
                {Unit(new FakeDevice("/a", CaptureTypeRecordedVideo, {recording}), recording)}},
            {"a device without settings", {Unit(new FakeDevice("/a", CaptureTypeRecordedVideo, {recording}), nullptr)}},
        }) {
        SCOPED_TRACE(c.name);
        Observer observer;
        {
            const RefPtr<CaptureSession> session = CaptureSession::Create(c.units);
            ASSERT_TRUE(session);
            session->run(&observer);
            EXPECT_EQ(observer.errors, std::vector<int> {ICaptureSessionObserver::ErrorDevice});
            EXPECT_EQ(observer.started, 0);
            EXPECT_EQ(observer.from.front(), session.get());
        }
        EXPECT_EQ(observer.stopped, 1);
    }
}

TEST_F(SessionTest, StoppedIsSentOnce)
{
    for (int shutdowns : {0, 1, 2}) {
        SCOPED_TRACE(shutdowns);
        Observer observer;
        RefPtr<CaptureSession> session = CaptureSession::Create({});
        session->RegisterEventHandler(&observer);
        for (int i = 0; i < shutdowns; ++i)
            session->shutdown();
        EXPECT_EQ(observer.stopped, shutdowns ? 1 : 0);
        session.reset();
        EXPECT_EQ(observer.stopped, 1);
    }
}

TEST_F(SessionTest, CamcorderRecordingIsCaptured)
{
    const QString recording = CamcorderTest::recording();
    ASSERT_FALSE(recording.isEmpty());
    const RefPtr<CaptureDevice> device = camcorder(path(), recording);
    if (!device)
        GTEST_SKIP() << "the camcorder device is not built yet";
    const std::vector<RefPtr<ICaptureSettings>> files = device->GetAvailableSettings(CaptureTypeRecordedVideo);
    ASSERT_EQ(files.size(), 1u);

    const RefPtr<ICaptureSettings> picture = new DefaultSettings;
    const CaptureSessionInitializer initializer(
        {Unit(new FakeDevice("cam", CaptureTypeVideo, {picture}), picture), Unit(device, files[0])}, nullptr, 0);
    Observer observer;
    RefPtr<ICaptureSession> session = device->CreateSession(initializer);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetImplName(), Proc::ImplNames::AVCHD);
    EXPECT_TRUE(session->GetSystemSettings().empty());
    session->run(&observer);
    EXPECT_TRUE(observer.errors.empty());
    ASSERT_EQ(observer.started, 1);
    ASSERT_TRUE(observer.audio);
    ASSERT_TRUE(observer.video);
    const RefPtr<Proc::IStreamVideo> video = observer.video->GetStream("capture", nullptr);
    const RefPtr<Proc::IDataVideo> frame = video->Read();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetFrameInfo().width, 1440u);
    EXPECT_EQ(frame->GetFrameInfo().height, 1080u);

    session->shutdown();
    EXPECT_TRUE(video->IsTerminated());
    EXPECT_TRUE(observer.audio->GetStream("", nullptr)->IsTerminated());
    session->shutdown();
    session.reset();
    EXPECT_EQ(observer.stopped, 1);
}

TEST_F(SessionTest, RecordingWithoutUsableStreamsIsNoCapture)
{
    struct Case
    {
        const char* name;
        QString file;
        std::vector<int> errors;
    };
    const QString garbage = Klipwerk::Test::TestMedia::written("camcorder-garbage.MTS", QByteArray(4096, 'x'));
    for (const Case& c : std::vector<Case> {
             {"subtitles only", CamcorderTest::subtitlesOnly(), {ICaptureSessionObserver::ErrorStream}},
             {"not media", garbage, {}},
         }) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.isEmpty());
        const QString root = filePath(c.name);
        const RefPtr<CaptureDevice> device = camcorder(root, c.file);
        if (!device)
            GTEST_SKIP() << "the camcorder device is not built yet";
        const std::vector<RefPtr<ICaptureSettings>> files = device->GetAvailableSettings(CaptureTypeRecordedVideo);
        ASSERT_EQ(files.size(), 1u);
        Observer observer;
        const RefPtr<CaptureSession> session = CaptureSession::Create({Unit(device, files[0])});
        session->run(&observer);
        EXPECT_EQ(observer.started, 0);
        EXPECT_EQ(observer.errors, c.errors);
    }
}

class Previews final : public ICaptureSettingsObserver
{
public:
    void previewReady(const RefPtr<Proc::IDataVideo>& picture) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        threads.push_back(std::this_thread::get_id());
        pictures.push_back(picture);
        changed.notify_all();
        changed.wait(lock, [this] { return !held; });
    }

    int count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(pictures.size());
    }

    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        held = false;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    std::vector<std::thread::id> threads;
    std::vector<RefPtr<Proc::IDataVideo>> pictures;
};

TEST_F(SessionTest, SettingsDescribeTheirFile)
{
    const QString recording = CamcorderTest::recording();
    ASSERT_FALSE(recording.isEmpty());
    const QString copy = filePath("00001.MTS");
    ASSERT_TRUE(QFile::copy(recording, copy));
    const fs::path file = fs::u8path(copy.toStdString());
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(file, written);

    const RefPtr<CaptureSettings> settings = CaptureSettings::Create(ioPath(copy.toStdString()));
    EXPECT_EQ(settings->GetDisplayName(), "00001.MTS");
    EXPECT_EQ(settings->GetFilePath(), copy.toStdString());
    EXPECT_EQ(settings->Size(), fs::file_size(file));
    EXPECT_EQ(settings->GetSupportedCaptureType(), CaptureTypeRecordedVideo);
    EXPECT_FALSE(settings->IsDefault());
    const auto expected = std::chrono::system_clock::now() - std::chrono::hours(24 * 400);
    EXPECT_LT(std::chrono::abs(settings->CreationTime() - expected), std::chrono::minutes(1));
}

TEST_F(SessionTest, PreviewsRunOneAtATimeOnPoolThreads)
{
    const QString recording = CamcorderTest::recording();
    ASSERT_FALSE(recording.isEmpty());
    RefPtr<CaptureSettings> settings = CaptureSettings::Create(ioPath(recording.toStdString()));

    // Cancelling with no preview running changes nothing.
    settings->CancelPreviewTask();

    Previews first;
    Previews second;
    first.held = true;
    settings->DoPreview(&first);
    {
        std::unique_lock<std::mutex> lock(first.mutex);
        ASSERT_TRUE(first.changed.wait_for(lock, std::chrono::seconds(30), [&] { return !first.pictures.empty(); }));
    }
    std::atomic<bool> queued {false};
    std::thread caller([&] {
        settings->DoPreview(&second);
        queued = true;
    });
    // While the first preview is being delivered the second one waits for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(queued);
    EXPECT_EQ(second.count(), 0);
    first.release();
    caller.join();
    KW_TRY_VERIFY(second.count() == 1);

    // Drops the settings only once the second preview is over.
    settings.reset();
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(second.count(), 1);
    ASSERT_TRUE(first.pictures[0]);
    ASSERT_TRUE(second.pictures[0]);
    EXPECT_EQ(first.pictures[0]->GetFrameInfo().width, 1440u);
    EXPECT_NE(first.threads[0], std::this_thread::get_id());
    EXPECT_NE(second.threads[0], std::this_thread::get_id());
}

TEST_F(SessionTest, SettingsDroppedDuringAPreviewWaitForIt)
{
    const QString recording = CamcorderTest::recording();
    ASSERT_FALSE(recording.isEmpty());
    Previews previews;
    {
        RefPtr<CaptureSettings> settings = CaptureSettings::Create(ioPath(recording.toStdString()));
        settings->DoPreview(&previews);
    }
    // The preview was delivered (a picture, or none when the cancel came first) before the settings went.
    EXPECT_EQ(previews.count(), 1);
}

} // namespace
