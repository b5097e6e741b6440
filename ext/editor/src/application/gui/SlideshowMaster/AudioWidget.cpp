#include "AudioWidget.h"

#include "AudioListModel.h"
#include "ui_AudioWidget.h"

#include "Format.h"
#include "Workaround.h"

#include <QCursor>
#include <QEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolTip>

char const* const AudioWidget::ACTION_STOP = "stop";
char const* const AudioWidget::ACTION_PLAY = "play";

namespace {

void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

AudioWidget::AudioWidget(QModelIndex const& index, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::AudioWidget)
    , m_index(index)
{
    ui->setupUi(this);
    // The thumbs only hold the trims; the highlighted range between them shows the kept part.
    m_leftBorder = ui->timeSlider->addThumb(QStringLiteral("leftCutBorder"));
    m_rightBorder = ui->timeSlider->addThumb(QStringLiteral("rightCutBorder"));
    m_leftBorder->hide();
    m_rightBorder->hide();
    m_leftBorder->setValue(ui->timeSlider->minimum());
    m_rightBorder->setValue(ui->timeSlider->maximum());
    ui->timeSlider->hide();

    connect(ui->deleteButton, &QToolButton::clicked, this, &AudioWidget::remove);
    connect(ui->volumeButton, &VSliderButton::valueChanged, this, &AudioWidget::setVolume);
    connect(ui->volumeButton, &VSliderButton::valueChanged, this, &AudioWidget::showVolumeTooltip);
    connect(ui->playButton, &QToolButton::clicked, this, &AudioWidget::togglePlaying);
    connect(ui->timeSlider, &VTimelineSlider::timeChanged, this, &AudioWidget::setPosition);
    connect(ui->leftBorderButton, &QCheckBox::stateChanged, this, &AudioWidget::toogleLeftBorder);
    connect(ui->rightBorderButton, &QCheckBox::stateChanged, this, &AudioWidget::toogleRightBorder);

    Workaround::Ui::apply(this);
}

AudioWidget::~AudioWidget()
{
    delete ui;
}

void AudioWidget::updateView()
{
    QString const name = m_index.data(AudioListModel::NameRole).toString();
    bool const playing = m_index.data(AudioListModel::PlayingRole).toBool();
    bool const current = m_index.data(AudioListModel::CurrentRole).toBool();
    bool const ready = m_index.data(AudioListModel::ReadyRole).toBool();
    int const volume = m_index.data(AudioListModel::VolumeRole).toInt();
    qlonglong const duration = m_index.data(AudioListModel::DurationRole).toLongLong();
    qlonglong const position = m_index.data(AudioListModel::PositionRole).toLongLong();
    qlonglong const start = m_index.data(AudioListModel::StartRole).toLongLong();
    qlonglong const end = m_index.data(AudioListModel::EndRole).toLongLong();

    ui->name->setOriginalText(name);

    // The preview controls belong to the row whose preview was started last.
    ui->timeSlider->setVisible(current);
    ui->leftBorderButton->setEnabled(current);
    ui->rightBorderButton->setEnabled(current);

    QVariant const shownPlaying = property("playing");
    bool const restyle = !shownPlaying.isValid() || shownPlaying.toBool() != playing;
    if (restyle) {
        ui->playButton->setProperty("action", QLatin1String(playing ? ACTION_STOP : ACTION_PLAY));
        setProperty("playing", playing);
    }

    m_volumeGuard = true;
    if (ui->volumeButton->slider()->value() != volume) {
        QSignalBlocker const blocker(ui->volumeButton);
        ui->volumeButton->setValue(volume);
    }

    m_volumeGuard = false;
    m_positionGuard = true;
    ui->timeSlider->setTimeRange(0, duration);
    ui->timeSlider->setTime(position);
    m_positionGuard = false;

    ui->playButton->setEnabled(ready);

    {
        QSignalBlocker const left(ui->leftBorderButton);
        QSignalBlocker const right(ui->rightBorderButton);
        ui->leftBorderButton->setChecked(start != 0);
        ui->rightBorderButton->setChecked(end != duration);
    }

    highlightKeptPart();
    m_leftBorder->setValue(ui->timeSlider->time2position(start));
    m_rightBorder->setValue(ui->timeSlider->time2position(end));

    ui->duration->setOriginalText(Format::time(static_cast<int>((end - start) / 1000)));

    if (restyle) {
        repolish(ui->name);
        repolish(ui->playButton);
    }
}

void AudioWidget::checkBordersValidity()
{
    if (m_rightBorder->value() < m_leftBorder->value()) {
        // Their state changes reset both thumbs and send the reset trims.
        ui->leftBorderButton->setChecked(false);
        ui->rightBorderButton->setChecked(false);
    }
}

void AudioWidget::remove()
{
    emit removeRequested(m_index);
}

void AudioWidget::togglePlaying()
{
    bool const playing = m_index.data(AudioListModel::PlayingRole).toBool();
    emit changeRequested(m_index, AudioListModel::PlayingRole, !playing);
}

void AudioWidget::setVolume(int value)
{
    if (m_volumeGuard)
        return;
    emit changeRequested(m_index, AudioListModel::VolumeRole, value);
}

void AudioWidget::showVolumeTooltip(int value)
{
    auto* slider = ui->volumeButton->findChild<QSlider*>();
    if (!slider)
        return;
    QString const text = tr("%1%").arg(4 * value);
    slider->setToolTip(text);
    QToolTip::showText(QCursor::pos(), text, slider, slider->rect());
}

void AudioWidget::setPosition(qint64 time)
{
    if (m_positionGuard)
        return;
    emit changeRequested(m_index, AudioListModel::PositionRole, time);
}

void AudioWidget::toogleLeftBorder(int state)
{
    VTimelineSlider* slider = ui->timeSlider;
    m_leftBorder->setValue(state == Qt::Checked ? slider->time2position(slider->time()) : slider->minimum());
    highlightKeptPart();
    checkBordersValidity();
    emit changeRequested(m_index, AudioListModel::StartRole, slider->position2time(m_leftBorder->value()));
}

void AudioWidget::toogleRightBorder(int state)
{
    VTimelineSlider* slider = ui->timeSlider;
    m_rightBorder->setValue(state == Qt::Checked ? slider->time2position(slider->time()) : slider->maximum());
    highlightKeptPart();
    checkBordersValidity();
    emit changeRequested(m_index, AudioListModel::EndRole, slider->position2time(m_rightBorder->value()));
}

void AudioWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void AudioWidget::highlightKeptPart()
{
    VSlider::Range kept;
    kept.first = m_leftBorder->value();
    kept.last = m_rightBorder->value();
    kept.selected = false;
    ui->timeSlider->setRanges({kept});
}
