#pragma once

#include <boost/function.hpp>

#include <QObject>
#include <QPainter>

class QGraphicsScene;
class QImage;
class QMutex;
class QRectF;
class QTimeLine;

namespace Vorlix::Proc {

// Signed microseconds.
using avTime = long long;

// Paints a graphics scene at a time of its time line. Lives on the overlay's own thread; the scene
// and the time line it holds are owned by it and only touched there.
class GraphicsSceneRenderer : public QObject
{
    Q_OBJECT

public:
    using Configurator = boost::function<void(GraphicsSceneRenderer*)>;

    explicit GraphicsSceneRenderer(QObject* parent = nullptr);
    ~GraphicsSceneRenderer() override;

    // Qt keeps every graphics scene in one application-wide list that it does not lock, so scenes made
    // or deleted on several overlay threads at once corrupt the heap. Scenes off the GUI thread are made
    // with createScene and deleted by setScene or clear, all under this lock.
    static QMutex& sceneListMutex();
    static QGraphicsScene* createScene(QRectF const& rect, QObject* parent);

    // Delete the object held and take the one given.
    void setScene(QGraphicsScene* scene);
    void setTimeline(QTimeLine* timeline);
    QGraphicsScene* scene() const { return m_scene; }
    QTimeLine* timeline() const { return m_timeline; }

public slots:
    // Drops the scene and the time line, runs the configurator; true when a scene is held afterwards.
    bool configure(GraphicsSceneRenderer::Configurator config);
    // Moves the time line to timeStamp / 1000 ms and paints the scene over the image's rectangle;
    // false (image untouched) when there is no scene or no item lies in the rectangle.
    bool render(avTime timeStamp, QImage* outputImage);
    void clear();

private:
    QPainter m_painter;
    QGraphicsScene* m_scene = nullptr;
    QTimeLine* m_timeline = nullptr;
};

} // namespace Vorlix::Proc
