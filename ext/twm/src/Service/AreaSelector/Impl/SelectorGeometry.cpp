#include "Service/AreaSelector/Impl/SelectorGeometry.h"

#include <QLineF>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vorlix::TW::Service::AreaSelector::Impl {

namespace {

QPoint CenterOf(QRect const& r)
{
    return QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
}

QRect CenteredAt(QRect const& r, int x, int y)
{
    int const w = r.right() - r.left();
    int const h = r.bottom() - r.top();
    QRect c;
    c.setLeft(x - w / 2);
    c.setTop(y - h / 2);
    c.setRight(c.left() + w);
    c.setBottom(c.top() + h);
    return c;
}

bool SameCorners(QRect const& a, QRect const& b)
{
    return a.topLeft() == b.topLeft() && a.bottomRight() == b.bottomRight();
}

} // namespace

bool LiesIn(QRegion const& region, QRect const& rect)
{
    return (region & rect) == QRegion(rect);
}

QPoint ApplyMinimumDrag(QPoint const& start, QPoint const& end)
{
    auto axis = [](int s, int e) {
        if (std::abs(e - s) < kMinDragDistance)
            return e > s ? s + kMinDragDistance : s - kMinDragDistance;
        return e;
    };
    return QPoint(axis(start.x(), end.x()), axis(start.y(), end.y()));
}

