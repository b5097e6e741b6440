#include "playctl/CoreFacade.h"

#include <QMutexLocker>

namespace Vorlix::Player {

CoreFacade::CoreFacade(QObject* parent)
    : QObject(parent)
{ }

CoreFacade::~CoreFacade() = default;

void CoreFacade::setRenderers(IVideoRenderer* video, IAudioRenderer* audio)
{
    QMutexLocker lock(&m_lock);
    if (m_audio)
        m_audio->Stop();
    m_video = video;
    m_audio = audio;
}

void CoreFacade::clearPicture()
{
    QMutexLocker lock(&m_lock);
    if (m_video)
        m_video->DisplayImage(nullptr);
}

void CoreFacade::HandleStatusChange(IPlayerControl::Statuses status)
{
    m_lastStatus = status;
    if (status == IPlayerControl::StatusEndOfStream)
        emit eosReached();
}

void CoreFacade::HandlePosChange(long long position)
{
    m_lastPosition = position;
    emit positionChanged();
}

void CoreFacade::DisplayImage(RefPtr<Proc::IDataVideo> frame)
{
    QMutexLocker lock(&m_lock);
    if (m_video)
        m_video->DisplayImage(std::move(frame));
}

void CoreFacade::DisplayOverlayImage(RefPtr<Proc::IDataVideo> frame, AlignmentFlag alignment)
{
    QMutexLocker lock(&m_lock);
    if (m_video)
        m_video->DisplayOverlayImage(std::move(frame), alignment);
}

void CoreFacade::PrepareForRender(unsigned width, unsigned height)
{
    QMutexLocker lock(&m_lock);
    if (m_video)
        m_video->PrepareForRender(width, height);
}

bool CoreFacade::Initialize(IAudioDataProvider* provider)
{
    QMutexLocker lock(&m_lock);
    return m_audio ? m_audio->Initialize(provider) : false;
}

void CoreFacade::SetStartingPosition(long long position)
{
    QMutexLocker lock(&m_lock);
    if (m_audio)
        m_audio->SetStartingPosition(position);
}

void CoreFacade::Stop()
{
    QMutexLocker lock(&m_lock);
    if (m_audio)
        m_audio->Stop();
}

bool CoreFacade::Start(IAudioRendererObserver* observer)
{
    {
        QMutexLocker lock(&m_lock);
        if (m_audio)
            return m_audio->Start(observer);
    }
    // The engine waits for readiness on every start and resume while a renderer is set, and we are
    // always set: with no real output nothing else would ever report it.
    if (observer)
        observer->ReadyForUse();
    return true;
}

bool CoreFacade::IsPlaying()
{
    QMutexLocker lock(&m_lock);
    return m_audio ? m_audio->IsPlaying() : false;
}

long long CoreFacade::GetCurrentPosition()
{
    QMutexLocker lock(&m_lock);
    return m_audio ? m_audio->GetCurrentPosition() : 0;
}

} // namespace Vorlix::Player
