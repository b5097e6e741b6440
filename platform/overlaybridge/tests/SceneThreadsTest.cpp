#include <overlaybridge/GraphicsSceneRenderer.h>
#include <overlaybridge/ListedGraphicsScene.h>
#include <overlaybridge/SceneTimeLine.h>

#include <QGraphicsScene>
#include <QMutex>
#include <QGraphicsTextItem>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

using namespace Vorlix::Proc;

namespace {

TEST(SceneTimeLine, ItsFrameIsTheSceneTimeInMillisecondsAtEveryTime)
{
    for (int const duration : {1, 999, 7000, 10007, 60000}) {
        SCOPED_TRACE(duration);
        SceneTimeLine line(duration);
        QTimeLine plain(duration);
        plain.setEasingCurve(QEasingCurve(QEasingCurve::Linear));
        plain.setFrameRange(0, duration);
        int late = 0;
        for (int t = 0; t <= duration; ++t) {
            ASSERT_EQ(line.frameForTime(t), t);
            late += plain.frameForTime(t) != t;
        }
        // What the plain line does: the reason for the class.
        if (duration == 7000) {
            EXPECT_GT(late, 0);
        }
    }
    SceneTimeLine line(5000);
    EXPECT_EQ(line.frameForTime(-20), 0);
    EXPECT_EQ(line.frameForTime(6000), 5000);
    EXPECT_EQ(SceneTimeLine(0).frameForTime(10), 0);
}

TEST(SceneThreads, ScenesMadeAndDeletedOnManyThreadsAtOnceLeaveTheHeapWhole)
{
    // Without the lock this corrupts Qt's list of scenes within a few rounds.
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < 12; ++i) {
        threads.emplace_back(QThread::create([] {
            for (int round = 0; round < 40; ++round) {
                GraphicsSceneRenderer renderer;
                QGraphicsScene* scene = GraphicsSceneRenderer::createScene(QRectF(0, 0, 320, 180), &renderer);
                scene->addItem(new QGraphicsTextItem("text"));
                renderer.setScene(scene);
                renderer.clear();
            }
        }));
        threads.back()->start();
    }
    for (auto& thread : threads)
        EXPECT_TRUE(thread->wait(60000));
}

// The scenes the GUI thread makes (the timeline, the catalogue pages, the slide strip) enter and leave Qt's list
// of scenes while overlay threads make and delete theirs: without the lock on both sides this corrupts the list.
TEST(SceneThreads, ScenesOfTheGuiThreadComeAndGoBesideTheOverlaysScenes)
{
    std::atomic<int> running {8};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back(QThread::create([&running] {
            for (int round = 0; round < 1000; ++round) {
                GraphicsSceneRenderer renderer;
                renderer.setScene(GraphicsSceneRenderer::createScene(QRectF(0, 0, 320, 180), &renderer));
                renderer.clear();
            }
            --running;
        }));
        threads.back()->start();
    }
    // Many at once, so that Qt's list is long and grows and shrinks while the overlays' scenes come and go.
    std::deque<std::unique_ptr<ListedGraphicsScene>> alive;
    for (int made = 0; running > 0 || made < 200; ++made) {
        alive.push_back(std::make_unique<ListedGraphicsScene>(QRectF(0, 0, 320, 180)));
        alive.back()->addItem(new QGraphicsTextItem("text"));
        if (alive.size() > 64)
            alive.pop_front();
    }
    alive.clear();
    for (auto& thread : threads)
        EXPECT_TRUE(thread->wait(60000));
    // Neither making nor deleting a scene keeps the lock.
    ASSERT_TRUE(GraphicsSceneRenderer::sceneListMutex().tryLock());
    GraphicsSceneRenderer::sceneListMutex().unlock();
}

} // namespace
