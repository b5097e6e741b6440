#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>

#include "StickyItemIndex.h"

#include <functional>
#include <memory>

class QGraphicsItem;
class StickyArea;
class StickyCompositeArea;
class StickyMoveController;

// Keeps slave items attached to master items across sticky areas: a slave follows its master at a fixed offset
// from the master's left edge, is hidden while that offset lies outside the master's width, and shows its link
// through an indicator item.
class StickyLinksSynchronizer : public QObject
{
    Q_OBJECT

public:
    struct LinkDescription
    {
        QGraphicsItem* master = nullptr;
        QPointF offset; // slave's scene top-left minus the master's, when the link was made
    };

    using Correction = std::function<QPointF(QGraphicsItem* slave, const QPointF& offset)>;
    using LinkMap = QMap<QGraphicsItem*, LinkDescription>;

    explicit StickyLinksSynchronizer(QObject* parent = nullptr);
    ~StickyLinksSynchronizer() override;

    void setMasterStickyArea(StickyArea* area);
    void addStickyArea(StickyArea* area, bool independent);
    void removeStickyArea(StickyArea* area);
    void setCompositeStickyArea(StickyCompositeArea* area);
    void setStickyMoveController(StickyMoveController* controller);

    void connectItem(QGraphicsItem* item);
    void disconnectItem(QGraphicsItem* item);
    void updateLayout(QGraphicsItem* item);
    StickyArea* findArea(const QGraphicsItem* item) const;

    void addLink(QGraphicsItem* slave, QGraphicsItem* master, const QPointF& offset);
    // Takes the slave's link and its indicator away; its own slaves keep theirs.
    void removeLink(QGraphicsItem* slave);
    // Gives a linked slave its master and offset anew where it stands: nothing moves, the indicator stays and points
    // at the master, and the slave shows only while the offset lies within the master's width. A slave without a
    // link or indicator gets both as addLink gives them.
    void relink(QGraphicsItem* slave, QGraphicsItem* master, const QPointF& offset);
    void restoreSlaves(QGraphicsItem* master, const Correction& correction = Correction());
    // While one lives, each area that restoring slaves moved items in is laid out once, when the outermost ends,
    // instead of once per master: a line laying out thousands of masters restores the slaves of each. The areas'
    // geometry is held meanwhile: their items move only through them.
    class RestoreBatch
    {
    public:
        explicit RestoreBatch(StickyLinksSynchronizer* synchronizer);
        ~RestoreBatch();
        RestoreBatch(const RestoreBatch&) = delete;
        RestoreBatch& operator=(const RestoreBatch&) = delete;

    private:
        struct Hold;
        QPointer<StickyLinksSynchronizer> m_synchronizer;
        std::unique_ptr<Hold> m_hold;
    };
    // While one lives, a slave of the master that moves leaves its indicator to the master's followMove, which the
    // holder promises to call next: a clip that carries its sound along shows the sound's link once.
    class MasterMove
    {
    public:
        MasterMove(StickyLinksSynchronizer* synchronizer, QGraphicsItem* master);
        ~MasterMove();
        MasterMove(const MasterMove&) = delete;
        MasterMove& operator=(const MasterMove&) = delete;

    private:
        StickyLinksSynchronizer* m_synchronizer;
        QGraphicsItem* m_outer;
    };
    void ignoreRestore(QGraphicsItem* item);
    void storeLinks();
    LinkDescription findBetterMaster(QGraphicsItem* item) const;
    void resetLinks();
    void updateIndicator(QGraphicsItem* item);
    // What a moved item does: with `restore`, its slaves go back to their offsets; then its indicator and theirs show
    // the master they would get. A slave the restore moves shows its own with its master's, once.
    void followMove(QGraphicsItem* item, bool restore);

    // The live links: a copy held while links change would copy every link on their first change.
    const LinkMap& linkMap() const { return m_links; }
    // A slave's master and indicator, either null; for walks over many slaves.
    struct LinkedItem
    {
        QGraphicsItem* master = nullptr;
        QGraphicsItem* indicator = nullptr;
    };
    LinkedItem linkOf(QGraphicsItem* slave) const;
    QSharedPointer<QGraphicsItem> slaveIndicator(QGraphicsItem* item) const;
    QSet<QGraphicsItem*> slaves(QGraphicsItem* item) const;
    QGraphicsItem* masterOf(QGraphicsItem* item) const;

protected:
    virtual QGraphicsItem* createLinkIndicator(QGraphicsItem* master, QGraphicsItem* slave);
    virtual void updateLinkIndicator(QGraphicsItem* indicator, QGraphicsItem* master, QGraphicsItem* slave);

private:
    void dropLink(QGraphicsItem* slave);
    void dropSlave(QGraphicsItem* master, QGraphicsItem* slave);
    void addSlave(QGraphicsItem* master, QGraphicsItem* slave);
    void setIndicator(QGraphicsItem* slave, QGraphicsItem* indicator);
    void updateIndicators(QGraphicsItem* item, bool itself);
    // findBetterMaster for an item of the area, or of none.
    LinkDescription betterMasterIn(QGraphicsItem* item, StickyArea* area) const;

    QList<StickyArea*> m_areas;
    QSet<StickyArea*> m_masterAreas;
    StickyMoveController* m_moveController = nullptr;
    StickyArea* m_masterArea = nullptr;
    StickyCompositeArea* m_compositeArea = nullptr;
    LinkMap m_links;
    // Each master's slaves; asked for every item a ripple moves, most of which have none.
    StickyItemIndex<QGraphicsItem*, QSet<QGraphicsItem*>> m_slavesOf;
    QSet<QGraphicsItem*> m_connectedItems;
    StickyItemIndex<QGraphicsItem*, QSharedPointer<QGraphicsItem>> m_indicators;
    QSet<QGraphicsItem*> m_ignored;
    int m_batches = 0;
    // The item whose slaves followMove is restoring.
    QGraphicsItem* m_restoring = nullptr;
    // The slave restoreSlaves is moving, and its master.
    struct RestoredSlave
    {
        QGraphicsItem* slave = nullptr;
        QGraphicsItem* master = nullptr;
    };
    RestoredSlave m_restored;
    // The one slave followMove's restore moved, with the area it found the slave in.
    struct RestoredArea
    {
        QGraphicsItem* slave = nullptr;
        StickyArea* area = nullptr;
    };
    RestoredArea m_restoredArea;
    QList<QPointer<StickyArea>> m_unlaid;
};
