#include "AudioControl/AudioController.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include <pulse/pulseaudio.h>

#include <QPointer>

#include <libVorlixAudIO/AudioDeviceManager.h>
#include <libVorlixAudIO/IAudioDeviceManagerObserver.h>

#include <Util/HandOver.h>

namespace Vorlix::Tarnwell {

namespace {

using AudIO::AudioDeviceInfo;
using AudIO::AudioDeviceManager;

// The name of the default output's monitor input, asked of the sound server; empty when the server
// cannot tell within half a second (a local server answers within milliseconds).
std::string defaultSinkMonitor()
{
    struct Query
    {
        std::string sink;
        std::string monitor;
        bool serverDone = false;
        bool sinkDone = false;
    } query;

    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return {};
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Klipwerk audio controller");
    if (!context) {
        pa_mainloop_free(loop);
        return {};
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    auto step = [&] {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (pa_mainloop_prepare(loop, 100000) < 0 || pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
            return false;
        return true;
    };
    pa_operation* operation = nullptr;
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        while (step()) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            if (state != PA_CONTEXT_READY)
                continue;
            if (!operation) {
                operation = pa_context_get_server_info(
                    context,
                    [](pa_context*, const pa_server_info* info, void* data) {
                        auto* q = static_cast<Query*>(data);
                        if (info && info->default_sink_name)
                            q->sink = info->default_sink_name;
                        q->serverDone = true;
                    },
                    &query);
                if (!operation)
                    break;
                continue;
            }
            if (!query.serverDone)
                continue;
            if (query.sink.empty())
                break;
            if (query.sinkDone)
                break;
            if (pa_operation_get_state(operation) != PA_OPERATION_RUNNING) {
                pa_operation_unref(operation);
                operation = pa_context_get_sink_info_by_name(
                    context, query.sink.c_str(),
                    [](pa_context*, const pa_sink_info* info, int eol, void* data) {
                        auto* q = static_cast<Query*>(data);
                        if (eol != 0) {
                            q->sinkDone = true;
                            return;
                        }
                        if (info && info->monitor_source_name)
                            q->monitor = info->monitor_source_name;
                    },
                    &query);
                if (!operation)
                    break;
            }
        }
    }
    if (operation) {
        pa_operation_cancel(operation);
        pa_operation_unref(operation);
    }
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return query.monitor;
}

bool isMicrophone(const AudioDeviceInfo& info)
{
    return info.HasFlag(AudioDeviceInfo::FlagMicrophone);
}

} // namespace

class AudioController::Impl : public AudIO::IAudioDeviceManagerObserver
{
public:
    explicit Impl(AudioController& owner)
        : owner(&owner)
        , monitorName(defaultSinkMonitor())
    {
        AudioDeviceManager::Instance()->RegisterObserver(this);
    }

    ~Impl() override
    {
        // Waits for a notification in progress; queued ones die with the controller.
        AudioDeviceManager::Instance()->UnregisterObserver(this);
    }

    AudioDeviceInfoEx typed(const AudioDeviceInfo& info) const
    {
        if (!info.IsValid())
            return AudioDeviceInfoEx();
        return AudioDeviceInfoEx(info, isSystemSound(info) ? DeviceType::SystemAudio : DeviceType::Microphone);
    }

    bool isSystemSound(const AudioDeviceInfo& info) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return info.IsGrabber() && info.uid == systemSoundUid;
    }

    // The default output's monitor, else the first monitor listed.
    void chooseSystemSound(const std::vector<AudioDeviceInfo>& inputs)
    {
        std::string name;
        {
            std::lock_guard<std::mutex> lock(mutex);
            name = monitorName;
        }
        std::string chosen;
        for (const AudioDeviceInfo& info : inputs) {
            if (!info.IsGrabber())
                continue;
            if (info.uid == name) {
                chosen = info.uid;
                break;
            }
            if (chosen.empty())
                chosen = info.uid;
        }
        std::lock_guard<std::mutex> lock(mutex);
        systemSoundUid = chosen;
    }

    AudioDeviceInfoEx systemSound() const
    {
        std::string uid;
        {
            std::lock_guard<std::mutex> lock(mutex);
            uid = systemSoundUid;
        }
        if (uid.empty())
            return AudioDeviceInfoEx();
        const AudioDeviceInfo info = AudioDeviceManager::Instance()->FindDeviceByUid(uid);
        return info.IsValid() ? AudioDeviceInfoEx(info, DeviceType::SystemAudio) : AudioDeviceInfoEx();
    }

    void refreshDefault(const std::vector<AudioDeviceInfo>& inputs)
    {
        {
            const std::string name = defaultSinkMonitor();
            std::lock_guard<std::mutex> lock(mutex);
            if (!name.empty())
                monitorName = name;
        }
        chooseSystemSound(inputs);
    }
    void refreshDefault() { refreshDefault(AudioDeviceManager::Instance()->GetInputs()); }

