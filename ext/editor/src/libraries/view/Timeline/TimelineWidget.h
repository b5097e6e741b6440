#pragma once

#include "Timeline/View.h"

#include <QFrame>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>

class QAction;
class QMenu;

namespace Media {
class File;
}

// The timeline panel of the main window and its 28 zoom steps. Until the timeline scene exists it
// draws the clips of each track as plain boxes and adds files through the timeline controller.
class TimelineWidget : public QFrame, public Timeline::View
{
    Q_OBJECT
public:
    explicit TimelineWidget(QWidget* parent = nullptr);
    ~TimelineWidget() override;

    void setTimeline(Timeline::Object const* timeline);
    Timeline::Object const* timeline() const { return m_timeline; }
    void setSupportedFileExtensions(QSet<QString> const& videoAndPictures, QSet<QString> const& music);
    QSet<QString> supportedFileExtensions() const { return m_videoAndPictures | m_music; }

    QList<QAction*> menuActions() const;
    QMenu* toolMenu();
    int scalesCount() const { return int(m_scales.size()); }
    int defaultScale() const { return 17; }
    int scale() const { return m_currentScale; }
    // Big ruler interval (ms) and milliseconds per pixel of the current step.
    QPair<qint64, double> currentScale() const;
    void scrollToBegin();
    int scrollOffset() const { return m_offset; }

public slots:
    void addFiles(QStringList files);
    void remove();
    void copy();
    void cut();
    void paste();
    void freeze();
    void selectAll();
    void addKeyFrame();
    void zoomIn();
    void zoomOut();
    void setScale(int index);
    void requestFocus();

signals:
    void scaleChanged(int index);
    void scaleChanged(QString text);
    void focusRequested();
    void playbackStopRequested();
    void playbackToggleRequested();
    void playbackPlayAllRequested(bool fromBeginning);
    void splitRequested();
    void showFileRequested(Media::File const* file);
    void fileInfoRequested(Media::File const* file);
    void transitionSelected(Timeline::Clip const* clip);
    void transitionInspectorRequested(Timeline::Clip const* clip);
    void clipEditRequested(Timeline::Clip const* clip);
    void editStarted();
    void editFinished();
    void beatDetectionRequested();
    void animationRequested();
    void panAndZoomRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

    using Timeline::View::timelineChanged;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override;

private:
    // Big interval (ms) to milliseconds per pixel, ascending.
    std::map<qint64, double> m_scales;
    int m_currentScale = 17;
    int m_offset = 0;
    Timeline::Object const* m_timeline = nullptr;
    QSet<QString> m_videoAndPictures;
    QSet<QString> m_music;
    QMenu* m_toolMenu = nullptr;
};
