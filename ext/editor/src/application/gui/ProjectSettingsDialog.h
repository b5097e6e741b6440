#pragma once

#include <QDialog>

#include <memory>

class ProjectSettingsWidget;
class QShowEvent;
class Ui_ProjectSettingsDialog;

namespace Media {
class Audio;
class Video;
} // namespace Media

// The project settings widget in a modal dialog with OK and Cancel; OK applies.
class ProjectSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProjectSettingsDialog(QWidget* parent);
    ~ProjectSettingsDialog() override;

    void setSources(Media::Video const* video, Media::Audio const* audio);
    ProjectSettingsWidget* settingsWidget() const { return m_widget; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui_ProjectSettingsDialog> m_ui;
    ProjectSettingsWidget* m_widget;
};
