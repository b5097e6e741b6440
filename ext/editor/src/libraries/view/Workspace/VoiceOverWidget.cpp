#include "Workspace/VoiceOverWidget.h"

#include "ui_VoiceOverWidget.h"

#include "Composition/Marker.h"
#include "Playback/Object.h"
#include "Timeline/Object.h"
#include "TrackTypes/TrackType.h"
#include "Types/String.h"

#include <QLedMatrix.h>

#include <QEvent>
#include <QIcon>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

// The model's quality value of each entry of the sample-format list.
constexpr int audioQualityValues[] = {0, 1, 2, 3, 4, 5, 6, 7};

constexpr int kCountDownFrom = 3;
constexpr int kCountDownTickMs = 1000;
constexpr int kMessageMs = 10000;

enum Page { StartPage = 0, StopPage = 1 };

} // namespace

VoiceOverWidget::VoiceOverWidget(QWidget* parent)
    : PubSub::Agent("VoiceOverWidget")
    , QWidget(parent)
    , m_ui(std::make_unique<Ui_VoiceOverWidget>())
    , m_countdownTimer(new QTimer(this))
    , m_messageTimer(new QTimer(this))
{
    m_ui->setupUi(this);
    m_ui->stackedWidget->takePages();
    m_ui->errorLabel->hide();
    m_countdownTimer->setObjectName(QStringLiteral("countdownTimer"));
    m_messageTimer->setObjectName(QStringLiteral("messageTimer"));
    m_messageTimer->setSingleShot(true);

    connect(m_ui->volumeSlider, &QSlider::valueChanged, this,
        [this](int value) { m_ui->volumeSlider->setToolTip(QStringLiteral("%1%").arg(value)); });
    connect(m_countdownTimer, &QTimer::timeout, this, &VoiceOverWidget::onCountdownTimeout);
    connect(m_messageTimer, &QTimer::timeout, m_ui->errorLabel, &QWidget::hide);

    PubSub::Subscriber<Capture::AudioDeviceListNotification>::subscribeAll(Capture::AudioView::objectTypeName());
    // The capture controller answers at once: the list is filled when the constructor returns.
    PubSub::Publisher<Capture::AudioDeviceListRequest>::publish(Capture::AudioDeviceListRequest());
}

VoiceOverWidget::~VoiceOverWidget()
{
    // The hooks that the removals below call must not act on a page that is going.
    m_destroying = true;
    m_countdownTimer->stop();
    m_messageTimer->stop();
    // The count-down's observers would otherwise keep a record that dies with the page.
    removeCountDown();
    if (audioObserved())
        Capture::AudioView::doRemove(&m_audio);
}

void VoiceOverWidget::init()
{
    if (audioObserved())
        return;
    m_audio.deviceId = m_ui->devicesComboBox->currentData().toString().toStdString();
    m_audio.metering = isVisible();
    // The capture controller takes the record as its owner; the page observes it from then on.
    Capture::AudioView::doAdd(&m_audio, false);
}

void VoiceOverWidget::setPlayback(Playback::Object const* playback)
{
    if (Playback::Object const* current = this->playback())
        Playback::Details::ObjectViewBase::forget(current);
    if (playback)
        Playback::Details::ObjectViewBase::observe(playback);
}

void VoiceOverWidget::setTimeline(Timeline::Object const* timeline)
{
    m_timeline = timeline;
}

void VoiceOverWidget::notify(Capture::AudioDeviceListNotification const& notification)
{
    stop();
    QComboBox* devices = m_ui->devicesComboBox;
    devices->hidePopup();
    const QString previousId = devices->currentData().toString();
    const QString previousName = devices->currentText();

    // Every index change of the rebuild reaches deviceChanged, so the record's device follows the list.
    devices->clear();
    for (std::string const& id : notification.ids) {
        auto name = notification.names.find(id);
        devices->addItem(QIcon(), QString::fromStdString(name != notification.names.end() ? name->second : id),
            QString::fromStdString(id));
    }
    if (devices->count() > 0) {
        const int previous = devices->findData(previousId);
        devices->setCurrentIndex(previous >= 0 ? previous : 0);
    }
    if (!previousId.isEmpty() && devices->currentData().toString() != previousId)
        showMessage(tr("Device %1 has been disconnected").arg(previousName));
    m_ui->volumeSlider->setEnabled(devices->count() > 0);
}

