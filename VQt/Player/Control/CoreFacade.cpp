#include "playctl/CoreFacade.h"

namespace Vorlix::Player {

// One call on the current renderer of a kind. The lock is not held during the call: the audio renderer
// calls back into the engine (for data), while engine threads holding their own locks ask this facade
// whether the output plays; one lock held across both would deadlock them.
template <class Renderer> class CoreFacade::Use
{
public:
    Use(CoreFacade& facade, Renderer* CoreFacade::*member)
        : m_facade(facade)
    {
        std::lock_guard<std::mutex> lock(facade.m_lock);
        m_renderer = facade.*member;
        m_generation = facade.m_generation;
        ++facade.m_calls[m_generation];
    }
    ~Use()
    {
        std::lock_guard<std::mutex> lock(m_facade.m_lock);
        auto const it = m_facade.m_calls.find(m_generation);
        if (--it->second == 0) {
            m_facade.m_calls.erase(it);
            m_facade.m_callEnded.notify_all();
        }
    }
    Use(Use const&) = delete;
    Use& operator=(Use const&) = delete;

    explicit operator bool() const { return m_renderer != nullptr; }
    Renderer* operator->() const { return m_renderer; }

private:
    CoreFacade& m_facade;
    Renderer* m_renderer = nullptr;
    unsigned m_generation = 0;
};

CoreFacade::CoreFacade(QObject* parent)
    : QObject(parent)
{ }

CoreFacade::~CoreFacade() = default;

void CoreFacade::setRenderers(IVideoRenderer* video, IAudioRenderer* audio)
{
    IAudioRenderer* previous = nullptr;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        previous = m_audio;
        m_video = video;
        m_audio = audio;
        unsigned const replaced = m_generation++;
        // The owner may destroy the replaced renderers once this returns.
        while (!m_calls.empty() && m_calls.begin()->first <= replaced)
            m_callEnded.wait(lock);
    }
    if (previous)
        previous->Stop();
}

void CoreFacade::clearPicture()
{
    Use<IVideoRenderer> video(*this, &CoreFacade::m_video);
    if (video)
        video->DisplayImage(nullptr);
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
    Use<IVideoRenderer> video(*this, &CoreFacade::m_video);
    if (video)
        video->DisplayImage(std::move(frame));
}

void CoreFacade::DisplayOverlayImage(RefPtr<Proc::IDataVideo> frame, AlignmentFlag alignment)
{
    Use<IVideoRenderer> video(*this, &CoreFacade::m_video);
    if (video)
        video->DisplayOverlayImage(std::move(frame), alignment);
}

void CoreFacade::PrepareForRender(unsigned width, unsigned height)
{
    Use<IVideoRenderer> video(*this, &CoreFacade::m_video);
    if (video)
        video->PrepareForRender(width, height);
}

bool CoreFacade::Initialize(IAudioDataProvider* provider)
{
    Use<IAudioRenderer> audio(*this, &CoreFacade::m_audio);
    return audio ? audio->Initialize(provider) : false;
}

void CoreFacade::SetStartingPosition(long long position)
{
    Use<IAudioRenderer> audio(*this, &CoreFacade::m_audio);
    if (audio)
        audio->SetStartingPosition(position);
}

void CoreFacade::Stop()
{
    Use<IAudioRenderer> audio(*this, &CoreFacade::m_audio);
    if (audio)
        audio->Stop();
}

bool CoreFacade::Start(IAudioRendererObserver* observer)
{
    {
        Use<IAudioRenderer> audio(*this, &CoreFacade::m_audio);
        if (audio)
            return audio->Start(observer);
    }
    // The engine waits for readiness on every start and resume while a renderer is set, and we are
    // always set: with no real output nothing else would ever report it.
    if (observer)
        observer->ReadyForUse();
    return true;
}

bool CoreFacade::IsPlaying()
{
    Use<IAudioRenderer> audio(*this, &CoreFacade::m_audio);
    return audio ? audio->IsPlaying() : false;
}

long long CoreFacade::GetCurrentPosition()
{
    Use<IAudioRenderer> audio(*this, &CoreFacade::m_audio);
    return audio ? audio->GetCurrentPosition() : 0;
}

} // namespace Vorlix::Player
