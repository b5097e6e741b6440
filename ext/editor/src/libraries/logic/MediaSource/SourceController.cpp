#include "MediaSource/SourceController.h"

#include "MediaSource/AudioSourceController.h"
#include "MediaSource/VideoSourceController.h"

namespace Media {

SourceController::SourceController(QObject* parent)
    : QObject(parent)
    , m_video(std::make_unique<VideoSourceController>())
    , m_audio(std::make_unique<AudioSourceController>())
{ }

SourceController::~SourceController()
{
    m_video.reset();
    m_audio.reset();
}

} // namespace Media
