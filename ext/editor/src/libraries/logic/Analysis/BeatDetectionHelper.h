#pragma once

#include "Analysis/AbstractAnalyzeHelper.h"
#include "BeatDetection/ControlRequests.h"
#include "BeatDetection/DetectBeatsFromFileRequest.h"
#include "BeatDetection/DetectRequest.h"
#include "BeatDetection/DetectionNotification.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Types/String.h"

#include <QSharedPointer>

#include <memory>

namespace BeatDetection {
class Object;
}
namespace Media {
class Audio;
}

// Finds the beats of an audio description or of a file through the beat-detection controller and keeps
// the result for its owner. A helper destroyed while running cancels its detection. GUI thread only.
class BeatDetectionHelper
    : public AbstractAnalyzeHelper,
      public PubSub::Publisher<BeatDetection::DetectRequest, BeatDetection::CancelRequest, BeatDetection::PauseRequest,
          BeatDetection::ResumeRequest, BeatDetection::DetectBeatsFromFileRequest>,
      public PubSub::Subscriber<BeatDetection::DetectionNotification>
{
    Q_OBJECT
public:
    explicit BeatDetectionHelper(QObject* parent = nullptr);
    explicit BeatDetectionHelper(Media::Audio const* audio, QObject* parent = nullptr);
    // A local audio or video file.
    explicit BeatDetectionHelper(Types::String const& path, QObject* parent = nullptr);
    // Routes by a subscription object its caller keeps; a null one leaves the helper without routing.
    explicit BeatDetectionHelper(BeatDetection::SubscriptionObject const* subscription, QObject* parent = nullptr);
    ~BeatDetectionHelper() override;

    void start() override;
    void cancel() override;
    void resume() override;
    void pause() override;

    void notify(BeatDetection::DetectionNotification const& notification) override;

    void setAudio(Media::Audio const* audio) { m_audio = audio; }
    Media::Audio const* audio() const { return m_audio; }
    Types::String const& path() const { return m_path; }
    BeatDetection::SubscriptionObject const* subscription() const { return m_subscription.get(); }

    // A new copy of the beats found, for the caller to own; null when none were found.
    BeatDetection::Object* rhythmObject() const;

private:
    void stopListening();

    Types::String m_path;
    Media::Audio const* m_audio = nullptr;
    std::unique_ptr<BeatDetection::Object const> m_result;
    QSharedPointer<BeatDetection::SubscriptionObject const> m_subscription;
    PubSub::Object const* m_listening = nullptr;
};