    // On the manager's thread.
    void OnAudioDevicesChanged(const std::vector<AudioDeviceInfo>& devices) override
    {
        refreshDefault(devices);
        post([devices](AudioController& controller) {
            for (auto* observer : controller.d->observersNow())
                observer->OnAudioDevicesChanged(devices);
            emit controller.AudioDevicesChanged();
        });
    }
    void OnAudioDeviceConnected(const AudioDeviceInfo& device) override
    {
        post([device](AudioController& controller) {
            for (auto* observer : controller.d->observersNow())
                observer->OnAudioDeviceConnected(device);
            emit controller.AudioDeviceConnected(controller.d->typed(device));
        });
    }
    void OnAudioDeviceDisconnected(const AudioDeviceInfo& device) override
    {
        // Typed by what it was: the system sound may already have moved on.
        const DeviceTypeId type = device.IsGrabber() ? DeviceType::SystemAudio : DeviceType::Microphone;
        post([device, type](AudioController& controller) {
            for (auto* observer : controller.d->observersNow())
                observer->OnAudioDeviceDisconnected(device);
            emit controller.AudioDeviceDisconnected(AudioDeviceInfoEx(device, type));
        });
    }

    template <class Call> void post(Call call)
    {
        QPointer<AudioController> target = owner;
        Vorlix::Util::invokeHandedOver(
            owner,
            [target, call] {
                if (target)
                    call(*target);
            },
            Qt::QueuedConnection);
    }

    std::vector<AudIO::IAudioDeviceManagerObserver*> observersNow() const { return observers; }

    AudioController* owner;
    mutable std::mutex mutex; // monitorName, systemSoundUid
    std::string monitorName;
    std::string systemSoundUid;
    // GUI thread only.
    std::vector<AudIO::IAudioDeviceManagerObserver*> observers;
    bool grabbing = false;
    AudioDeviceInfoEx grabbed;
};

AudioController::AudioController(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Impl>(*this))
{
    qRegisterMetaType<AudioDeviceInfoEx>("Vorlix::Tarnwell::AudioDeviceInfoEx");
    d->chooseSystemSound(AudioDeviceManager::Instance()->GetInputs());
}

AudioController::~AudioController() = default;

bool AudioController::CanGrabSystemAudio() const
{
    return d->systemSound().IsValid();
}

bool AudioController::StartGrabbing()
{
    // The user may have switched outputs since the inputs last changed.
    d->refreshDefault();
    const AudioDeviceInfoEx device = d->systemSound();
    d->grabbing = device.IsValid();
    d->grabbed = d->grabbing ? device : AudioDeviceInfoEx();
    return d->grabbing;
}

void AudioController::StopGrabbing()
{
    d->grabbing = false;
    d->grabbed = AudioDeviceInfoEx();
}

bool AudioController::IsGrabbing() const
{
    return d->grabbing;
}

AudioDeviceInfoEx AudioController::GetInitialOutput() const
{
    return d->grabbed;
}

AudioDeviceInfoEx AudioController::GetGrabber() const
{
    return d->systemSound();
}

bool AudioController::ExistsErrorUnsupportedAudioFormat(int) const
{
    return false;
}

QVector<AudioDeviceInfoEx> AudioController::GetAllAudioDevices() const
{
    std::vector<AudioDeviceInfo> inputs = AudioDeviceManager::Instance()->GetInputs();
    inputs.erase(std::remove_if(inputs.begin(), inputs.end(), [](const auto& info) { return !isMicrophone(info); }),
        inputs.end());
    std::stable_partition(inputs.begin(), inputs.end(),
        [](const AudioDeviceInfo& info) { return !info.HasFlag(AudioDeviceInfo::FlagVirtual); });
    QVector<AudioDeviceInfoEx> result;
    for (const AudioDeviceInfo& info : inputs)
        result.push_back(AudioDeviceInfoEx(info, DeviceType::Microphone));
    return result;
}

AudioDeviceInfoEx AudioController::FindDeviceByUid(const std::string& uid) const
{
    if (uid.empty())
        return AudioDeviceInfoEx();
    return d->typed(AudioDeviceManager::Instance()->FindDeviceByUid(uid));
}

float AudioController::GetPeakLevel(const std::string& uid) const
{
    return uid.empty() ? 0.f : AudioDeviceManager::Instance()->GetInputPeakValue(uid);
}

void AudioController::RegisterEventHandler(AudIO::IAudioDeviceManagerObserver* observer)
{
    if (observer && std::find(d->observers.begin(), d->observers.end(), observer) == d->observers.end())
        d->observers.push_back(observer);
}

void AudioController::UnregisterEventHandler(AudIO::IAudioDeviceManagerObserver* observer)
{
    d->observers.erase(std::remove(d->observers.begin(), d->observers.end(), observer), d->observers.end());
}

} // namespace Vorlix::Tarnwell
