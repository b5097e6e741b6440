#include "Module/Capturing/AudioDeviceObserver.h"

#include <stdexcept>

#include <QPointer>
#include <QSignalBlocker>
#include <QStringList>
#include <QWidget>

#include <glog/logging.h>

#include <libTWCaptureSettings/CaptureAudioSettings.h>
#include <libVorlixAudIO/AudioDeviceInfo.h>
#include <libVorlixAudIO/IAudioDeviceManagerObserver.h>

#include "AudioControl/AudioController.h"

namespace Vorlix::TW::Module::Capturing {

namespace {

using AudIO::AudioDeviceInfo;
using Tarnwell::AudioDeviceInfoEx;

// Error values of the audio device manager the controller is asked about.
constexpr int kMicrophoneFormatError = 1;
constexpr int kSystemSoundFormatError = 2;
// A grabber that is nevertheless offered as a microphone.
constexpr int kFlagGrabberAsMicrophone = 0x40;

template <class T> const std::shared_ptr<T>& notNull(const std::shared_ptr<T>& pointer)
{
    if (!pointer)
        throw std::logic_error("NotNull can not initialized by null");
    return pointer;
}

bool offeredAsMicrophone(const AudioDeviceInfo& info)
{
    if (info.IsGrabber())
        return (info.flags & kFlagGrabberAsMicrophone) != 0;
    return info.HasFlag(AudioDeviceInfo::FlagMicrophone);
}

} // namespace

class AudioDeviceObserver::Impl : public QObject, public AudIO::IAudioDeviceManagerObserver
{
    Q_OBJECT

public:
    Impl(const std::shared_ptr<Tarnwell::AudioController>& controller,
        const std::shared_ptr<ISoundErrorReporter>& errors,
        const std::shared_ptr<Tarnwell::CaptureAudioSettings>& settings)
        : controller(notNull(controller))
        , errors(notNull(errors))
        , settings(notNull(settings))
    {
        // The controller relays the manager's notifications on the GUI thread, where the panel lives.
        this->controller->RegisterEventHandler(this);
    }

    ~Impl() override { controller->UnregisterEventHandler(this); }

    IAudioControlsPanel* livePanel() const { return widget ? panel : nullptr; }

    void setPanel(IAudioControlsPanel* newPanel)
    {
        if (widget)
            widget->disconnect(this);
        panel = newPanel;
        widget = newPanel ? newPanel->PanelWidget() : nullptr;
        if (!widget) {
            panel = nullptr;
            return;
        }
        const bool connected =
            connect(widget, SIGNAL(SystemAudioEnabled(bool)), this, SLOT(onSystemAudioEnabled(bool)),
                Qt::DirectConnection)
            && connect(widget, SIGNAL(MicAudioEnabled(bool)), this, SLOT(onMicAudioEnabled(bool)),
                Qt::DirectConnection)
            && connect(widget, SIGNAL(MicSelected(Vorlix::Tarnwell::AudioDeviceInfoEx)), this,
                SLOT(onMicSelected(Vorlix::Tarnwell::AudioDeviceInfoEx)), Qt::DirectConnection);
        LOG_IF(ERROR, !connected) << "The panel lacks an audio control signal";
    }

    int enableSystemAudio(bool enable)
    {
        restartPending = false;
        int result = Done;
        bool state = false;
        if (!enable) {
            controller->StopGrabbing();
        } else if (!controller->CanGrabSystemAudio()) {
            result = controller->ExistsErrorUnsupportedAudioFormat(kSystemSoundFormatError) ? UnsupportedFormat
                                                                                            : NoSystemSound;
        } else {
            state = controller->StartGrabbing();
            grabbedOutput = state ? controller->GetInitialOutput().uid : std::string();
            // System sound is read from the output's own monitor, which the controller also names as
            // the grabber: the two always agree here and say nothing about a grabber playing as the
            // output, so that case is never reported.
        }
        if (!state)
            grabbedOutput.clear();
        if (IAudioControlsPanel* p = livePanel()) {
            const QSignalBlocker blocker(widget.data());
            p->EnableSystemAudio(state);
        }
        settings->SetSystemAudioEnabled(state);
        return result;
    }

    int enableMicAudio(bool enable, bool flag)
    {
        int result = Done;
        if (enable && controller->GetAllAudioDevices().isEmpty()) {
            result = controller->ExistsErrorUnsupportedAudioFormat(kMicrophoneFormatError) ? UnsupportedFormat
                                                                                           : NoMicrophone;
            enable = false;
        }
        if (IAudioControlsPanel* p = livePanel()) {
            const QSignalBlocker blocker(widget.data());
            p->EnableMicAudio(enable, flag);
            settings->SetAudioDeviceEnabled(enable);
        }
        return result;
    }

