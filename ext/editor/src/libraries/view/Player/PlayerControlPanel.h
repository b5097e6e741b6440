#pragma once

#include "Composition/CompositionView.h"
#include "Composition/RangeView.h"
#include "Device/Output.h"
#include "Device/View.h"
#include "Playback/CompositionProviderRegisterRequest.h"
#include "Playback/Object.h"
#include "Playback/View.h"
#include "PubSub/Subscriber.h"

#include <QColor>
#include <QList>
#include <QVector>
#include <QWidget>

#include <memory>

#include "CompositionProvider.h"
class QAbstractButton;
class QLedMatrix;
class QToolButton;
class VSliderButton;
class VTimelineSlider;

// The transport bar of the preview player. It owns the preview's playback record and sound output,
// plays the composition of the provider that activated last (the project's by default), and turns
// every button into a change of those records or a bus request.
class PlayerControlPanel : public QWidget,
                           public Playback::View,
                           public Composition::RangeView,
                           public Composition::CompositionView,
                           public Device::View<Device::Output<Media::Audio>>,
                           public Device::View<Device::Output<Media::Video>>,
                           public PubSub::Subscriber<CompositionProviderRegisterRequest>
{
    Q_OBJECT
    Q_PROPERTY(QColor timerIdleColor READ timerIdleColor WRITE setTimerIdleColor)
    Q_PROPERTY(QColor timerActiveColor READ timerActiveColor WRITE setTimerActiveColor)

public:
    using VideoOutput = Device::Output<Media::Video>;
    using AudioOutput = Device::Output<Media::Audio>;
    class FreestandingController;
    class VideoDownScaler;
    class PlaybackBounder;

    // Draws a time as hours, minutes, seconds and milliseconds on a 59 x 7 dot matrix: cells -1 lit in
    // the idle colour (leading zero groups), +1 lit in the active colour, 0 unlit. Column first.
    class LedFormatter
    {
    public:
        static constexpr int Columns = 59;
        static constexpr int Rows = 7;
        using Matrix = QVector<QVector<int>>;
        static const int nums[10][Rows][5];

        LedFormatter();
        void clear();
        // A time below 0 shows as 0.
        Matrix format(qint64 time);
        void drawNumber(int digit, int column, int value);
        void drawDelimeter(int column, int value);
        void drawDot(int column, int value);

    private:
        Matrix m_matrix;
    };

    explicit PlayerControlPanel(QWidget* parent = nullptr);
    ~PlayerControlPanel() override;

    void setComposition(Composition::Object const* composition);
    Composition::Object const* composition() const { return m_composition; }
    void setVideoDevice(VideoOutput const* output);
    VideoOutput const* videoDevice() const { return m_videoOutput; }
    Playback::Object const* playback() const { return &m_record; }
    AudioOutput const* audioOutput() const { return &m_audioOutput; }
    qint64 currentPosition() const;
    QList<CompositionProvider*> const& providers() const { return m_providers; }
    VideoDownScaler const* downScaler() const { return m_downScaler.get(); }
    CompositionProvider* defaultProvider() const { return m_defaultProvider; }

    QColor timerIdleColor() const { return m_timerIdleColor; }
    void setTimerIdleColor(QColor const& colour) { m_timerIdleColor = colour; }
    QColor timerActiveColor() const { return m_timerActiveColor; }
    void setTimerActiveColor(QColor const& colour) { m_timerActiveColor = colour; }

    void notify(CompositionProviderRegisterRequest const& request) override;

public slots:
    void togglePlaying();
    void start(bool fromBeginning);
    void start();
    void stop();
    void seekTo(qlonglong position);
    void nextFrame();
    void prevFrame();
    void stepForward();
    void stepBackward();
    void toggleFullScreen();
    void enterFullScreen();
    void exitFullScreen();

signals:
    void playingStateChanged(bool playing);
    void positionChanged(qlonglong position);
    void newCompositionSet(Composition::Object const* composition);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    using Playback::View::playbackStarted;
    using Playback::View::playbackStopped;
    using Playback::View::positionChanged;
    void playbackStarted() override;
    void playbackStopped() override;
    void positionChanged() override;
    using Device::View<AudioOutput>::volumeChanged;
    void volumeChanged() override;
    using Device::View<VideoOutput>::fullScreenChanged;
    void fullScreenChanged() override;
    using Composition::CompositionView::compositionRemoved;
    // The shown composition going away: another one is shown while its marker and range still exist.
    void compositionRemoved(Composition::Object const* composition) override;
    using Composition::RangeView::rangeChanged;
    void rangeChanged(
        Composition::Range const* range, Composition::Range const* before, Composition::Range const* after) override;

private slots:
    void setVolume(int value);
    void showVolumeTooltip(int value);
    void useProvider();
    void useDefaultProvider();

private:
    void retranslate();
    Composition::Marker const* positionMarker() const;
    void moveMarker(long long position, bool user);
    void changeState(Playback::Object::State state);
    void changeFullScreen(bool on);
    // The record's marker while it is the shown composition's, else null.
    Composition::Marker const* shownMarker() const;
    void repaintTimer();
    void setAction(char const* action);

    QAbstractButton* m_prevButton = nullptr;
    QAbstractButton* m_playButton = nullptr;
    QAbstractButton* m_nextButton = nullptr;
    QToolButton* m_pinButton = nullptr;
    QToolButton* m_fullScreenButton = nullptr;
    VSliderButton* m_volumeButton = nullptr;
    VTimelineSlider* m_progressSlider = nullptr;
    QLedMatrix* m_timer = nullptr;
    QWidget* m_spaceEater1 = nullptr;
    long long m_lastDrawn = 0;
    bool m_updating = false;
    CompositionProvider* m_defaultProvider = nullptr;
    QList<CompositionProvider*> m_providers;
    Playback::Object m_record;
    AudioOutput m_audioOutput;
    Composition::Object const* m_composition = nullptr;
    Composition::Range const* m_range = nullptr;
    VideoOutput const* m_videoOutput = nullptr;
    QColor m_timerIdleColor;
    QColor m_timerActiveColor;
    std::unique_ptr<LedFormatter> m_ledFormatter;
    std::unique_ptr<VideoDownScaler> m_downScaler;
    std::unique_ptr<PlaybackBounder> m_bounder;
    std::unique_ptr<FreestandingController> m_freestanding;
};
