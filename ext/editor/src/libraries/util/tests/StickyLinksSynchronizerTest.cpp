#include "StickyLinksSynchronizer.h"
#include "StickyCompositeArea.h"
#include "StickyFreeLine.h"
#include "StickyMagneticLine.h"
#include "StickyTestItems.h"

#include <QGraphicsLineItem>

#include <gtest/gtest.h>

#include <vector>

using StickyTest::box;

namespace {

class Links : public ::testing::Test
{
protected:
    void SetUp() override
    {
        audio.setOrigin(QPointF(0, 100));
        m1 = box(scene, 100, 40);
        m2 = box(scene, 100, 40);
        for (QGraphicsItem* master : {m1, m2})
            main.insertItem({&main, QPointF(), 0, -1}, master, false);
        main.updateLayout(nullptr); // m1 at 0, m2 at 100
        sync.setMasterStickyArea(&main);
        sync.addStickyArea(&audio, false);
        sync.addStickyArea(&music, true);
    }
    QGraphicsRectItem* slave(double x)
    {
        auto* item = box(scene, 30, 20);
        audio.insertItem(audio.findStickyPoint(QPointF(x, 0), item), item, false);
        return item;
    }

    QGraphicsScene scene;
    StickyMagneticLine main;
    StickyFreeLine audio;
    StickyFreeLine music;
    StickyLinksSynchronizer sync;
    QGraphicsRectItem* m1 = nullptr;
    QGraphicsRectItem* m2 = nullptr;
};

TEST_F(Links, SlaveOutsideItsMasterIsHidden)
{
    auto* s = slave(0);
    sync.addLink(s, m1, QPointF(120, 0));
    EXPECT_EQ(s->pos(), QPointF(120, 100));
    EXPECT_FALSE(s->isVisible());
    const auto indicator = sync.slaveIndicator(s);
    ASSERT_TRUE(indicator);
    EXPECT_FALSE(indicator->isVisible());

    sync.restoreSlaves(m1, [](QGraphicsItem*, const QPointF&) { return QPointF(50, 0); });
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(sync.linkMap().value(s).offset, QPointF(50, 0));
    EXPECT_EQ(s->pos(), QPointF(50, 100));

    sync.addLink(s, m1, QPointF(-1, 0)); // already linked: keeps 50
    EXPECT_TRUE(s->isVisible());
    auto* t = slave(0);
    sync.addLink(t, m1, QPointF(-1, 0));
    EXPECT_FALSE(t->isVisible());
}

TEST_F(Links, RelinkingKeepsTheOldOffset)
{
    auto* s = slave(0);
    sync.addLink(s, m1, QPointF(20, 0));
    sync.addLink(s, m2, QPointF(70, 0));
    EXPECT_EQ(sync.masterOf(s), m2);
    EXPECT_EQ(sync.linkMap().value(s).offset, QPointF(20, 0));
    EXPECT_EQ(s->pos(), QPointF(120, 100));
    EXPECT_TRUE(sync.slaves(m1).isEmpty());
    EXPECT_EQ(sync.slaves(m2), QSet<QGraphicsItem*> {s});
}

TEST_F(Links, MastersFollowedUnlessIgnored)
{
    auto* s = slave(0);
    auto* t = slave(0);
    sync.addLink(s, m2, QPointF(10, 0));
    sync.addLink(t, m2, QPointF(40, 0));
    main.moveItem({&main, QPointF(), 0, 0}, m2); // m2 first: now at 0
    main.updateLayout(nullptr);

    sync.ignoreRestore(m2);
    sync.restoreSlaves(m2);
    EXPECT_EQ(s->pos().x(), 110.0);

    sync.disconnectItem(m2); // forgets the ignore mark, and the links with it
    sync.addLink(s, m2, QPointF(10, 0));
    sync.addLink(t, m2, QPointF(40, 0));
    sync.ignoreRestore(t);
    t->setPos(500, 100);
    sync.restoreSlaves(m2);
    EXPECT_EQ(s->pos().x(), 10.0);
    EXPECT_EQ(t->pos().x(), 500.0);
}

TEST_F(Links, BestMasterDependsOnTheArea)
{
    auto* s = slave(130);
    StickyLinksSynchronizer::LinkDescription best = sync.findBetterMaster(s);
    EXPECT_EQ(best.master, m2);
    EXPECT_EQ(best.offset, QPointF(30, 100));

    auto* independent = box(scene, 30, 20);
    music.insertItem(music.findStickyPoint(QPointF(130, 0), independent), independent, false);
    EXPECT_EQ(sync.findBetterMaster(independent).master, nullptr);
    EXPECT_EQ(sync.findBetterMaster(m1).master, nullptr); // masters are never slaves

    StickyLinksSynchronizer empty;
    EXPECT_EQ(empty.findBetterMaster(s).master, nullptr);
}

TEST_F(Links, CompositeSlotAnchorIsTheMaster)
{
    StickyCompositeArea bound;
    StickyFreeLine underM1;
    underM1.setOrigin(QPointF(0, 200));
    bound.addStickySlot(&underM1, m1);
    sync.setCompositeStickyArea(&bound);
    auto* s = box(scene, 30, 20);
    bound.insertItem(bound.findStickyPoint(QPointF(25, 200), s), s, false);

    const StickyLinksSynchronizer::LinkDescription best = sync.findBetterMaster(s);
    EXPECT_EQ(best.master, m1);
    EXPECT_EQ(best.offset, QPointF(25, 200));
    EXPECT_EQ(sync.findArea(s), &bound);

    sync.connectItem(s);
    sync.storeLinks();
    EXPECT_EQ(sync.masterOf(s), m1);
}

TEST_F(Links, StoreLinksFollowsPositionsWithinTolerance)
{
    auto* s = slave(130);
    sync.connectItem(s);
    sync.storeLinks();
    ASSERT_EQ(sync.masterOf(s), m2);
    const QPointF offset = sync.linkMap().value(s).offset;

    s->setPos(130 + 1e-13, 100);
    sync.storeLinks();
    EXPECT_EQ(sync.linkMap().value(s).offset, offset); // kept as it was

    s->setVisible(false);
    s->setPos(20, 100);
    sync.storeLinks();
    EXPECT_EQ(sync.masterOf(s), m1);
    EXPECT_EQ(sync.linkMap().value(s).offset, QPointF(20, 100));
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(sync.slaves(m2).isEmpty());
    EXPECT_FALSE(sync.slaveIndicator(s)); // storeLinks leaves indicators alone
}

TEST_F(Links, MasterInTheSlavesOwnAreaGivesNoLink)
{
    // The anchor of the slave's slot is itself held by the composite.
    StickyCompositeArea bound;
    StickyFreeLine slot0;
    StickyFreeLine slot1;
    slot1.setOrigin(QPointF(0, 300));
    auto* anchor = box(scene, 100, 20);
    bound.addStickySlot(&slot0, anchor);
    bound.addStickySlot(&slot1, m1);
    bound.insertItem({&bound, QPointF(0, 300), 0, 1}, anchor, false);
    auto* s = box(scene, 30, 20);
    bound.insertItem({&bound, QPointF(10, 0), 0, 0}, s, false);
    sync.setCompositeStickyArea(&bound);
    sync.connectItem(s);

    sync.addLink(s, m2, QPointF(5, 0)); // an old link that no longer fits
    sync.storeLinks();
    EXPECT_EQ(sync.masterOf(s), nullptr);
    EXPECT_FALSE(sync.linkMap().contains(s));
    EXPECT_TRUE(sync.slaves(m2).isEmpty());
}

TEST_F(Links, DisconnectingDropsBothSidesOfTheLinks)
{
    auto* s = slave(0);
    auto* t = slave(0);
    sync.addLink(s, m1, QPointF(10, 0));
    sync.addLink(t, m1, QPointF(20, 0));
    sync.disconnectItem(s);
    EXPECT_EQ(sync.slaves(m1), QSet<QGraphicsItem*> {t});
    EXPECT_FALSE(sync.linkMap().contains(s));
    EXPECT_FALSE(sync.slaveIndicator(s));

    sync.disconnectItem(m1);
    EXPECT_FALSE(sync.linkMap().contains(t));
    EXPECT_TRUE(sync.slaves(m1).isEmpty());
    EXPECT_EQ(sync.masterOf(t), nullptr);
}

TEST_F(Links, ResetDeletesEveryIndicator)
{
    auto* s = slave(0);
    sync.addLink(s, m1, QPointF(10, 0));
    QWeakPointer<QGraphicsItem> indicator = sync.slaveIndicator(s);
    ASSERT_FALSE(indicator.isNull());
    auto* line = dynamic_cast<QGraphicsLineItem*>(indicator.toStrongRef().data());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->scene(), &scene);
    // Drawn when the link was made, before the restore moved the slave from x 0 to 10.
    EXPECT_EQ(line->line(), QLineF(QPointF(0, 100), QPointF(0, 0)));
    const int before = scene.items().size();

