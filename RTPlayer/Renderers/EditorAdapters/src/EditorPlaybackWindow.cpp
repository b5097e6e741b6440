#include "playeradapters/EditorPlaybackWindow.h"

#include <QExposeEvent>

#include <formatconf/PixFmt.h>
#include <glmanager/DataVideoOGL.h>
#include <libSettings/SettingsEffects.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

namespace Vorlix::Player::Adapter {

VideoPlaybackOpenglWindow::VideoPlaybackOpenglWindow(QWidget* parent)
    : Player::VideoPlaybackOpenglWindow(parent)
{ }

VideoPlaybackOpenglWindow::~VideoPlaybackOpenglWindow() = default;

RefPtr<Proc::IDataVideo> VideoPlaybackOpenglWindow::uploaded(const RefPtr<Proc::IDataVideo>& frame)
{
    if (!frame || dynamic_cast<Ogl::DataVideoOGL*>(frame.get()))
        return frame;
    RefPtr<Proc::IDataVideo> memory = frame;
    if (!Ogl::DataVideoOGL::IsUploadable(memory->GetPixelFormat())) {
        // Decoded pictures arrive in their own pixel format: bring them to BGRA at their size.
        if (!m_converter) {
            const Proc::SettingsResizer keepSize(0, 0, 1, 1, Proc::SettingsResizer::SourceSize, 0, 0);
            m_converter = Core::CoreManager::Instance().GetEffectFactory()->CreateEffectVideo(
                Proc::IResize::CLASS_ID, Proc::ImplNames::DEFAULT, &keepSize);
        }
        m_converter->Process(memory);
    }
    return Ogl::DataVideoOGL::Upload(memory);
}

void VideoPlaybackOpenglWindow::DisplayImage(RefPtr<Proc::IDataVideo> frame)
{
    Player::VideoPlaybackOpenglWindow::DisplayImage(uploaded(frame));
}

void VideoPlaybackOpenglWindow::DisplayOverlayImage(RefPtr<Proc::IDataVideo> frame, AlignmentFlag alignment)
{
    Player::VideoPlaybackOpenglWindow::DisplayOverlayImage(uploaded(frame), alignment);
}

void VideoPlaybackOpenglWindow::exposeEvent(QExposeEvent* event)
{
    Player::VideoPlaybackOpenglWindow::exposeEvent(event);
    if (isExposed() && !m_initialized) {
        m_initialized = true;
        emit initialized();
    }
}

} // namespace Vorlix::Player::Adapter