void VoiceOverWidget::audioChanged()
{
    if (m_destroying)
        return;
    // The controller reads the device's volume back, so changes made elsewhere show here.
    if (m_audio.volume != m_ui->volumeSlider->value())
        m_ui->volumeSlider->setValue(m_audio.volume);
    updatePeakMeter();
}

void VoiceOverWidget::captureStarted()
{
    if (m_destroying)
        return;
    m_ui->errorLabel->hide();
}

void VoiceOverWidget::captureStopped()
{
    if (m_destroying)
        return;
    setPlaybackState(Playback::Object::Stopped);
    m_countdownTimer->stop();
    m_ui->stackedWidget->setCurrentIndex(StartPage);
    removeCountDown();
    enableControls(true);
}

void VoiceOverWidget::captureErrored()
{
    if (m_destroying)
        return;
    captureStopped();
    showMessage(m_audio.errorString ? QString(*m_audio.errorString) : QString());
}

void VoiceOverWidget::playbackStopped()
{
    if (m_destroying)
        return;
    stop();
}

void VoiceOverWidget::playbackStarted()
{
    if (m_destroying)
        return;
    stop();
}

void VoiceOverWidget::positionChanged()
{
    if (m_destroying || !m_waitingForPlayback)
        return;
    // Cleared first: a recording that fails at once stops the playback, whose hook must find the wait over.
    m_waitingForPlayback = false;
    const int index = m_ui->audioQualityComboBox->currentIndex();
    {
        auto chain = Capture::AudioView::change(&m_audio);
        if (index >= 0 && index < static_cast<int>(std::size(audioQualityValues)))
            chain->quality = audioQualityValues[index];
        chain->state = Capture::Audio::Recording;
    }
    removeCountDown();
}

void VoiceOverWidget::start()
{
    setState(Capture::Audio::Idle);
    Playback::Object const* playback = this->playback();
    if (playback && playback->state == Playback::Object::Playing)
        setPlaybackState(Playback::Object::Stopped);
    m_ui->stackedWidget->setCurrentIndex(StopPage);
    m_count = m_initialCount = kCountDownFrom;
    showCountDown(m_count);
    m_countdownTimer->start(kCountDownTickMs);
    enableControls(false);
    setState(Capture::Audio::Preparing);

    // Recording never starts behind the end of the main track.
    playback = this->playback();
    if (m_timeline && playback && playback->position) {
        const long long end = m_timeline->trackDuration(m_timeline->trackTiming(TrackTypes::MainVideo));
        if (playback->position->position > end) {
            auto chain = Composition::MarkerView::change(playback->position);
            chain->position = end;
        }
    }
}

void VoiceOverWidget::stop()
{
    if (!audioObserved())
        return;
    const bool wasRecording = m_audio.state == Capture::Audio::Recording;
    // The wait for the playback ends here too, except for the start of the playback the page asked for.
    if (m_countdownTimer->isActive() || (m_waitingForPlayback && !m_startingPlayback))
        cancelCountDown();
    if (wasRecording)
        setState(Capture::Audio::Idle);
}

void VoiceOverWidget::onCountdownTimeout()
{
    const int before = m_count--;
    if (before >= 2) {
        showCountDown(m_count);
        return;
    }
    m_count = m_initialCount;
    emit audioCaptureRequested();
    m_countdownTimer->stop();
    m_waitingForPlayback = true;
    Playback::Object const* playback = this->playback();
    if (!playback || (!playback->video && !playback->audio)) {
        // Nothing can play, so no position update would ever start the recording.
        cancelCountDown();
        return;
    }
    const bool outer = std::exchange(m_startingPlayback, true);
    setPlaybackState(Playback::Object::Playing);
    m_startingPlayback = outer;
}

void VoiceOverWidget::deviceChanged(int index)
{
    if (!audioObserved())
        return;
    if (m_audio.state == Capture::Audio::Recording)
        stop();
    auto chain = Capture::AudioView::change(&m_audio);
    chain->deviceId = m_ui->devicesComboBox->itemData(index).toString().toStdString();
}

