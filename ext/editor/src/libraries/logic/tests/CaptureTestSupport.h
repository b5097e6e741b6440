#pragma once

#include "Capture/AudioDeviceListNotification.h"
#include "Capture/AudioDeviceListRequest.h"
#include "Capture/AudioView.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Types/String.h"

#include <Settings.h>

#include <formatconf/SampleInfo.h>
#include <framealloc/DataAudioFF.h>
#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <libVorlixAudIO/AudioDeviceManager.h>
#include <libVorlixAudIO/AudioQuality.h>
#include <libVorlixAudIO/AudioReader.h>
#include <testsupport/TempDir.h>
#include <testsupport/Tone.h>
#include <timekit/Clock.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace CaptureTest {

using Vorlix::AudIO::AudioDeviceInfo;

constexpr int kWaitMs = 15000;

// What the fake device manager knows and was told; shared with the test, which outlives the manager.
struct FakeDevices
{
    std::mutex mutex;
    std::vector<AudioDeviceInfo> inputs;
    std::map<std::string, float> volumes;
    std::map<std::string, float> peaks;
    std::vector<int> qualities; // asked of CreateReader
    bool noReader = false;
    int failAfterBlocks = -1; // readers throw once they have given this many blocks
};

// A 440 Hz tone, paced roughly as a device would deliver it.
class FakeReader : public Vorlix::AudIO::AudioReader
{
public:
    FakeReader(Vorlix::AudIO::AudioFormat format, std::shared_ptr<Vorlix::Time::IChronometer> chronometer, int failAfter)
        : m_format(format)
        , m_chronometer(std::move(chronometer))
        , m_failAfter(failAfter)
    { }

    void Start() override { m_running = true; }
    void Stop() override { m_running = false; }
    bool IsRunning() const override { return m_running; }

    Vorlix::RefPtr<Vorlix::Proc::IDataAudio> Read() const override
    {
        if (!m_running)
            return nullptr;
        if (m_failAfter >= 0 && m_blocks >= m_failAfter)
            VORLIX_THROW(Exception, "The fake input broke off");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const unsigned count = static_cast<unsigned>(m_format.sampleRate / 100);
        const Vorlix::Conf::SampleInfo info(Vorlix::Conf::SampleFormatS16, m_format.sampleRate,
            m_format.channels == 1 ? Vorlix::Conf::ChannelLayoutMono : Vorlix::Conf::ChannelLayoutStereo);
        auto block = Vorlix::Proc::DataAudioFF::CreateBySampleCount(info, count);
        auto* samples = reinterpret_cast<std::int16_t*>(block->GetPlaneData(0));
        for (unsigned i = 0; i < count; ++i) {
            const double t = double(m_samples + i) / m_format.sampleRate;
            for (int c = 0; c < m_format.channels; ++c)
                samples[i * m_format.channels + c] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440 * t));
        }
        block->SetTimeStamp(m_samples * 1000000 / m_format.sampleRate);
        block->SetDuration(count * 1000000LL / m_format.sampleRate);
        m_samples += count;
        ++m_blocks;
        return block;
    }

    long long GetDuration() const override { return m_samples * 1000000 / m_format.sampleRate; }
    Vorlix::AudIO::AudioMetrics GetMetrics() const override
    {
        return {m_format.sampleRate, Vorlix::Conf::SampleFormatS16,
            m_format.channels == 1 ? Vorlix::Conf::ChannelLayoutMono : Vorlix::Conf::ChannelLayoutStereo};
    }

private:
    Vorlix::AudIO::AudioFormat m_format;
    std::shared_ptr<Vorlix::Time::IChronometer> m_chronometer;
    int m_failAfter;
    std::atomic<bool> m_running {false};
    mutable std::atomic<long long> m_samples {0};
    mutable std::atomic<int> m_blocks {0};
};

class FakeDeviceManager : public Vorlix::AudIO::AudioDeviceManager
{
public:
    explicit FakeDeviceManager(std::shared_ptr<FakeDevices> devices)
        : m_devices(std::move(devices))
    { }

    std::vector<AudioDeviceInfo> GetInputs() const override
    {
        std::lock_guard<std::mutex> lock(m_devices->mutex);
        return m_devices->inputs;
    }
    float GetInputMasterVolume(const std::string& uid) const override
    {
        std::lock_guard<std::mutex> lock(m_devices->mutex);
        auto it = m_devices->volumes.find(uid);
        return it == m_devices->volumes.end() ? 0.f : it->second;
    }
    void SetInputMasterVolume(const std::string& uid, float volume) override
    {
        std::lock_guard<std::mutex> lock(m_devices->mutex);
        m_devices->volumes[uid] = volume;
    }
    float GetInputPeakValue(const std::string& uid) override
    {
        std::lock_guard<std::mutex> lock(m_devices->mutex);
        return m_devices->peaks[uid];
    }
    std::shared_ptr<Vorlix::AudIO::AudioReader> CreateReader(const AudioDeviceInfo& device, int quality,
        std::shared_ptr<Vorlix::Time::IChronometer> chronometer) override
    {
        std::lock_guard<std::mutex> lock(m_devices->mutex);
        m_devices->qualities.push_back(quality);
        if (m_devices->noReader || !device.IsValid() || !Vorlix::AudIO::IsValidQuality(quality))
            return nullptr;
        return std::make_shared<FakeReader>(
            Vorlix::AudIO::FormatOfQuality(quality), std::move(chronometer), m_devices->failAfterBlocks);
    }

