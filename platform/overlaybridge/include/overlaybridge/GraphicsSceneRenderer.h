#pragma once

#include <boost/function.hpp>

#include <QObject>
#include <QPainter>

class QGraphicsScene;
class QImage;
class QTimeLine;

namespace Vorlix::Proc {

// Paints a graphics scene at a time of its time line. Lives on the overlay's own thread; the scene
// and the time line are its children.
class GraphicsSceneRenderer : public QObject
{
    Q_OBJECT

public:
    explicit GraphicsSceneRenderer(QObject* parent = nullptr);
    ~GraphicsSceneRenderer() override;

    // Deletes the previous scene or time line and keeps the given one.
    void setScene(QGraphicsScene* scene);
    void setTimeline(QTimeLine* timeline);
    QGraphicsScene* scene() const { return m_scene; }
    QTimeLine* timeline() const { return m_timeline; }

    // Deletes the scene and the time line, runs the configurator and tells whether a scene is set.
    bool configure(boost::function<void(GraphicsSceneRenderer*)> const& configurator);
    // Moves the time line to timeMs and paints the scene over the image's rectangle; false when no
    // item lies in it (the image is left as it was).
    bool paint(long long timeMs, QImage& image);

private:
    QGraphicsScene* m_scene = nullptr;
    QTimeLine* m_timeline = nullptr;
};

} // namespace Vorlix::Proc
