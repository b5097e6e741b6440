#pragma once

#include "StickyFreeLine.h"

#include <QPair>
#include <QVector>

#include <map>
#include <set>

// A free line whose items also sit on numbered levels spaced levelHeight() apart from the origin. Items of one
// level never overlap: the leveler pushes one of two colliding items to the next level. A key state remembers
// every item's level so that items that did not move keep their rows while moved ones are fitted around them.
class StickyMultiLine : public StickyFreeLine
{
    Q_OBJECT

public:
    // Each member with its vertical key: scene y times the direction, truncated toward zero.
    using LevelState = QVector<QPair<QGraphicsItem*, int>>;
    // Level number to that level's members in position order.
    using LevelMap = std::map<int, QList<QGraphicsItem*>>;

    explicit StickyMultiLine(QObject* parent = nullptr);

    using StickyFreeLine::findStickyPoint;

    StickyPoint findStickyPoint(const QPointF& point, QGraphicsItem* item) override;
    StickyPoint itemPoint(QGraphicsItem* item) override;
    int itemLevel(QGraphicsItem* item) override { return levelOf(item); }
    void insertItems(const StickyPoint& point, QGraphicsItem* item, const QList<QGraphicsItem*>& items) override;
    void moveItems(const StickyPoint& point, QGraphicsItem* item, const QList<QGraphicsItem*>& items) override;
    void alignItems(QGraphicsItem* item, QList<QGraphicsItem*>& items) const override;
    void storeKeyState() override;
    void resetKeyState() override;
    // Putting an item back counts it as inserted.
    bool keepsItemAt(const QPointF&, QGraphicsItem*) override { return false; }

    // Distance between two levels.
    virtual double levelHeight() const;

    double levelY(int level) const;
    LevelState getLevelState(const QList<QGraphicsItem*>& items) const;
    static LevelMap getLevelMap(const LevelState& state);
    static int itemLevel(const LevelMap& groups, QGraphicsItem* item);
    // keepRows false: the caller forgets the kept rows right after, so rows not kept yet are not built for this.
    void updateLevelCache(bool keepRows = true);

    // The current level of an item (0 for one the line does not know).
    int levelOf(QGraphicsItem* item) const;
    bool hasStoredLevel(QGraphicsItem* item) const;

protected:
    void insertItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void moveItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void removeItemInternal(QGraphicsItem* item) override;
    void updateLayoutInner(QGraphicsItem* item) override;
    void geometryHoldChanged() override;

    std::map<QGraphicsItem*, int> levels;
    std::map<QGraphicsItem*, int> storedLevels; // the key state
    std::set<QGraphicsItem*> touched; // inserted since the key state was last taken or dropped
    QGraphicsItem* lastItem = nullptr; // changed last, waiting for the next level computation

private:
    bool levelsSettled(bool keepRows) const;

    // While the geometry is held, the rows' spans are kept sorted with a count of the neighbours that would make
    // the leveler move something, and the items whose level differs from the key state: a change then costs a
    // few lookups instead of sorting every row again.
    struct Span
    {
        double start;
        double end;
        QGraphicsItem* item;
        bool operator<(const Span& other) const;
    };
    using Row = std::set<Span>;
    static bool unsettledPair(const Span& before, const Span& after);
    bool buildRows() const;
    void forgetRows() const;
    // Stops using the rows but keeps them, for the next build to check against the items instead of starting anew.
    void dropRows() const;
    bool reuseRows() const;
    void addSpan(QGraphicsItem* item) const;
    void removeSpan(QGraphicsItem* item) const;
    // The count of unsettled neighbours as the span at `at` is about to leave its row, and once it joined it.
    void countLeaving(const Row& row, Row::const_iterator at) const;
    void countJoined(const Row& row, Row::const_iterator at) const;
    // Brings the kept rows up to date with one item's place and level.
    void followItem(QGraphicsItem* item);
    void followStoredLevel(QGraphicsItem* item) const;

    mutable bool m_rowsKnown = false;
    mutable bool m_rowsDropped = false; // the rows were known when last used, and kept since
    mutable std::map<int, Row> m_rows;
    // Each kept span with its level, its row and its node there: a shift moves it without a search of the row.
    struct KeptSpan
    {
        int level;
        Span span;
        Row* row;
        Row::const_iterator at;
    };
    mutable std::map<QGraphicsItem*, KeptSpan> m_spanOf;
    mutable std::map<int, std::set<QGraphicsItem*>> m_membersOf; // each kept row's items by address
    mutable int m_unsettledPairs = 0;
    mutable std::set<QGraphicsItem*> m_offStoredLevel;
    // The last key state dropped: a tape whose items all stay takes the next one into the same nodes.
    std::map<QGraphicsItem*, int> m_droppedLevels;
};
