#pragma once

#include <QObject>

#include <memory>

namespace Media {

// Turns media sources and their decoded streams into the processed streams and static previews
// of composition ranges, answering the requests on the bus. Created once at start-up.
class SourceController : public QObject
{
    Q_OBJECT

public:
    class VideoSourceController;
    class AudioSourceController;

    explicit SourceController(QObject* parent = nullptr);
    ~SourceController() override;

private:
    std::unique_ptr<VideoSourceController> m_video;
    std::unique_ptr<AudioSourceController> m_audio;
};

} // namespace Media
