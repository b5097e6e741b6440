#pragma once

#include <QDialog>
#include <QWidget>

#include <memory>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

namespace Media {
class Video;
class Audio;
} // namespace Media

// The project's picture size, frame rate and sample rate, shown from the given settings records and
// written back to them through the bus when applied. A row whose record is missing is disabled.
class ProjectSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectSettingsWidget(QWidget* parent);
    ~ProjectSettingsWidget() override;

    // Either may be null.
    void setSources(Media::Video const* video, Media::Audio const* audio);
    // Changes the records whose shown values differ from theirs; an unchanged record is left alone.
    void apply();

private:
    void retranslate();
    void showVideo();
    void showAudio();

    class Views;
    std::unique_ptr<Views> m_views;
    Media::Video const* m_video = nullptr;
    Media::Audio const* m_audio = nullptr;
    QLabel* m_resolutionLabel;
    QSpinBox* m_width;
    QLabel* m_by;
    QSpinBox* m_height;
    QLabel* m_frameRateLabel;
    QComboBox* m_frameRate;
    QLabel* m_sampleRateLabel;
    QComboBox* m_sampleRate;
};

// The project settings dialog: the settings widget and OK and Cancel; OK applies the edits.
class ProjectSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProjectSettingsDialog(QWidget* parent);

    void setSources(Media::Video const* video, Media::Audio const* audio);
    ProjectSettingsWidget* settingsWidget() const { return m_widget; }

public slots:
    void accept() override;

private:
    ProjectSettingsWidget* m_widget;
    QDialogButtonBox* m_buttons;
};
