#pragma once

#include "Tools/AbstractTimelineAudioTool.h"

#include "BeatDetection/DetectionNotification.h"
#include "BeatDetection/StartDetectionRequest.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <memory>

class Ui_BeatDetectionControlPanel;

namespace BeatDetection {
class SubscriptionObject;
}

// Detects the beats of one audio clip and stores them as the clip's rhythm; then sets the minimum time between
// the beat markers the ruler shows. The detection itself (with its progress dialog) belongs to the handler of
// the start request; the tool hears only about the detection it started last.
class BeatDetectionControlEditor : public AbstractTimelineAudioTool,
                                   public PubSub::Publisher<BeatDetection::StartDetectionRequest>,
                                   public PubSub::Subscriber<BeatDetection::DetectionNotification>
{
    Q_OBJECT
public:
    explicit BeatDetectionControlEditor(QWidget* parent);
    ~BeatDetectionControlEditor() override;

    void retranslate() override;
    // A rhythm on the current clip.
    bool isApplied() const override;

    // The end of the detection started last; other states and other detections are ignored.
    void notify(BeatDetection::DetectionNotification const& notification) override;

public slots:
    void clear() override;
    void load() override;
    void apply() override;
    void reset() override;

    // Starts a detection of the current clip's audio. Without a clip or open media it sends nothing and
    // leaves the button enabled.
    void detect();

private:
    void onSliderChanged(int ms);
    void onSpinBoxChanged(double seconds);
    void onDetectClicked();
    // Stores a copy of the rhythm with the given interval as the clip's rhythm, in one clip change.
    void storeRhythm(Timeline::Clip const* clip, BeatDetection::Object const* rhythm, long long interval);
    // The clip the running detection was started for, while its timeline still holds it.
    Timeline::Clip const* detectedClip() const;

    std::unique_ptr<Ui_BeatDetectionControlPanel> ui;
    std::unique_ptr<BeatDetection::SubscriptionObject> m_subscription;
    Timeline::Clip const* m_detectedClip = nullptr;
    long long m_lastInterval = 2000; // ms
};
