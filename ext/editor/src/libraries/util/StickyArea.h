#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <set>

class QGraphicsItem;

// A region of a graphics scene that holds an ordered set of items and lays them out by a rule of its own.
// Items are placed at sticky points (where an item really lands and at which place of the order), never at raw
// scene positions. The area neither owns its items nor adds them to or removes them from the scene.
class StickyArea : public QObject
{
    Q_OBJECT

public:
    enum VerticalDirection {
        TopToBottom = 1,
        BottomToTop = -1 // any value other than TopToBottom grows upwards
    };

    struct StickyPoint
    {
        StickyArea* area = nullptr; // the area that computed the point (a composite puts itself here)
        QPointF point; // scene position the item receives
        int level = 0; // row of a multi-level line, else 0
        int index = -1; // place in the area's order; -1 for none
    };

    using iterator = QList<QGraphicsItem*>::iterator;
    using const_iterator = QList<QGraphicsItem*>::const_iterator;

    explicit StickyArea(QObject* parent = nullptr);
    ~StickyArea() override;

    // Positions are compared with a tolerance of 1e-12.
    static bool fuzzyEqual(double a, double b);
    static bool fuzzyEqual(const QPointF& a, const QPointF& b);

    QPointF origin() const { return m_origin; }
    void setOrigin(const QPointF& origin);
    void updateLayout(QGraphicsItem* item);
    void updateHeight();
    void setVerticalDirection(VerticalDirection direction);
    VerticalDirection verticalDirection() const { return m_verticalDirection; }

    void insertItem(const StickyPoint& point, QGraphicsItem* item, bool placeholder);
    void moveItem(const StickyPoint& point, QGraphicsItem* item);
    void removeItem(QGraphicsItem* item);
    void clear();

    double height() const;
    int count() const;
    bool isPlaceholder(const QGraphicsItem* item) const;

    virtual bool isAcceptable(const QList<QGraphicsItem*>& items) const;
    virtual bool contains(const QGraphicsItem* item) const = 0;
    virtual iterator begin() = 0;
    virtual iterator end() = 0;
    virtual const_iterator begin() const = 0;
    virtual const_iterator end() const = 0;
    virtual StickyPoint findStickyPoint(const QPointF& point, QGraphicsItem* item) = 0;
    virtual StickyPoint findStickyPoint(const QPointF& point, QGraphicsItem* item, const QList<QGraphicsItem*>& items);
    virtual StickyPoint itemPoint(QGraphicsItem* item) = 0;
    // The level of the item's point, without finding its place in the order.
    virtual int itemLevel(QGraphicsItem* item) { return itemPoint(item).level; }
    virtual QGraphicsItem* itemAt(const StickyPoint& point) = 0;
    virtual void insertItems(const StickyPoint& point, QGraphicsItem* item, const QList<QGraphicsItem*>& items);
    virtual void moveItems(const StickyPoint& point, QGraphicsItem* item, const QList<QGraphicsItem*>& items);
    virtual void alignItems(QGraphicsItem* item, QList<QGraphicsItem*>& items) const;
    virtual double width() const;
    virtual bool placeholderNeeded() const;
    virtual bool isMovingHolded(const QRectF& rect) const;
    virtual void storeKeyState();
    virtual void resetKeyState();
    // True when taking the item, a member, out and putting it back where a drop at the point puts it would leave the
    // area as it was; the area has then done to what it derives what the two would do. False when it cannot tell.
    virtual bool keepsItemAt(const QPointF& point, QGraphicsItem* item);

    // While set, updateLayout does nothing; a drag sets it on the areas whose items follow it.
    bool layoutFrozen = false;
    // While set, updateLayout and updateHeight report height changes through heightChanged.
    bool heightTracking = false;

    // While held, the holder promises that the items' geometry and the area's membership change only through the
    // area itself, so that it may keep what it derives from them instead of reading every item again.
    void setGeometryHeld(bool held);
    bool geometryHeld() const { return m_geometryHeld; }

    // Holds the areas' geometry for its lifetime.
    class GeometryHold
    {
    public:
        explicit GeometryHold(const QList<StickyArea*>& areas);
        ~GeometryHold();
        GeometryHold(const GeometryHold&) = delete;
        GeometryHold& operator=(const GeometryHold&) = delete;

    private:
        QList<QPointer<StickyArea>> m_areas;
    };

signals:
    void heightChanged(double height);

protected:
    virtual void insertItemInternal(const StickyPoint& point, QGraphicsItem* item) = 0;
    virtual void moveItemInternal(const StickyPoint& point, QGraphicsItem* item) = 0;
    virtual void removeItemInternal(QGraphicsItem* item) = 0;
    virtual void updateLayoutInner(QGraphicsItem* item) = 0;
    // Called whenever the hold starts or ends: what was derived under it is stale now.
    virtual void geometryHoldChanged() { }
    // Puts an item where a new origin carries it.
    virtual void shiftItem(QGraphicsItem* item, const QPointF& to);

    // Items of this area that were inserted as placeholders.
    std::set<QGraphicsItem*> placeholders;

private:
    QPointF m_origin;
    VerticalDirection m_verticalDirection = TopToBottom;
    double m_lastHeight = 0.0;
    bool m_geometryHeld = false;
};

// An item's scene x; a top-level item without transformation gives its position without a scene mapping.
double sceneX(const QGraphicsItem* item);

// Orders of graphics items by scene position (strict: equal coordinates are equivalent).
struct XOrder
{
    bool operator()(QGraphicsItem* a, QGraphicsItem* b) const;
};

struct YOrder
{
    bool operator()(QGraphicsItem* a, QGraphicsItem* b) const;
};

struct YXOrder
{
    bool operator()(QGraphicsItem* a, QGraphicsItem* b) const;
};
