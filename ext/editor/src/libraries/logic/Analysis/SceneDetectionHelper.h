#pragma once

#include "Analysis/AbstractAnalyzeHelper.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Types/String.h"
#include "VideoAnalysis/FileSceneDetectRequest.h"
#include "VideoAnalysis/SceneDetectionNotification.h"

#include <QSharedPointer>

#include <set>

// Finds the scene starts of a video file: asks the video-analysis controller for the frame differences and
// keeps the frames that begin a scene by the threshold and the scene-length bounds. A scene analysis cannot be
// paused, so pause() and resume() do nothing.
class SceneDetectionHelper
    : public AbstractAnalyzeHelper,
      public PubSub::Publisher<VideoAnalysis::FileSceneDetectRequest, VideoAnalysis::CancelRequest>,
      public PubSub::Subscriber<VideoAnalysis::SceneDetectionNotification>
{
    Q_OBJECT
public:
    // threshold: the difference (percent) from which a frame is a cut; minLengthMs and maxLengthMs bound the
    // scenes.
    SceneDetectionHelper(
        Types::String const& path, double threshold, qint64 minLengthMs, qint64 maxLengthMs, QObject* parent = nullptr);
    // A running analysis is cancelled.
    ~SceneDetectionHelper() override;

    void start() override;
    void cancel() override;
    void resume() override { }
    void pause() override { }

    // Scene starts in milliseconds; never time 0.
    std::set<qint64> sceneTimes() const { return m_sceneTimes; }

    void notify(VideoAnalysis::SceneDetectionNotification const& notification) override;

    // Adds to `times` the frames of `scenes` that begin a scene: more than minLengthMs after the previous start
    // (or time 0), and either at least `threshold` strong and less than maxLengthMs after it, or more than
    // maxLengthMs after it whatever its value.
    static void addSceneStarts(VideoAnalysis::SceneMap const& scenes, double threshold, qint64 minLengthMs,
        qint64 maxLengthMs, std::set<qint64>& times);

private:
    Types::String m_path;
    double m_threshold;
    qint64 m_minLength; // ms
    qint64 m_maxLength; // ms
    std::set<qint64> m_sceneTimes;
    QSharedPointer<VideoAnalysis::SubscriptionObject const> m_subscription;
};
