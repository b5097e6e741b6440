#pragma once

#include "Media/Audio.h"
#include "Media/Video.h"
#include "Media/View.h"

#include <QPair>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace boost {
template <typename IntType> class rational;
} // namespace boost

class Ui_ProjectSettingsWidget;

// Edits one set of video settings (frame size, resize mode, frame rate) and one set of audio settings
// (sample rate, channel layout). The records are read when they are set and written back through their
// views by apply; changes made elsewhere meanwhile are not followed.
class ProjectSettingsWidget : public QWidget, public Media::View<Media::Video>, public Media::View<Media::Audio>
{
    Q_OBJECT
public:
    explicit ProjectSettingsWidget(QWidget* parent);
    // Remembers the keep-ratio choice, whichever button closed the dialog.
    ~ProjectSettingsWidget() override;

    // Both records must be given.
    void setSources(Media::Video const* video, Media::Audio const* audio);
    void displaySettings();
    void setSettings(QPair<int, int> size, Media::Video::ResizeMode mode, boost::rational<long long> frameRate,
        int sampleRate, Vorlix::Conf::ChannelLayout layout);

    void selectResolution(int width, int height);
    void selectResizeMode(Media::Video::ResizeMode mode);
    void selectFrameRate(boost::rational<long long> frameRate);
    void selectSampleRate(int sampleRate);
    void selectChannelLayout(Vorlix::Conf::ChannelLayout layout);

public slots:
    void apply();
    void displayResolution(int index);
    void widthEdited();
    void heightEdited();
    void showResizeTooltip();
    void updateKeepAspectRatioTooltip();

signals:
    void geometryChanged(QPair<int, int> size);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Lists;
    class TimelineWriter;

    void fillSettings();
    void retranslate();
    void sizeEdited(bool widthFirst);
    // A stored size the validators would change is shown as it is; false when it fits them.
    bool showKeptSize(int width, int height);
    Media::Video const* observedVideo() const;
    Media::Audio const* observedAudio() const;

    std::unique_ptr<Ui_ProjectSettingsWidget> m_ui;
    std::unique_ptr<Lists> m_lists;
    std::unique_ptr<TimelineWriter> m_timelines;
    int customIndex = -1;
    QPair<int, int> referenceSize {0, 0};
    // The stored size while it is shown unchanged and not edited.
    std::optional<QPair<int, int>> m_keptSize;
};
