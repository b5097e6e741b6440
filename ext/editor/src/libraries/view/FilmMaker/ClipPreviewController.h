#pragma once

#include "FilmMaker/ClipCollectionScene.h"

#include "Connection/View.h"
#include "FilmStrip/Object.h"
#include "Timeline/Clip.h"

#include <QGraphicsItem>

#include <memory>

namespace Vorlix::Util {
template <class T> class Scheduler;
}

namespace FilmMaker {

// Plays the thumbnail strip of the hovered tile: every 500 ms the tile shows the next frame of the
// strip linked to its clip, looping. An invisible item of the scene that filters the tiles' events.
class ClipCollectionScene::PreviewController : public QGraphicsItem,
                                               public Connection::View<Timeline::Clip, FilmStrip::Object>
{
public:
    static constexpr int TICK_INTERVAL = 500;

    PreviewController();
    ~PreviewController() override;

    void addClipItem(ClipItem* tile);
    void removeClipItem(ClipItem* tile);
    void reset();
    void tick();

    ClipItem* hoveredItem() const { return m_hoveredItem; }
    long long nextFrameTime() const { return m_nextFrameTime; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

protected:
    bool sceneEventFilter(QGraphicsItem* item, QEvent* event) override;

private:
    std::unique_ptr<Vorlix::Util::Scheduler<PreviewController>> m_scheduler;
    ClipItem* m_hoveredItem = nullptr;
    long long m_nextFrameTime = 0;
};

} // namespace FilmMaker