    sync.resetLinks();
    EXPECT_TRUE(indicator.isNull());
    EXPECT_EQ(scene.items().size(), before - 1);
    EXPECT_TRUE(sync.linkMap().isEmpty());
}

TEST_F(Links, IndicatorPreviewsTheMasterAnItemWouldGet)
{
    auto* s = slave(130);
    sync.updateIndicator(s);
    auto indicator = sync.slaveIndicator(s);
    ASSERT_TRUE(indicator);
    s->setPos(20, 100);
    sync.updateIndicator(s);
    EXPECT_EQ(sync.slaveIndicator(s), indicator); // updated in place
    EXPECT_EQ(static_cast<QGraphicsLineItem*>(indicator.data())->line(), QLineF(20, 100, 20, 0));

    audio.removeItem(s);
    music.insertItem(music.findStickyPoint(QPointF(20, 0), s), s, false); // independent: no master
    sync.updateIndicator(s);
    EXPECT_FALSE(sync.slaveIndicator(s));
}

// A rectangle that tells the synchronizer of each of its moves, as a timeline's clip does.
class Follower : public QGraphicsRectItem
{
public:
    Follower(StickyLinksSynchronizer& sync, double w, double h)
        : QGraphicsRectItem(0, 0, w, h)
        , m_sync(sync)
    {
        setFlag(ItemSendsGeometryChanges);
    }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override
    {
        if (change == ItemPositionHasChanged)
            m_sync.followMove(this, true);
        return QGraphicsRectItem::itemChange(change, value);
    }

private:
    StickyLinksSynchronizer& m_sync;
};