void VoiceOverWidget::setVolume(int value)
{
    if (!audioObserved() || value == m_audio.volume)
        return;
    auto chain = Capture::AudioView::change(&m_audio);
    chain->volume = value;
}

void VoiceOverWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        const int quality = m_ui->audioQualityComboBox->currentIndex();
        // The form's texts come back in their design state; a shown message and the volume tooltip stay.
        const QString message = m_ui->errorLabel->text();
        m_ui->retranslateUi(this);
        m_ui->audioQualityComboBox->setCurrentIndex(quality);
        m_ui->errorLabel->setText(message);
        m_ui->volumeSlider->setToolTip(QStringLiteral("%1%").arg(m_ui->volumeSlider->value()));
    }
    QWidget::changeEvent(event);
}

void VoiceOverWidget::showEvent(QShowEvent* event)
{
    setMetering(true);
    QWidget::showEvent(event);
}

void VoiceOverWidget::hideEvent(QHideEvent* event)
{
    stop();
    setMetering(false);
    QWidget::hideEvent(event);
}

Playback::Object const* VoiceOverWidget::playback() const
{
    auto const& known = Playback::Details::ObjectViewBase::knownObjects();
    return known.empty() ? nullptr : known.begin()->first;
}

bool VoiceOverWidget::audioObserved() const
{
    return Capture::AudioView::audioIsObserved(&m_audio);
}

void VoiceOverWidget::setState(int state)
{
    if (!audioObserved())
        return;
    auto chain = Capture::AudioView::change(&m_audio);
    chain->state = state;
}

void VoiceOverWidget::setMetering(bool metering)
{
    if (m_destroying || !audioObserved() || m_audio.metering == metering)
        return;
    auto chain = Capture::AudioView::change(&m_audio);
    chain->metering = metering;
}

void VoiceOverWidget::setPlaybackState(int state)
{
    Playback::Object const* playback = this->playback();
    if (!playback || playback->state == state)
        return;
    auto chain = Playback::Details::ObjectViewBase::change(playback);
    chain->state = static_cast<Playback::Object::State>(state);
}

void VoiceOverWidget::showCountDown(int value)
{
    if (Capture::Details::CountDownViewBase::countDownIsOwned(&m_countDown)) {
        auto chain = Capture::Details::CountDownViewBase::change(&m_countDown);
        chain->value = value;
        return;
    }
    m_countDown.value = value;
    Capture::Details::CountDownViewBase::doAdd(&m_countDown, true);
}

void VoiceOverWidget::removeCountDown()
{
    if (Capture::Details::CountDownViewBase::countDownIsOwned(&m_countDown))
        Capture::Details::CountDownViewBase::doRemove(&m_countDown);
}

void VoiceOverWidget::cancelCountDown()
{
    m_countdownTimer->stop();
    m_waitingForPlayback = false;
    removeCountDown();
    m_ui->stackedWidget->setCurrentIndex(StartPage);
    enableControls(true);
    setState(Capture::Audio::Idle);
}

void VoiceOverWidget::showMessage(QString const& text)
{
    m_ui->errorLabel->setText(text);
    m_ui->errorLabel->show();
    m_messageTimer->start(kMessageMs);
}

void VoiceOverWidget::enableControls(bool enabled)
{
    m_ui->devicesComboBox->setEnabled(enabled);
    m_ui->audioQualityComboBox->setEnabled(enabled);
}

void VoiceOverWidget::updatePeakMeter()
{
    QLedMatrix* meter = m_ui->peakValue;
    const int rows = meter->rowCount();
    const int columns = meter->columnCount();
    const double peak = std::clamp(m_audio.peakValue, 0.0, 1.0);
    // The active colour grows from the last row as the level rises.
    const int firstActive = rows - static_cast<int>(peak * rows + 0.5);
    const unsigned int idle = m_peakIdleColor.rgba();
    const unsigned int active = m_peakActiveColor.rgba();
    QVector<QVector<unsigned int>> map(columns, QVector<unsigned int>(rows));
    for (auto& column : map) {
        for (int row = 0; row < rows; ++row)
            column[row] = row < firstActive ? idle : active;
    }
    meter->clear();
    meter->setColorMap(map);
}