QRect SpannedRect(QPoint const& a, QPoint const& b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
        QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QPoint AnchorOf(QRect const& r, RectSide side)
{
    switch (side) {
    case RectSide::Center: return CenterOf(r);
    case RectSide::Left: return QPoint(r.left(), 0);
    case RectSide::Right: return QPoint(r.right(), 0);
    case RectSide::Top: return QPoint(0, r.top());
    case RectSide::Bottom: return QPoint(0, r.bottom());
    case RectSide::TopLeft: return r.topLeft();
    case RectSide::TopRight: return r.topRight();
    case RectSide::BottomLeft: return r.bottomLeft();
    case RectSide::BottomRight: return r.bottomRight();
    case RectSide::None: break;
    }
    return QPoint();
}

QRect FindBestRectangle(QRect const& R, RectSide side, QPoint const& anchor, QPoint const& d, QRegion const& region)
{
    int const steps = std::abs(d.x()) + std::abs(d.y());
    if (steps == 0)
        return R;
    bool const left = side == RectSide::Left || side == RectSide::TopLeft || side == RectSide::BottomLeft;
    bool const right = side == RectSide::Right || side == RectSide::TopRight || side == RectSide::BottomRight;
    bool const top = side == RectSide::Top || side == RectSide::TopLeft || side == RectSide::TopRight;
    bool const bottom = side == RectSide::Bottom || side == RectSide::BottomLeft || side == RectSide::BottomRight;
    for (double f = 1.0; f >= 0.0; f -= 1.0 / steps) {
        QPoint const t = anchor + QPoint(qRound(d.x() * f), qRound(d.y() * f));
        QRect r = R;
        if (side == RectSide::Center) {
            r = CenteredAt(R, t.x(), t.y());
        } else {
            if (left)
                r.setLeft(std::min(t.x(), R.right() - kMinDragDistance));
            if (right)
                r.setRight(std::max(t.x(), R.left() + kMinDragDistance));
            if (top)
                r.setTop(std::min(t.y(), R.bottom() - kMinDragDistance));
            if (bottom)
                r.setBottom(std::max(t.y(), R.top() + kMinDragDistance));
        }
        if (!SameCorners(r, R) && LiesIn(region, r))
            return r;
    }
    return QRect();
}

QRect AdjustRectangle(QRect const& R, RectSide side, QPoint const& anchor, QPoint const& d, QRegion const& region)
{
    if (d.isNull())
        return R;
    QRect const candidates[] = {FindBestRectangle(R, side, anchor, d, region),
        FindBestRectangle(R, side, anchor, QPoint(d.x(), 0), region),
        FindBestRectangle(R, side, anchor, QPoint(0, d.y()), region)};
    double distance[3];
    for (int i = 0; i < 3; ++i)
        distance[i] = candidates[i].isNull() ? 0.0 : QLineF(AnchorOf(candidates[i], side), anchor).length();
    QRect result;
    if (distance[0] >= distance[1] && distance[0] >= distance[2])
        result = candidates[0];
    else if (distance[1] >= distance[0] && distance[1] >= distance[2])
        result = candidates[1];
    else
        result = candidates[2];
    return result.isNull() ? R : result;
}

QRect ResizeAboutCenter(QRect const& rect, QSize const& size)
{
    auto axis = [](int& low, int& high, int current, int wanted) {
        int const delta = wanted - current;
        low -= delta / 2;
        high += delta / 2;
        int const rem = delta % 2;
        if (rem == 0)
            return;
        bool const odd = (high + 1 - low) % 2 != 0;
        if (rem > 0) {
            if (odd)
                high += 1;
            else
                low -= 1;
        } else {
            if (!odd)
                high -= 1;
            else
                low += 1;
        }
    };
    int left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
    axis(left, right, rect.width(), size.width());
    axis(top, bottom, rect.height(), size.height());
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect FitIntoDesktop(QRect const& rect, QRegion const& region, QVector<QRect> const& screens)
{
    if (LiesIn(region, rect))
        return rect;
    QRect best;
    qint64 bestArea = 0;
    QRect all;
    for (QRect const& screen : screens) {
        all |= screen;
        QRect const common = screen & rect;
        qint64 const area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    if (best.isNull())
        return QRect();
    QPoint const c = CenterOf(rect);
    for (QPoint const& target : {CenterOf(best), CenterOf(all)}) {
        int const sx = target.x() < c.x() ? -1 : 1;
        int const sy = target.y() < c.y() ? -1 : 1;
        int x = c.x();
        for (;; x += sx) {
            QRect const candidate = CenteredAt(rect, x, c.y());
            if ((region & candidate).boundingRect().width() == candidate.width())
                break;
            if (x == target.x()) {
                x = target.x() + sx;
                break;
            }
        }
        for (int y = c.y();; y += sy) {
            QRect const candidate = CenteredAt(rect, x, y);
            if (LiesIn(region, candidate))
                return candidate;
            if (y == target.y())
                break;
        }
    }
    return best;
}

QRect RelocateAfterScreenChange(QRect const& rect, QRegion const& region, QRect const& primary)
{
    if (LiesIn(region, rect))
        return rect;
    QPoint const c = CenterOf(primary);
    QRect const candidate(c.x() - rect.width() / 2, c.y() - rect.height() / 2, rect.width(), rect.height());
    if (LiesIn(region, candidate))
        return candidate;
    return QRect(c.x() - 320, c.y() - 240, 640, 480);
}

QRect HighlightRect(QRect const& picked, QRegion const& region, QVector<QRect> const& screens)
{
    QRect chosen;
    QRect widestAny;
    for (QRect const& part : (region & picked)) {
        if (part.width() > kMinDragDistance && part.height() > kMinDragDistance && part.width() > chosen.width())
            chosen = part;
        if (part.width() > widestAny.width())
            widestAny = part;
    }
    if (chosen.isNull())
        chosen = widestAny;
    // Nothing of it on the desktop: highlight nothing rather than a square at the origin.
    if (chosen.isNull())
        return QRect();
    if (chosen.width() < kMinHighlightSide)
        chosen.setWidth(kMinHighlightSide);
    if (chosen.height() < kMinHighlightSide)
        chosen.setHeight(kMinHighlightSide);
    return FitIntoDesktop(chosen, region, screens);
}

QRect MoveHandleRect(QRect const& area, int handleWidth)
{
    int const s = std::min({area.width(), area.height(), handleWidth});
    QPoint const c = CenterOf(area);
    int const h = qRound((s - 2) * 0.5);
    return QRect(c.x() - h, c.y() - h, s, s);
}

RectSide SideForPoint(QPoint const& p, QRect const& R, int b, int e, int handleWidth)
{
    QRect const outer(QPoint(R.left() - b, R.top() - b), QPoint(R.right() + b + e, R.bottom() + b + e));
    if (!outer.contains(p))
        return RectSide::None;
    if (MoveHandleRect(R, handleWidth).contains(p))
        return RectSide::Center;
    bool const inLeft = p.x() >= R.left() - b && p.x() < R.left();
    bool const inRight = p.x() >= R.right() + e + 1 && p.x() <= R.right() + b + e;
    bool const inTop = p.y() >= R.top() - b && p.y() < R.top();
    bool const inBottom = p.y() >= R.bottom() + e + 1 && p.y() <= R.bottom() + b + e;
    if (inLeft)
        return inTop ? RectSide::TopLeft : inBottom ? RectSide::BottomLeft : RectSide::Left;
    if (inRight)
        return inTop ? RectSide::TopRight : inBottom ? RectSide::BottomRight : RectSide::Right;
    if (inTop)
        return RectSide::Top;
    if (inBottom)
        return RectSide::Bottom;
    return RectSide::None;
}

QRect FrameOutline(QRect const& rect, int w, double scale)
{
    int const half = w / 2;
    int const low = half + w % 2;
    int const high = half + (scale > 1.0 ? 1 : 0);
    return QRect(QPoint(rect.left() - low, rect.top() - low), QPoint(rect.right() + high, rect.bottom() + high));
}

QPoint IconTopLeft(QRect const& rect, QSize const& icon)
{
    QPoint const c = CenterOf(rect);
    return QPoint(c.x() - qRound((icon.width() - 2) * 0.5), c.y() - qRound((icon.height() - 2) * 0.5));
}

} // namespace Vorlix::TW::Service::AreaSelector::Impl
