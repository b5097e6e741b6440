#pragma once

#include "BeatDetection/StartDetectionRequest.h"
#include "Playback/View.h"
#include "PubSub/Subscriber.h"
#include "Timeline/View.h"

#include <QObject>
#include <QPointer>

class BeatDetectionHelper;
class QWidget;

// Answers the beat panel's start requests: runs a detection helper on the panel's own subscription
// object, so that the panel hears the result itself, and shows a cancellable progress dialog from the
// first progress on until the detection ends.
class BeatDetectionHandler : public QObject,
                             public Timeline::View,
                             public Playback::View,
                             public PubSub::Subscriber<BeatDetection::StartDetectionRequest>
{
    Q_OBJECT
public:
    class ProgressHelper;

    explicit BeatDetectionHandler(QWidget* parent);
    ~BeatDetectionHandler() override;

    void setPlayback(Playback::Object const* playback);
    void setTimeline(Timeline::Object const* timeline);

    void notify(BeatDetection::StartDetectionRequest const& request) override;

    // The detection started last, while it is alive.
    BeatDetectionHelper* currentHelper() const;

public slots:
    void controlBeatHelperState();
    void processProgress(int percent);

private:
    friend class ProgressHelper;

    QPointer<ProgressHelper> m_progress;
    QPointer<BeatDetectionHelper> m_helper;
    QWidget* m_parentWidget;
    Playback::Object const* m_playback = nullptr;
    Timeline::Object const* m_timeline = nullptr;
};
