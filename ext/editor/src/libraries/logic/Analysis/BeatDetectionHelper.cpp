#include "Analysis/BeatDetectionHelper.h"

#include "BeatDetection/Object.h"
#include "Serialize/Cloner.h"

namespace {

QSharedPointer<BeatDetection::SubscriptionObject const> ownSubscription()
{
    return QSharedPointer<BeatDetection::SubscriptionObject const>(new BeatDetection::SubscriptionObject);
}

} // namespace

BeatDetectionHelper::BeatDetectionHelper(QObject* parent)
    : PubSub::Agent("BeatDetectionHelper")
    , AbstractAnalyzeHelper(parent)
    , m_subscription(ownSubscription())
{ }

BeatDetectionHelper::BeatDetectionHelper(Media::Audio const* audio, QObject* parent)
    : PubSub::Agent("BeatDetectionHelper")
    , AbstractAnalyzeHelper(parent)
    , m_audio(audio)
    , m_subscription(ownSubscription())
{ }

BeatDetectionHelper::BeatDetectionHelper(Types::String const& path, QObject* parent)
    : PubSub::Agent("BeatDetectionHelper")
    , AbstractAnalyzeHelper(parent)
    , m_path(path)
    , m_subscription(ownSubscription())
{ }

BeatDetectionHelper::BeatDetectionHelper(BeatDetection::SubscriptionObject const* subscription, QObject* parent)
    : PubSub::Agent("BeatDetectionHelper")
    , AbstractAnalyzeHelper(parent)
{
    // Borrowed: the caller keeps it.
    if (subscription)
        m_subscription.reset(subscription, [](BeatDetection::SubscriptionObject const*) {});
}

BeatDetectionHelper::~BeatDetectionHelper()
{
    if (m_state == Progress::Running)
        cancel();
    stopListening();
}

void BeatDetectionHelper::stopListening()
{
    // By the address taken at the start: a borrowed subscription object may be gone by now.
    if (m_listening)
        unsubscribe(m_listening);
    m_listening = nullptr;
}

void BeatDetectionHelper::start()
{
    if (m_state == Progress::Running)
        return;
    m_state = Progress::Running;
    if (m_subscription && !m_listening) {
        m_listening = m_subscription.get();
        subscribe(m_listening);
    }
    if (m_audio)
        publish(BeatDetection::DetectRequest(m_subscription.get(), m_audio));
    else if (!m_path.isEmpty())
        publish(BeatDetection::DetectBeatsFromFileRequest(m_subscription.get(), &m_path));
}

void BeatDetectionHelper::cancel()
{
    publish(BeatDetection::CancelRequest(m_subscription.get()));
}

void BeatDetectionHelper::pause()
{
    publish(BeatDetection::PauseRequest(m_subscription.get()));
}

void BeatDetectionHelper::resume()
{
    publish(BeatDetection::ResumeRequest(m_subscription.get()));
}

void BeatDetectionHelper::notify(BeatDetection::DetectionNotification const& notification)
{
    auto const state = static_cast<Progress::State>(notification.state);
    switch (state) {
    case Progress::Running:
        m_progress = static_cast<int>(notification.progress * 100 + 0.5);
        emit progress(m_progress);
        break;
    case Progress::Failed:
    case Progress::Cancelled:
        stopListening();
        break;
    case Progress::Finished:
        // The result is handed over to this helper.
        m_result.reset(notification.result);
        m_progress = 100;
        stopListening();
        break;
    default:
        break;
    }
    if (state != m_state) {
        m_state = state;
        emit stateChanged(m_state);
    }
}

BeatDetection::Object* BeatDetectionHelper::rhythmObject() const
{
    if (!m_result)
        return nullptr;
    Serialize::Cloner cloner;
    return cloner.clone(m_result.get());
}
