#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include <QObject>

#include <corebase/RefCountable.h>
#include <rtengine/IAudioRenderer.h>
#include <rtengine/IPlayerEventObserver.h>
#include <rtengine/IVideoRenderer.h>

namespace Vorlix::Player {

// What the engine sees as its renderers and its observer: forwards renderer calls to whatever
// renderers were set last (not owned) and turns engine notifications into signals. Once setRenderers
// returns, no call is in progress on the renderers it replaced.
class CoreFacade : public QObject, public RefCountImpl<IVideoRenderer, IAudioRenderer>, public IPlayerEventObserver
{
    Q_OBJECT

public:
    explicit CoreFacade(QObject* parent = nullptr);
    ~CoreFacade() override;

    void setRenderers(IVideoRenderer* video, IAudioRenderer* audio);
    // Shows an empty picture on the video renderer, if any.
    void clearPicture();
    long long lastPosition() const { return m_lastPosition; }
    IPlayerControl::Statuses lastStatus() const { return m_lastStatus; }

    // IPlayerEventObserver (engine threads)
    void HandleStatusChange(IPlayerControl::Statuses status) override;
    void HandlePosChange(long long position) override;

    // IVideoRenderer
    void DisplayImage(RefPtr<Proc::IDataVideo> frame) override;
    void DisplayOverlayImage(RefPtr<Proc::IDataVideo> frame, AlignmentFlag alignment) override;
    void PrepareForRender(unsigned width, unsigned height) override;

    // IAudioRenderer
    bool Initialize(IAudioDataProvider* provider) override;
    void SetStartingPosition(long long position) override;
    void Stop() override;
    // Without a renderer it reports readiness at once, so a start or resume still reaches playing.
    bool Start(IAudioRendererObserver* observer) override;
    bool IsPlaying() override;
    long long GetCurrentPosition() override;

signals:
    void positionChanged();
    void eosReached();

private:
    template <class Renderer> class Use;

    std::atomic<long long> m_lastPosition {0};
    std::atomic<IPlayerControl::Statuses> m_lastStatus {IPlayerControl::StatusStopped};
    // Guards the renderers and the count of calls in progress, never a call itself.
    // Standard primitives, whose hand-offs the thread checker sees.
    std::mutex m_lock;
    std::condition_variable m_callEnded;
    IVideoRenderer* m_video = nullptr;
    IAudioRenderer* m_audio = nullptr;
    unsigned m_generation = 0; // counts setRenderers calls
    std::map<unsigned, int> m_calls; // calls in progress by the generation of their renderer
};

} // namespace Vorlix::Player
