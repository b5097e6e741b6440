#include "Analysis/SceneDetectionHelper.h"

SceneDetectionHelper::SceneDetectionHelper(
    Types::String const& path, double threshold, qint64 minLengthMs, qint64 maxLengthMs, QObject* parent)
    : PubSub::Agent("SceneDetectionHelper")
    , AbstractAnalyzeHelper(parent)
    , m_path(path)
    , m_threshold(threshold)
    , m_minLength(minLengthMs)
    , m_maxLength(maxLengthMs)
    , m_subscription(new VideoAnalysis::SubscriptionObject)
{ }

SceneDetectionHelper::~SceneDetectionHelper()
{
    // A closed wizard stops the analyses it started.
    if (m_state == Progress::Running)
        cancel();
}

void SceneDetectionHelper::start()
{
    if (m_state == Progress::Running)
        return;
    m_state = Progress::Running;
    subscribe(m_subscription.data());
    publish(VideoAnalysis::FileSceneDetectRequest(m_subscription.data(), &m_path));
}

void SceneDetectionHelper::cancel()
{
    publish(VideoAnalysis::CancelRequest(m_subscription.data()));
}

void SceneDetectionHelper::notify(VideoAnalysis::SceneDetectionNotification const& notification)
{
    switch (notification.state) {
    case Progress::Failed:
    case Progress::Cancelled:
        unsubscribe(m_subscription.data());
        break;
    case Progress::Running:
        m_progress = int(notification.progress * 100 + 0.5);
        emit progress(m_progress);
        break;
    case Progress::Finished:
        addSceneStarts(notification.scenes, m_threshold, m_minLength, m_maxLength, m_sceneTimes);
        m_progress = 100;
        break;
    default:
        break;
    }
    if (notification.state != m_state) {
        m_state = notification.state;
        emit stateChanged(m_state);
    }
}

void SceneDetectionHelper::addSceneStarts(VideoAnalysis::SceneMap const& scenes, double threshold, qint64 minLengthMs,
    qint64 maxLengthMs, std::set<qint64>& times)
{
    qint64 last = 0;
    for (auto const& [time, value] : scenes) {
        qint64 const gap = time - last;
        if (gap > minLengthMs && ((value >= threshold && gap < maxLengthMs) || gap > maxLengthMs)) {
            times.insert(time);
            last = time;
        }
    }
}
