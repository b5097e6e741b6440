#pragma once

#include <QFrame>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>

class QAction;
class QMenu;
class RulerProvider;
class TimelineGraphicsView;
class TimelineRuler;
class TimelineScene;

namespace Media {
class File;
}
namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

// The timeline panel of the main window: the ruler above the graphics view of the timeline scene, the
// ruler's beat marks and the 28 zoom steps. It forwards the scene's requests as its own signals.
class TimelineWidget : public QFrame
{
    Q_OBJECT

public:
    explicit TimelineWidget(QWidget* parent = nullptr);
    ~TimelineWidget() override;

    void setTimeline(Timeline::Object const* timeline);
    Timeline::Object const* timeline() const;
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

    TimelineScene* scene() const { return m_scene; }
    TimelineGraphicsView* view() const { return m_view; }
    TimelineRuler* ruler() const { return m_ruler; }
    RulerProvider* rulerProvider() const { return m_rulerProvider; }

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
    // Picks the step for a clip of that duration (ms).
    void scaleToFit(qint64 duration);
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
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateSpacing();
    // The names a screen reader gives the view and the ruler.
    void retranslate();

    TimelineRuler* m_ruler;
    TimelineGraphicsView* m_view;
    TimelineScene* m_scene;
    RulerProvider* m_rulerProvider;
    // Big interval (ms) to milliseconds per pixel, ascending.
    std::map<qint64, double> m_scales;
    int m_currentScale = 17;
    QSet<QString> m_videoAndPictures;
    QSet<QString> m_music;
};
