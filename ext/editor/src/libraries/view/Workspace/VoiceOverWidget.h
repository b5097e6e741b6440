#pragma once

#include "Capture/Audio.h"
#include "Capture/AudioDeviceListNotification.h"
#include "Capture/AudioDeviceListRequest.h"
#include "Capture/AudioView.h"
#include "Capture/CountDown.h"
#include "Capture/Details/CountDownViewBase.h"
#include "Playback/View.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <QColor>
#include <QWidget>

#include <memory>

class QTimer;
class Ui_VoiceOverWidget;

namespace Timeline {
class Object;
}

// The voice-over page of the workspace: records narration while the project plays. The page edits one
// Capture::Audio record, which the capture controller owns and records, and owns the count-down record
// shown over the player before the recording starts.
class VoiceOverWidget : public QWidget,
                        public Capture::AudioView,
                        public Playback::View,
                        public Capture::Details::CountDownViewBase,
                        public PubSub::Subscriber<Capture::AudioDeviceListNotification>,
                        public PubSub::Publisher<Capture::AudioDeviceListRequest>
{
    Q_OBJECT
    Q_PROPERTY(QColor peakIdleColor READ peakIdleColor WRITE setPeakIdleColor)
    Q_PROPERTY(QColor peakActiveColor READ peakActiveColor WRITE setPeakActiveColor)

public:
    explicit VoiceOverWidget(QWidget* parent = nullptr);
    ~VoiceOverWidget() override;

    void init();
    void setPlayback(Playback::Object const* playback);
    void setTimeline(Timeline::Object const* timeline);

    QColor peakIdleColor() const { return m_peakIdleColor; }
    void setPeakIdleColor(QColor const& color) { m_peakIdleColor = color; }
    QColor peakActiveColor() const { return m_peakActiveColor; }
    void setPeakActiveColor(QColor const& color) { m_peakActiveColor = color; }

    void notify(Capture::AudioDeviceListNotification const& notification) override;

signals:
    void audioCaptureRequested();

public slots:
    void start();
    void stop();
    void onCountdownTimeout();
    void deviceChanged(int index);
    void setVolume(int value);

protected:
    // One hook for both bases: the record changed, or the playback's sound did.
    using Capture::AudioView::audioChanged;
    using Playback::View::audioChanged;
    void audioChanged() override;
    void captureStarted() override;
    void captureStopped() override;
    void captureErrored() override;
    using Playback::View::playbackStarted;
    using Playback::View::playbackStopped;
    using Playback::View::positionChanged;
    void playbackStopped() override;
    void playbackStarted() override;
    void positionChanged() override;

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Playback::Object const* playback() const;
    bool audioObserved() const;
    void setState(int state);
    void setPlaybackState(int state);
    // The meter and the volume follow the input only while the page shows them.
    void setMetering(bool metering);
    void showCountDown(int value);
    void removeCountDown();
    // Back to idle from the count-down or from waiting for the playback.
    void cancelCountDown();
    void showMessage(QString const& text);
    void enableControls(bool enabled);
    void updatePeakMeter();

    std::unique_ptr<Ui_VoiceOverWidget> m_ui;
    QTimer* m_countdownTimer;
    QTimer* m_messageTimer;
    int m_count = 0;
    int m_initialCount = 0;
    Capture::Audio m_audio;
    Capture::CountDown m_countDown;
    bool m_waitingForPlayback = false;
    // Set while the page starts the playback itself, so that the start hook does not cancel the wait.
    bool m_startingPlayback = false;
    bool m_destroying = false;
    Timeline::Object const* m_timeline = nullptr;
    QColor m_peakIdleColor;
    QColor m_peakActiveColor;
};
