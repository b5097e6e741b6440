#pragma once

#include "gui/StandInDialog.h"

namespace Media {
class Video;
class Audio;
} // namespace Media

// The video and audio settings of the project. Not built yet.
class ProjectSettingsDialog : public StandInDialog
{
    Q_OBJECT
public:
    explicit ProjectSettingsDialog(QWidget* parent);
    void setSources(Media::Video const* video, Media::Audio const* audio);

private:
    Media::Video const* m_video = nullptr;
    Media::Audio const* m_audio = nullptr;
};
