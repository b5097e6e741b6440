#include "gui/ProjectSettingsDialog.h"

ProjectSettingsDialog::ProjectSettingsDialog(QWidget* parent)
    : StandInDialog(parent)
{ }

void ProjectSettingsDialog::setSources(Media::Video const* video, Media::Audio const* audio)
{
    m_video = video;
    m_audio = audio;
}