    void update()
    {
        std::unique_ptr<QSignalBlocker> blocker;
        if (livePanel())
            blocker = std::make_unique<QSignalBlocker>(widget.data());

        enableSystemAudio(settings->IsSystemAudioEnabled());
        if (IAudioControlsPanel* p = livePanel())
            p->SetMicrophones(controller->GetAllAudioDevices());

        const QVector<AudioDeviceInfoEx> devices = controller->GetAllAudioDevices();
        if (devices.isEmpty()) {
            settings->SetAudioDeviceEnabled(false);
            if (IAudioControlsPanel* p = livePanel())
                p->EnableMicAudio(false, false);
            return;
        }
        const QStringList stored = settings->GetAudioDeviceUids();
        std::string uid = devices.front().uid;
        if (!stored.isEmpty()) {
            const std::string wanted = stored.front().toStdString();
            for (const AudioDeviceInfoEx& device : devices) {
                if (device.uid == wanted) {
                    uid = wanted;
                    break;
                }
            }
        }
        settings->SetAudioDeviceUids({QString::fromStdString(uid)});
        if (IAudioControlsPanel* p = livePanel()) {
            p->SelectMicrophone(uid);
            p->EnableMicAudio(settings->IsAudioDeviceEnabled(), false);
        }
    }

    // The controller picks its new system-sound input only once the whole device list has changed,
    // which may come after the departure itself.
    void OnAudioDevicesChanged(const std::vector<AudioDeviceInfo>&) override
    {
        if (restartPending && settings->IsSystemAudioEnabled() == false) {
            restartPending = false;
            enableSystemAudio(true);
        }
    }

    void OnAudioDeviceConnected(const AudioDeviceInfo& info) override
    {
        IAudioControlsPanel* p = livePanel();
        if (!p || !offeredAsMicrophone(info))
            return;
        // The relay is queued: a device that came and went at once is not listed.
        const AudioDeviceInfoEx device = controller->FindDeviceByUid(info.uid);
        if (!device.IsValid())
            return;
        const QSignalBlocker blocker(widget.data());
        p->AddMicrophone(device);
        if (info.uid == rememberedMicrophone)
            p->SelectMicrophone(info.uid);
    }

    void OnAudioDeviceDisconnected(const AudioDeviceInfo& info) override
    {
        if (!grabbedOutput.empty() && grabbedOutput == info.uid) {
            enableSystemAudio(false);
            restartPending = enableSystemAudio(true) != Done;
            return;
        }
        IAudioControlsPanel* p = livePanel();
        if (!p || !info.HasFlag(AudioDeviceInfo::FlagMicrophone))
            return;
        const QSignalBlocker blocker(widget.data());
        const bool wasSelected = p->GetSelectedMicrophone().uid == info.uid;
        p->RemoveMicrophone(info.uid);
        if (wasSelected)
            rememberedMicrophone = info.uid;
        const QVector<AudioDeviceInfoEx> devices = controller->GetAllAudioDevices();
        if (devices.isEmpty())
            p->EnableMicAudio(false, false);
        else if (wasSelected)
            p->SelectMicrophone(devices.front().uid);
    }

private slots:
    void onSystemAudioEnabled(bool on)
    {
        const int result = enableSystemAudio(on);
        switch (result) {
        case GrabberIsOutput:
            errors->ShowErrorOnActiveEchofold(widget, false);
            break;
        case UnsupportedFormat:
            errors->ShowErrorOnSystemButton(widget, true);
            break;
        case NoSystemSound:
            errors->ShowErrorOnSystemButton(widget, false);
            break;
        default:
            break;
        }
    }

    void onMicAudioEnabled(bool on)
    {
        const int result = enableMicAudio(on, false);
        if (result == NoMicrophone)
            errors->ShowErrorOnMicButton(widget, false);
        else if (result == UnsupportedFormat)
            errors->ShowErrorOnMicButton(widget, true);
    }

    void onMicSelected(const Vorlix::Tarnwell::AudioDeviceInfoEx& device)
    {
        settings->SetAudioDeviceUids({QString::fromStdString(device.uid)});
    }

public:
    const std::shared_ptr<Tarnwell::AudioController> controller;
    const std::shared_ptr<ISoundErrorReporter> errors;
    const std::shared_ptr<Tarnwell::CaptureAudioSettings> settings;
    IAudioControlsPanel* panel = nullptr;
    // Guards `panel`: both name the same object.
    QPointer<QWidget> widget;
    std::string rememberedMicrophone;
    std::string grabbedOutput;
    // System sound lost its output and could not start again yet.
    bool restartPending = false;
};

AudioDeviceObserver::AudioDeviceObserver(const std::shared_ptr<Tarnwell::AudioController>& controller,
    const std::shared_ptr<ISoundErrorReporter>& errors,
    const std::shared_ptr<Tarnwell::CaptureAudioSettings>& settings)
    : d(std::make_unique<Impl>(controller, errors, settings))
{ }

AudioDeviceObserver::~AudioDeviceObserver() = default;

void AudioDeviceObserver::SetVideoPanel(IAudioControlsPanel* panel)
{
    d->setPanel(panel);
    Update();
}

void AudioDeviceObserver::Update()
{
    d->update();
}

int AudioDeviceObserver::EnableSystemAudio(bool enable)
{
    return d->enableSystemAudio(enable);
}

int AudioDeviceObserver::EnableMicAudio(bool enable, bool flag)
{
    return d->enableMicAudio(enable, flag);
}

void AudioDeviceObserver::ResetSystemGrabber()
{
    d->controller->StopGrabbing();
}

} // namespace Vorlix::TW::Module::Capturing

#include "AudioDeviceObserver.moc"
