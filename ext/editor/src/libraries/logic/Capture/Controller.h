#pragma once

#include "Capture/AudioDeviceListNotification.h"
#include "Capture/AudioDeviceListRequest.h"
#include "Capture/AudioView.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <QMap>
#include <QObject>

namespace Capture {

class AudioSystemEventHandler;

// Records voice-overs. Owns the Capture::Audio records that the voice-over page adds: checks the
// chosen input, records it into a numbered file in the audio-record folder, and reports the recorded
// time, the input's volume and its level ten times a second while a record records or meters (and not at
// all otherwise, so an idle editor sleeps). Answers requests for the list of audio
// inputs, and publishes the list again when the system's devices change. Runs on the GUI thread.
class Controller : public QObject,
                   public Capture::AudioView,
                   public PubSub::Subscriber<Capture::AudioDeviceListRequest>,
                   public PubSub::Publisher<Capture::AudioDeviceListNotification>
{
public:
    class Engine;

    Controller();
    ~Controller() override;

    void notify(Capture::AudioDeviceListRequest const& request) override;

protected:
    void timerEvent(QTimerEvent* event) override;
    void addRequested(Capture::Audio* audio) override;
    void changeRequested(Capture::Audio* stored, Capture::Audio* requested) override;
    void removeRequested(Capture::Audio* audio) override;

private:
    // The tick runs only while a record needs it.
    void updateTimer();

    QMap<Capture::Audio const*, Engine*> m_engines;
    AudioSystemEventHandler* m_handler;
    int m_timer = 0;
};

} // namespace Capture