    // As the device layer does after a hot-plug, on a thread of its own.
    void announce()
    {
        std::thread([this] { NotifyDevicesChanged(GetInputs()); }).join();
    }

private:
    std::shared_ptr<FakeDevices> m_devices;
};

// The voice-over page's side of the records: adds, edits and removes them, and hears the hooks.
class VoiceOverPage : public Capture::AudioView,
                      public PubSub::Publisher<Capture::AudioDeviceListRequest>,
                      public PubSub::Subscriber<Capture::AudioDeviceListNotification>
{
public:
    VoiceOverPage()
        : PubSub::Agent("VoiceOverPage")
    {
        PubSub::Subscriber<Capture::AudioDeviceListNotification>::subscribeAll(objectTypeName());
    }
    ~VoiceOverPage() override
    {
        for (auto& record : m_records) {
            if (knows(record.get()))
                doRemove(record.get());
        }
    }

    Capture::Audio* add(std::string const& deviceId, int volume = 100, int quality = 5)
    {
        m_records.push_back(std::make_unique<Capture::Audio>());
        Capture::Audio* record = m_records.back().get();
        record->deviceId = deviceId;
        record->volume = volume;
        record->quality = quality;
        doAdd(record, false);
        return record;
    }
    void setState(Capture::Audio const* record, int state)
    {
        auto chain = change(record);
        chain->state = state;
    }
    void setVolume(Capture::Audio const* record, int volume)
    {
        auto chain = change(record);
        chain->volume = volume;
    }
    void setMetering(Capture::Audio const* record, bool metering)
    {
        auto chain = change(record);
        chain->metering = metering;
    }
    void remove(Capture::Audio const* record) { doRemove(record); }
    void requestDevices() { publish(Capture::AudioDeviceListRequest()); }

    void notify(Capture::AudioDeviceListNotification const& notification) override { lists.push_back(notification); }

    static QString text(Types::String const* string) { return string ? QString(*string) : QString(); }

    int started = 0;
    int stopped = 0;
    int errored = 0;
    std::vector<long long> durations;
    std::vector<Capture::AudioDeviceListNotification> lists;

protected:
    void captureStarted() override { ++started; }
    void captureStopped() override { ++stopped; }
    void captureErrored() override { ++errored; }
    void audioChanged(Capture::Audio const* object, Capture::Audio const* before, Capture::Audio const* after) override
    {
        Capture::AudioView::audioChanged(object, before, after);
        if (after && (durations.empty() || durations.back() != after->duration))
            durations.push_back(after->duration);
    }

private:
    std::vector<std::unique_ptr<Capture::Audio>> m_records;
};

// The samples of a 16-bit PCM wave file, read by hand so that the header is checked too.
struct WaveFile
{
    bool valid = false;
    int format = 0; // 1 for PCM
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::vector<float> samples; // first channel

    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }

    static WaveFile read(QString const& path)
    {
        WaveFile wave;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return wave;
        const QByteArray bytes = file.readAll();
        if (bytes.size() < 12 || bytes.left(4) != "RIFF" || bytes.mid(8, 4) != "WAVE")
            return wave;
        auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
        auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
        int at = 12;
        bool haveFormat = false;
        while (at + 8 <= bytes.size()) {
            const QByteArray id = bytes.mid(at, 4);
            const int size = static_cast<int>(u32(at + 4));
            const int body = at + 8;
            if (id == "fmt " && size >= 16) {
                wave.format = u16(body);
                wave.channels = u16(body + 2);
                wave.sampleRate = static_cast<int>(u32(body + 4));
                wave.bits = u16(body + 14);
                haveFormat = true;
            } else if (id == "data" && haveFormat && wave.bits == 16 && wave.channels > 0) {
                const int end = std::min<int>(bytes.size(), body + size);
                for (int p = body; p + 2 * wave.channels <= end; p += 2 * wave.channels)
                    wave.samples.push_back(qFromLittleEndian<qint16>(bytes.constData() + p) / 32768.f);
                wave.valid = true;
                break;
            }
            at = body + size + (size & 1);
        }
        return wave;
    }

    double energyAt(double frequency) const { return Klipwerk::Test::toneEnergy(samples, sampleRate, frequency); }
};

// A settings store and an audio-record folder of the test's own.
class CaptureFixture : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        store = Vorlix::App::SettingsManager::AtPath(filePath("settings.ini"));
        Vorlix::App::Application::SetSettingsManager(store);
        folder = filePath("Recorded Audio");
        Settings::setAudioRecordPath(folder);
    }
    void TearDown() override
    {
        Vorlix::AudIO::AudioDeviceManager::Uninitialize();
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    QStringList recordings() const
    {
        return QDir(folder).entryList({"Rec-*"}, QDir::Files, QDir::Name);
    }

    std::shared_ptr<Vorlix::App::SettingsManager> store;
    QString folder;
};

} // namespace CaptureTest
