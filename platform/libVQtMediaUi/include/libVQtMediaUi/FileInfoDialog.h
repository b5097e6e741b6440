#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QTime>

#include <optional>

class QFormLayout;
class QGroupBox;
class QLabel;

namespace Vorlix::Gui {

// Shows what is known of a media file: its format, and its first video and audio track.
class FileInfoDialog : public QDialog
{
    Q_OBJECT
public:
    struct VideoInfo
    {
        QString codec;
        QSize geometry;
        QSize aspect; // display aspect as width:height
        QTime duration;
        double frameRate = 0;
        long long bitrate = 0;
    };
    struct AudioInfo
    {
        QString codec;
        int channels = 0;
        QTime duration;
        int sampleRate = 0;
        long long bitrate = 0;
    };

    explicit FileInfoDialog(const QString& fileName, QWidget* parent = nullptr);

    void setFormat(const QString& format);
    void setVideoInfo(const VideoInfo& info);
    void setAudioInfo(const AudioInfo& info);

    QString fileName() const { return m_fileName; }
    QString format() const { return m_format; }
    const std::optional<VideoInfo>& videoInfo() const { return m_video; }
    const std::optional<AudioInfo>& audioInfo() const { return m_audio; }

private:
    QString m_fileName;
    QString m_format;
    std::optional<VideoInfo> m_video;
    std::optional<AudioInfo> m_audio;
    QLabel* m_formatLabel;
    QGroupBox* m_videoBox;
    QFormLayout* m_videoForm;
    QGroupBox* m_audioBox;
    QFormLayout* m_audioForm;
};

} // namespace Vorlix::Gui
