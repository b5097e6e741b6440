#pragma once

#include "Connection/View.h"
#include "Device/Output.h"
#include "Device/View.h"
#include "Playback/View.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <memory>

class DragAndDropHandler;
class PlayerSceneView;
class QFrame;
class QLabel;
class QStackedWidget;
class QTimer;

// The picture area of the preview player. It owns the record of its video output and links it to a
// container frame, where the device controller puts the video window; the page it shows follows
// the output and the playback: the logo, an empty page for sound only, the video, "Loading..." while
// a wait lasts, or the editing scene while a scene tool uses it.
class PlayerView : public QWidget,
                   public Playback::View,
                   public Device::View<Device::Output<Media::Video>>,
                   public Connection::View<Device::Output<Media::Video>, QFrame>,
                   public Connection::View<Device::Output<Media::Video>, QObject>
{
    Q_OBJECT
    Q_PROPERTY(QColor paddingColor READ paddingColor WRITE setPaddingColor)

public:
    using VideoOutput = Device::Output<Media::Video>;
    enum Page { EmptyPage = 0, NoVideoPage = 1, VideoPage = 2, LoadingPage = 3, ScenePage = 4 };

    explicit PlayerView(QWidget* parent = nullptr);
    ~PlayerView() override;

    PlayerSceneView* sceneView() const;
    VideoOutput const* videoOutput() const { return &m_output; }
    Playback::Object const* playback() const { return m_playback; }
    int currentPage() const;

    void setFullscreenEnabled(bool enabled);
    bool isFullscreenEnabled() const { return m_fullScreenEnabled; }
    void setDragAndDropHandler(DragAndDropHandler* handler);

    QColor paddingColor() const;
    void setPaddingColor(QColor const& colour);

signals:
    void fullscreenChanged(bool fullScreen);
    void mouseDoubleClicked();

public slots:
    void setPlayback(Playback::Object const* playback);
    void updateView();
    void toggleFullScreen();
    void showLoadingPage();
    void fixFocus();
    void onSceneEditModeChanged(bool mode);
    void openPage(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

    using Device::View<VideoOutput>::outputAdded;
    using Device::View<VideoOutput>::outputChanged;
    using Device::View<VideoOutput>::outputRemoved;
    void outputAdded(VideoOutput const* output) override;
    void outputChanged(VideoOutput const* output, VideoOutput const* before, VideoOutput const* after) override;
    void outputRemoved(VideoOutput const* output) override;
    using Device::View<VideoOutput>::deviceInitialized;
    void deviceInitialized(VideoOutput const* output) override;
    using Playback::View::playbackAdded;
    using Playback::View::playbackChanged;
    using Playback::View::playbackRemoved;
    void playbackAdded(Playback::Object const* playback) override;
    void playbackChanged(
        Playback::Object const* playback, Playback::Object const* before, Playback::Object const* after) override;
    void playbackRemoved(Playback::Object const* playback) override;

private:
    void show(int page);
    void retranslate();
    void updatePlaceholder();

    QStackedWidget* m_pages = nullptr;
    QFrame* m_container = nullptr;
    PlayerSceneView* m_sceneView = nullptr;
    QTimer* m_loadingTimer = nullptr;
    QLabel* m_logoLabel = nullptr;
    QLabel* m_loadingLabel = nullptr;
    Playback::Object const* m_playback = nullptr;
    VideoOutput m_output;
    bool m_sceneEditMode = false;
    bool m_fullScreenEnabled = true;
    // The window may free the handler before its children: the player must not call it then.
    QPointer<DragAndDropHandler> m_dragAndDrop;
    bool m_doubleClickPending = false;
    bool m_lastFullScreen = false;
    bool m_firstUpdate = true;
};