TEST_F(Links, SlavesAMovedMasterTakesAlongShowTheMasterTheyGetWhereTheyLand)
{
    auto* master = new Follower(sync, 100, 40);
    scene.addItem(master);
    main.insertItem({&main, QPointF(), 0, -1}, master, false);
    main.updateLayout(nullptr); // after m1 and m2: at 200
    std::vector<Follower*> slaves;
    for (double offset : {10.0, 60.0, 130.0}) {
        auto* item = new Follower(sync, 30, 20);
        scene.addItem(item);
        audio.insertItem(audio.findStickyPoint(QPointF(200 + offset, 0), item), item, false);
        sync.addLink(item, master, QPointF(offset, 0));
        slaves.push_back(item);
    }
    main.moveItem({&main, QPointF(), 0, 0}, master); // first: the line lays it out at 0, m1 and m2 after it
    main.updateLayout(nullptr);
    ASSERT_EQ(master->pos().x(), 0.0);

    // Each slave stands at its offset; its indicator starts where it stands and ends on the master under it.
    struct Case
    {
        double x;
        QGraphicsItem* under;
    };
    const Case cases[] = {{10, master}, {60, master}, {130, m1}};
    for (std::size_t k = 0; k < slaves.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(slaves[k]->pos(), QPointF(cases[k].x, 100));
        const auto indicator = sync.slaveIndicator(slaves[k]);
        ASSERT_TRUE(indicator);
        EXPECT_EQ(static_cast<QGraphicsLineItem*>(indicator.data())->line(),
            QLineF(cases[k].x, 100, cases[k].x, cases[k].under->scenePos().y()));
        EXPECT_EQ(sync.findBetterMaster(slaves[k]).master, cases[k].under);
    }
}

// A slave with slaves of its own, moved by its master's restore, brings them along; its own indicator and theirs
// show where they land.
TEST_F(Links, ASlaveWithSlavesOfItsOwnBringsThemAlongWhenItsMasterMoves)
{
    StickyFreeLine titles;
    titles.setOrigin(QPointF(0, 200));
    sync.addStickyArea(&titles, false);
    auto* master = new Follower(sync, 100, 40);
    scene.addItem(master);
    main.insertItem({&main, QPointF(), 0, -1}, master, false);
    main.updateLayout(nullptr); // after m1 and m2: at 200
    auto* carrier = new Follower(sync, 60, 20);
    scene.addItem(carrier);
    audio.insertItem(audio.findStickyPoint(QPointF(220, 0), carrier), carrier, false);
    sync.addLink(carrier, master, QPointF(20, 0));
    auto* carried = new Follower(sync, 30, 20);
    scene.addItem(carried);
    titles.insertItem(titles.findStickyPoint(QPointF(250, 0), carried), carried, false);
    sync.addLink(carried, carrier, QPointF(30, 0));

    main.moveItem({&main, QPointF(), 0, 0}, master); // first: at 0
    main.updateLayout(nullptr);
    ASSERT_EQ(master->pos().x(), 0.0);
    EXPECT_EQ(carrier->pos(), QPointF(20, 100));
    EXPECT_EQ(carried->pos(), QPointF(50, 200));
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(carrier), static_cast<QGraphicsItem*>(carried)}) {
        const auto indicator = sync.slaveIndicator(item);
        ASSERT_TRUE(indicator);
        EXPECT_EQ(static_cast<QGraphicsLineItem*>(indicator.data())->line(),
            QLineF(item->pos(), QPointF(item->pos().x(), master->scenePos().y())));
    }
}

TEST(StickyLinksSynchronizerLifetime, IndicatorsMayOutliveTheirScene)
{
    StickyLinksSynchronizer sync;
    StickyMagneticLine main;
    StickyFreeLine audio;
    sync.setMasterStickyArea(&main);
    sync.addStickyArea(&audio, false);
    {
        QGraphicsScene scene;
        auto* master = box(scene, 100, 20);
        auto* slave = box(scene, 10, 10);
        main.insertItem({&main, QPointF(), 0, -1}, master, false);
        audio.insertItem({&audio, QPointF(), 0, -1}, slave, false);
        sync.addLink(slave, master, QPointF(10, 0));
        ASSERT_TRUE(sync.slaveIndicator(slave));
        main.clear();
        audio.clear();
    } // the scene deletes the indicator with its other items
    sync.resetLinks(); // must not delete it a second time
    SUCCEED();
}

} // namespace
