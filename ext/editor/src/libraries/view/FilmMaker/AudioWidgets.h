#pragma once

#include "AudioListDelegate.h"
#include "SimpleAudioListModel.h"

#include "ui_AudioPlaybackWidget.h"
#include "ui_AudioThemeWidget.h"

#include "Util/Scheduler.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QModelIndex>

namespace FilmMaker {

// An item widget built on a form with playButton, nameLabel, timeSlider and a stacked widget whose
// waitingPage shows a busy bar while a play or stop request stays unanswered.
template <class UiT> class AudioWidget : public AbstractItemWidget, public UiT
{
public:
    explicit AudioWidget(QWidget* parent = nullptr);

    void updateView(QModelIndex const& index) override;

    void setPosition(long long ms);
    void togglePlaying();
    void loading();
    void updatePlayingView(QModelIndex const& index);

protected:
    void changeEvent(QEvent* event) override;
    virtual void innerUpdate(QModelIndex const& index) = 0;

    // Queues an action on this row and asks the delegate to run it now.
    void request(Action action);

    int playingState = SimpleAudioListModel::Description::Stopped;
    Vorlix::Util::Scheduler<AudioWidget<UiT>> loadingScheduler{this, &AudioWidget<UiT>::loading, 500};
    // Set while the widget follows the model, so that the slider's moves are not taken as seeks.
    bool updating = false;
};

class AudioPlaybackWidget : public AudioWidget<Ui::AudioPlaybackWidget>
{
    Q_OBJECT
public:
    explicit AudioPlaybackWidget(QWidget* parent = nullptr);
    ~AudioPlaybackWidget() override;

public slots:
    void remove();

protected:
    void innerUpdate(QModelIndex const& index) override;
};

class AudioThemeWidget : public AudioWidget<Ui::AudioThemeWidget>
{
    Q_OBJECT
public:
    explicit AudioThemeWidget(QWidget* parent = nullptr);
    ~AudioThemeWidget() override;

public slots:
    void throwOver();

protected:
    void innerUpdate(QModelIndex const& index) override;
};

} // namespace FilmMaker
