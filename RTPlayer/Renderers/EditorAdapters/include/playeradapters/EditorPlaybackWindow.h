#pragma once

#include <mediahub/IEffect.h>
#include <rtvideogl/VideoPlaybackOpenglWindow.h>

namespace Vorlix::Player::Adapter {

// The player window as the editor uses it: it says once when its OpenGL surface is ready, and it
// takes frames that still live in memory (it uploads them itself), so callers need not know
// whether their stream ends with an upload step.
class VideoPlaybackOpenglWindow : public Player::VideoPlaybackOpenglWindow
{
    Q_OBJECT

public:
    explicit VideoPlaybackOpenglWindow(QWidget* parent);
    ~VideoPlaybackOpenglWindow() override;

    void DisplayImage(RefPtr<Proc::IDataVideo> frame) override;
    void DisplayOverlayImage(RefPtr<Proc::IDataVideo> frame, AlignmentFlag alignment) override;

    bool isInitialized() const { return m_initialized; }

signals:
    void initialized();

protected:
    void exposeEvent(QExposeEvent* event) override;

private:
    RefPtr<Proc::IDataVideo> uploaded(const RefPtr<Proc::IDataVideo>& frame);

    bool m_initialized = false;
    RefPtr<Proc::IEffectVideo> m_converter;
};

} // namespace Vorlix::Player::Adapter
