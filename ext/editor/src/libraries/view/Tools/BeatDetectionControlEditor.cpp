#include "Tools/BeatDetectionControlEditor.h"

#include "ui_BeatDetectionControlPanel.h"

#include "BeatDetection/Object.h"
#include "BeatDetection/SubscriptionObject.h"
#include "Composition/Object.h"
#include "Dialog.h"
#include "Editor/Object.h"
#include "Media/File.h"
#include "Message/View.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <QSignalBlocker>
#include <QTimer>

#include <glog/logging.h>

BeatDetectionControlEditor::BeatDetectionControlEditor(QWidget* parent)
    : PubSub::Agent("BeatDetectionControlEditor")
    , AbstractTimelineAudioTool(parent)
    , ui(std::make_unique<Ui_BeatDetectionControlPanel>())
{
    ui->setupUi(this);
    ui->stackedWidget->takePages();
    ui->stackedWidget->setCurrentWidget(ui->detectPage);
    connect(ui->accuracySlider, &QSlider::valueChanged, this, &BeatDetectionControlEditor::onSliderChanged);
    connect(ui->accuracySpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
        &BeatDetectionControlEditor::onSpinBoxChanged);
    reset();
    connect(ui->detect, &QPushButton::clicked, this, &BeatDetectionControlEditor::onDetectClicked);
}

BeatDetectionControlEditor::~BeatDetectionControlEditor()
{
    if (m_subscription)
        unsubscribe(m_subscription.get());
}

void BeatDetectionControlEditor::retranslate()
{
    ui->retranslateUi(this);
}

bool BeatDetectionControlEditor::isApplied() const
{
    Timeline::Clip const* clip = currentClip();
    return clip && clip->rhythm;
}

void BeatDetectionControlEditor::onSliderChanged(int ms)
{
    {
        QSignalBlocker blocker(ui->accuracySpinBox);
        ui->accuracySpinBox->setValue(ms / 1000.0);
    }
    ui->accuracySlider->setToolTip(ui->accuracySpinBox->text());
    scheduleApply();
}

void BeatDetectionControlEditor::onSpinBoxChanged(double seconds)
{
    {
        QSignalBlocker blocker(ui->accuracySlider);
        ui->accuracySlider->setValue(static_cast<int>(seconds * 1000));
    }
    ui->accuracySlider->setToolTip(ui->accuracySpinBox->text());
    scheduleApply();
}

void BeatDetectionControlEditor::onDetectClicked()
{
    ui->detect->setEnabled(false);
    detect();
}

void BeatDetectionControlEditor::detect()
{
    Timeline::Clip const* clip = currentClip();
    if (!clip || !clip->file || !clip->file->composition) {
        // Nothing was started, so no notification will come to give the button back.
        ui->detect->setEnabled(true);
        return;
    }
    if (m_subscription)
        unsubscribe(m_subscription.get());
    m_subscription = std::make_unique<BeatDetection::SubscriptionObject>();
    m_detectedClip = clip;
    subscribe(m_subscription.get());
    publish(BeatDetection::StartDetectionRequest(m_subscription.get(), clip->file->composition->audio));
}

Timeline::Clip const* BeatDetectionControlEditor::detectedClip() const
{
    Timeline::Object const* timeline = editor()->timeline;
    if (!m_detectedClip || !timeline || !timeline->clips.count(m_detectedClip))
        return nullptr;
    return m_detectedClip;
}

void BeatDetectionControlEditor::notify(BeatDetection::DetectionNotification const& notification)
{
    using State = BeatDetection::DetectionNotification;
    if (!m_subscription || notification.object != m_subscription.get())
        return;
    if (notification.state != State::Failed && notification.state != State::Cancelled
        && notification.state != State::Finished)
        return;
    ui->detect->setEnabled(true);
    unsubscribe(m_subscription.get());
    Timeline::Clip const* target = detectedClip();
    m_detectedClip = nullptr;

    if (notification.result) {
        // The selection may have moved on during the detection: the beats belong to the analysed clip only.
        if (!target) {
            LOG(WARNING) << "Beat detection result dropped: the analysed clip is no longer on the timeline";
            return;
        }
        storeRhythm(target, notification.result, ui->accuracySlider->value());
        return;
    }
    if (notification.state == State::Cancelled)
        return;
    // Out of the notification's delivery: the warning runs a modal loop.
    QTimer::singleShot(0, this, [] {
        Dialog::showWarning(tr("No beats detected"), tr("Could not detect any beats in the selected audio file."));
    });
}

void BeatDetectionControlEditor::storeRhythm(
    Timeline::Clip const* clip, BeatDetection::Object const* rhythm, long long interval)
{
    Timeline::View* view = agent();
    if (!view)
        return;
    auto* stored = new BeatDetection::Object(*rhythm);
    stored->interval = interval;
    auto chain = static_cast<Message::View<Timeline::Clip>*>(view)->change(clip);
    chain->rhythm = stored;
}

void BeatDetectionControlEditor::load()
{
    Timeline::Clip const* clip = currentClip();
    if (!clip || !clip->rhythm) {
        ui->stackedWidget->setCurrentWidget(ui->detectPage);
        return;
    }
    ui->stackedWidget->setCurrentWidget(ui->accuracyPage);
    if (clip->rhythm->interval != m_lastInterval) {
        ui->accuracySlider->setValue(static_cast<int>(clip->rhythm->interval));
        m_lastInterval = clip->rhythm->interval;
    }
}

void BeatDetectionControlEditor::apply()
{
    Timeline::Clip const* clip = currentClip();
    if (!clip || !clip->file || !clip->file->composition || !clip->rhythm)
        return;
    long long const value = ui->accuracySlider->value();
    if (value == clip->rhythm->interval)
        return;
    m_lastInterval = value;
    storeRhythm(clip, clip->rhythm, value);
}

void BeatDetectionControlEditor::clear()
{
    Timeline::Clip const* clip = currentClip();
    Timeline::View* view = agent();
    if (clip && clip->rhythm && view) {
        auto chain = static_cast<Message::View<Timeline::Clip>*>(view)->change(clip);
        chain->rhythm = nullptr;
    }
    QSignalBlocker sliderBlocker(ui->accuracySlider);
    QSignalBlocker spinBoxBlocker(ui->accuracySpinBox);
    ui->accuracySlider->setValue(2000);
    ui->accuracySpinBox->setValue(2.0);
}

void BeatDetectionControlEditor::reset()
{
    m_lastInterval = 2000;
    ui->accuracySlider->setValue(2000);
}
