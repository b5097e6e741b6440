#include "AudioWidgets.h"

#include "Format.h"
#include "VLabel.h"
#include "VTimelineSlider.h"

#include <libVQtUtil/WidgetTweaks.h>

#include <QScopedValueRollback>
#include <QToolButton>

namespace FilmMaker {

namespace {

using Description = SimpleAudioListModel::Description;

bool isRequest(int state)
{
    return state == Description::PlayRequested || state == Description::StopRequested;
}

} // namespace

template <class UiT>
AudioWidget<UiT>::AudioWidget(QWidget* parent)
    : AbstractItemWidget(parent)
{
    UiT::setupUi(this);
    connect(UiT::playButton, &QToolButton::clicked, this, [this] { togglePlaying(); });
    connect(UiT::nameLabel, &VLabel::clicked, this, [this] { togglePlaying(); });
    connect(UiT::timeSlider, &VTimelineSlider::timeChanged, this, [this](qlonglong ms) { setPosition(ms); });
    // The played part of the track is highlighted up to the thumb.
    connect(UiT::timeSlider, &QSlider::valueChanged, this, [this](int value) {
        VSlider::Range played;
        played.first = UiT::timeSlider->minimum();
        played.last = value;
        UiT::timeSlider->setRanges({played});
    });
}

template <class UiT> void AudioWidget<UiT>::request(Action action)
{
    pendingActions.push_back(std::move(action));
    emit commitDataRequested(this);
}

template <class UiT> void AudioWidget<UiT>::togglePlaying()
{
    request([](QAbstractItemModel* model, QModelIndex const& index) {
        int const state = model->data(index, SimpleAudioListModel::PlayingStateRole).toInt();
        Description::PlayingState const next = state == Description::Playing || state == Description::PlayRequested
            ? Description::StopRequested
            : Description::PlayRequested;
        model->setData(index, QVariant::fromValue(next), SimpleAudioListModel::PlayingStateRole);
    });
}

template <class UiT> void AudioWidget<UiT>::setPosition(long long ms)
{
    if (updating)
        return;
    request([ms](QAbstractItemModel* model, QModelIndex const& index) {
        int const state = model->data(index, SimpleAudioListModel::PlayingStateRole).toInt();
        // Seeking a stopped item starts it from the new place.
        if (state == Description::Stopped)
            model->setData(index, static_cast<int>(Description::PlayRequested), SimpleAudioListModel::PlayingStateRole);
        model->setData(index, ms, SimpleAudioListModel::PositionRole);
    });
}

template <class UiT> void AudioWidget<UiT>::loading()
{
    UiT::stackedWidget->setCurrentWidget(isRequest(playingState) ? UiT::waitingPage : UiT::playingPage);
}

template <class UiT> void AudioWidget<UiT>::updatePlayingView(QModelIndex const&)
{
    bool const playing = playingState == Description::Playing || playingState == Description::PlayRequested;
    Vorlix::Util::ApplyWidgetStyle(UiT::playButton, playing ? QStringLiteral("stop") : QStringLiteral("play"), "styleHint");
}

template <class UiT> void AudioWidget<UiT>::updateView(QModelIndex const& index)
{
    playingState = index.data(SimpleAudioListModel::PlayingStateRole).toInt();
    QScopedValueRollback<bool> const following(updating, true);
    innerUpdate(index);
    updatePlayingView(index);
    loadingScheduler.schedule();
    emit sizeHintChanged(index);
}

template <class UiT> void AudioWidget<UiT>::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        UiT::retranslateUi(this);
    AbstractItemWidget::changeEvent(event);
}

template class AudioWidget<Ui::AudioPlaybackWidget>;
template class AudioWidget<Ui::AudioThemeWidget>;

AudioPlaybackWidget::AudioPlaybackWidget(QWidget* parent)
    : AudioWidget<Ui::AudioPlaybackWidget>(parent)
{
    connect(deleteButton, &QToolButton::clicked, this, &AudioPlaybackWidget::remove);
}

AudioPlaybackWidget::~AudioPlaybackWidget() = default;

void AudioPlaybackWidget::remove()
{
    request([](QAbstractItemModel* model, QModelIndex const& index) { model->removeRows(index.row(), 1); });
}

void AudioPlaybackWidget::innerUpdate(QModelIndex const& index)
{
    qlonglong const duration = index.data(SimpleAudioListModel::DurationRole).toLongLong();
    nameLabel->setOriginalText(index.data(SimpleAudioListModel::TitleRole).toString());
    durationLabel->setOriginalText(Format::time(static_cast<int>(duration / 1000)));
    timeSlider->setTimeRange(0, duration);
    timeSlider->setTime(index.data(SimpleAudioListModel::PositionRole).toLongLong());
    bool const hasAudio = index.data(SimpleAudioListModel::HasAudioRole).toBool();
    timeSlider->setEnabled(hasAudio);
    playButton->setEnabled(hasAudio);
    nameLabel->setEnabled(hasAudio);
}

AudioThemeWidget::AudioThemeWidget(QWidget* parent)
    : AudioWidget<Ui::AudioThemeWidget>(parent)
{
    connect(throwButton, &QToolButton::clicked, this, &AudioThemeWidget::throwOver);
}

AudioThemeWidget::~AudioThemeWidget() = default;

void AudioThemeWidget::throwOver()
{
    request([](QAbstractItemModel* model, QModelIndex const& index) {
        emit model->dataChanged(index, index, {SimpleAudioListModel::ThrowOverRole});
    });
}

void AudioThemeWidget::innerUpdate(QModelIndex const& index)
{
    nameLabel->setOriginalText(index.data(SimpleAudioListModel::TitleRole).toString());
    timeSlider->setTimeRange(0, index.data(SimpleAudioListModel::DurationRole).toLongLong());
    timeSlider->setTime(index.data(SimpleAudioListModel::PositionRole).toLongLong());
    timeSlider->setEnabled(index.data(SimpleAudioListModel::HasAudioRole).toBool());
}

} // namespace FilmMaker
