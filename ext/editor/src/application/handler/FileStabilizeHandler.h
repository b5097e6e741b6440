#pragma once

#include "Device/Output.h"

#include <QObject>
#include <QSet>
#include <QString>

class PlayerControlPanel;
class QWidget;
class SceneHelper;

namespace Playback {
class Object;
}

// Stabilizes clips with its setup dialog and progress. Not built yet: it keeps what it is given and
// remembers which stabilized files belong to a saved project.
class FileStabilizeHandler : public QObject
{
    Q_OBJECT
public:
    explicit FileStabilizeHandler(QWidget* parent);
    ~FileStabilizeHandler() override;

    void setPlayback(Playback::Object const* playback) { m_playback = playback; }
    void setPlayerControlPanel(PlayerControlPanel* panel) { m_panel = panel; }
    void setSceneHelper(SceneHelper* helper) { m_sceneHelper = helper; }
    void setVideoDevice(Device::Output<Media::Video> const* output) { m_output = output; }
    void retranslate();
    // The stabilized files of the project saved at projectPath: they are the project's, not temporary.
    void keepFiles(QSet<QString> const& files, QString const& projectPath);

    QSet<QString> keptFiles() const { return m_kept; }
    QString keptForProject() const { return m_project; }
    int retranslations() const { return m_retranslations; }

private:
    Playback::Object const* m_playback = nullptr;
    PlayerControlPanel* m_panel = nullptr;
    SceneHelper* m_sceneHelper = nullptr;
    Device::Output<Media::Video> const* m_output = nullptr;
    QSet<QString> m_kept;
    QString m_project;
    int m_retranslations = 0;
};
