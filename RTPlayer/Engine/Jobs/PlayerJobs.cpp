#include "rtengine/PlayerJobs.h"

#include "rtengine/PlayerCoreImpl.h"

namespace Vorlix::Player {

StopInternalJob::StopInternalJob(RefPtr<PlayerCoreImpl> core)
    : ThreadJobBase(GUID)
    , m_core(std::move(core))
{ }
StopInternalJob::~StopInternalJob() = default;

void StopInternalJob::DoJob()
{
    m_core->StopInternal(true, true);
}

SetPositionJob::SetPositionJob(RefPtr<PlayerCoreImpl> core, long long position)
    : ThreadJobBase(GUID)
    , m_core(std::move(core))
    , m_position(position)
{ }
SetPositionJob::~SetPositionJob() = default;

void SetPositionJob::DoJob()
{
    m_core->SetPositionSync(m_position);
    m_core->EnablePositionNotification();
    m_core->NotifyOfPositionChange();
}

PlayControlJob::PlayControlJob(RefPtr<PlayerCoreImpl> core, unsigned action)
    : ThreadJobBase(GUID)
    , m_core(std::move(core))
    , m_action(action)
{ }
PlayControlJob::~PlayControlJob() = default;

void PlayControlJob::DoJob()
{
    switch (m_action) {
    case ActionStart:
        m_core->StartSync();
        break;
    case ActionStop:
        m_core->StopSync();
        break;
    case ActionPrevFrame:
        m_core->GoToPrevFrameSync();
        break;
    case ActionNextFrame:
        m_core->GoToNextFrameSync();
        break;
    case ActionFirstFrame:
        m_core->GoToFirstFrameSync();
        break;
    case ActionLastFrame:
        m_core->GoToLastFrameSync();
        break;
    case ActionRereadLastImage:
        m_core->RereadLastImageAndDisplaySync();
        break;
    default:
        break;
    }
}

SetStreamAudioJob::SetStreamAudioJob(RefPtr<PlayerCoreImpl> core, RefPtr<Proc::IStreamAudio> stream)
    : ThreadJobBase(GUID)
    , m_core(std::move(core))
    , m_stream(std::move(stream))
{ }
SetStreamAudioJob::~SetStreamAudioJob() = default;

void SetStreamAudioJob::DoJob()
{
    m_core->SetStreamSync(m_stream);
}

SetStreamVideoJob::SetStreamVideoJob(RefPtr<PlayerCoreImpl> core, RefPtr<Proc::IStreamVideo> stream)
    : ThreadJobBase(GUID)
    , m_core(std::move(core))
    , m_stream(std::move(stream))
{ }
SetStreamVideoJob::~SetStreamVideoJob() = default;

void SetStreamVideoJob::DoJob()
{
    m_core->SetStreamSync(m_stream);
}

SetStreamsJob::SetStreamsJob(
    RefPtr<PlayerCoreImpl> core, RefPtr<Proc::IStreamVideo> video, RefPtr<Proc::IStreamAudio> audio)
    : ThreadJobBase(GUID)
    , m_core(std::move(core))
    , m_video(std::move(video))
    , m_audio(std::move(audio))
{ }
SetStreamsJob::~SetStreamsJob() = default;

void SetStreamsJob::DoJob()
{
    m_core->SetStreamsSync(m_video, m_audio);
}

SetImageJob::SetImageJob(RefPtr<PlayerCoreImpl> core, RefPtr<Proc::IDataVideo> frame)
    : ThreadJobBase(GUID)
    , m_core(std::move(core))
    , m_frame(std::move(frame))
{ }
SetImageJob::~SetImageJob() = default;

void SetImageJob::DoJob()
{
    m_core->SetImageSync(m_frame);
}

} // namespace Vorlix::Player
