#include "Module/Capturing/AreaMagneticPlacement.h"

#include <QRegion>
#include <QtMath>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

namespace Vorlix::TW::Module::Capturing::Detail {

namespace {

class Rules
{
public:
    Rules(QVector<QRect> const& screens, int reference, QSize const& panel, QRect const& area, int margin)
        : m_screens(screens)
        , m_reference(reference)
        , m_w(panel.width())
        , m_h(panel.height())
        , m_area(area)
        , m_margin(margin)
    {
        QRegion desktop;
        for (QRect const& screen : m_screens)
            desktop += screen;
        m_desktop = desktop.boundingRect();
    }

    std::optional<QPoint> Locate() const
    {
        using Rule = std::optional<QPoint> (Rules::*)() const;
        static constexpr std::array<Rule, 5> rules { &Rules::AtTheBottom, &Rules::AtTheRight, &Rules::AtTheLeft,
            &Rules::AtTheTop, &Rules::Inside };
        for (Rule rule : rules)
            if (auto const place = (this->*rule)())
                return place;
        return std::nullopt;
    }

private:
    bool Fits(QPoint const& p) const
    {
        QRect const box(p, QSize(m_w, m_h));
        return std::any_of(m_screens.begin(), m_screens.end(), [&](QRect const& s) { return s.contains(box); });
    }

    int ScreenAt(QPoint const& p) const
    {
        for (int i = 0; i < m_screens.size(); ++i)
            if (m_screens[i].contains(p))
                return i;
        return -1;
    }

    bool Valid(int screen) const { return screen >= 0 && screen < m_screens.size(); }

    // Keeps the margin from the screen's right edge; the left edge may be touched.
    int Clamp(int screen, int x) const
    {
        if (!Valid(screen))
            return x;
        QRect const& s = m_screens[screen];
        return std::min(std::max(x, s.left()), s.right() - m_w - m_margin);
    }

    bool ReferenceIntersectsArea() const { return Valid(m_reference) && m_screens[m_reference].intersects(m_area); }

    std::optional<QPoint> IfFits(QPoint const& p) const { return Fits(p) ? std::optional<QPoint>(p) : std::nullopt; }

    std::optional<QPoint> AtTheRight() const
    {
        return IfFits(QPoint(m_area.right() + 1 + m_margin, m_area.bottom() + 1 - m_h));
    }

    std::optional<QPoint> AtTheLeft() const
    {
        return IfFits(QPoint(m_area.left() - m_w - m_margin, m_area.bottom() + 1 - m_h));
    }

    std::optional<QPoint> AtTheTop() const
    {
        int const y = m_area.top() - m_h - m_margin;
        int const x = m_area.right() + 1 - m_w;
        if (Fits(QPoint(x, y)))
            return QPoint(x, y);
        int const x1 = Clamp(m_reference, x);
        if (Fits(QPoint(x1, y)))
            return QPoint(x1, y);
        if (Valid(m_reference) && m_screens[m_reference].contains(m_area.topLeft()))
            return std::nullopt;
        int const other = ScreenAt(m_area.topLeft());
        if (!Valid(other))
            return std::nullopt;
        return IfFits(QPoint(Clamp(other, x1), y));
    }

    std::optional<QPoint> AtTheBottom() const
    {
        int const y = m_area.bottom() + 1 + m_margin;
        int x = m_area.right() + 1 - m_w;
        if (Fits(QPoint(x, y)))
            return QPoint(x, y);

        int const below = ScreenAt(QPoint(x, y));
        if (!Valid(below))
        {
            int const x1 = Clamp(m_reference, x);
            if (Fits(QPoint(x1, y)) && ReferenceIntersectsArea())
                return QPoint(x1, y);
            int other = ScreenAt(m_area.topLeft());
            if (!Valid(other))
                other = ScreenAt(QPoint((m_area.left() + m_area.right()) / 2, (m_area.top() + m_area.bottom()) / 2));
            if (!Valid(other))
                return std::nullopt;
            return IfFits(QPoint(Clamp(other, x1), y));
        }

        if (below == m_reference && ReferenceIntersectsArea())
        {
            x = Clamp(m_reference, x);
            if (Fits(QPoint(x, y)))
                return QPoint(x, y);
        }
        int const right = ScreenAt(QPoint(x + m_w, y));
        if (!Valid(right))
            return std::nullopt;
        if (right == m_reference && ReferenceIntersectsArea())
        {
            x = Clamp(m_reference, x);
            if (Fits(QPoint(x, y)))
                return QPoint(x, y);
        }
        if (!m_screens[right].intersects(m_area))
            return std::nullopt;
        return IfFits(QPoint(Clamp(right, x), y));
    }

    // Always answers; when the corner does not fit, the panel is lifted onto the lowest screen at the desktop's
    // right edge that ends above the area's bottom.
    std::optional<QPoint> Inside() const
    {
        QPoint p(m_area.right() + 1 - m_w - m_margin, m_area.bottom() + 1 - m_h - m_margin);
        if (Fits(p))
            return p;
        int best = -1;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < m_screens.size(); ++i)
        {
            QRect const& s = m_screens[i];
            if (s.right() != m_desktop.right())
                continue;
            int distance = 0;
            if (s.bottom() < p.y())
                distance = p.y() - s.bottom();
            else if (s.bottom() <= m_area.bottom())
                distance = m_area.bottom() + 1 - s.bottom();
            else
                continue;
            if (distance < bestDistance)
            {
                best = i;
                bestDistance = distance;
            }
        }
        if (best >= 0)
            p.setY(m_screens[best].bottom() - m_h - m_margin);
        return p;
    }

    QVector<QRect> const& m_screens;
    int const m_reference;
    int const m_w;
    int const m_h;
    QRect const m_area;
    int const m_margin;
    QRect m_desktop;
};

} // namespace

int ReferenceScreen(QVector<QRect> const& screens, int primary, QPoint frameTopLeft, QRect const& area)
{
    for (int i = 0; i < screens.size(); ++i)
        if (screens[i].contains(frameTopLeft))
            return i;
    for (int i = 0; i < screens.size(); ++i)
        if (screens[i].contains(area))
            return i;
    if (primary >= 0 && primary < screens.size())
        return primary;
    return screens.isEmpty() ? -1 : 0;
}

std::optional<QPoint> LocatePanel(
    QVector<QRect> const& screens, int referenceScreen, QSize const& panel, QRect const& area, int margin)
{
    return Rules(screens, referenceScreen, panel, area, margin).Locate();
}

QPoint PanelTarget(QVector<QRect> const& screens, int primary, QRect const& extendedFrame, QRect const& frame,
    QRect const& area)
{
    int const reference = ReferenceScreen(screens, primary, frame.topLeft(), area);
    auto const place = LocatePanel(screens, reference, extendedFrame.size(), area);
    if (!place)
        return QPoint(0, 0);
    return *place
        + QPoint(qRound((extendedFrame.width() - frame.width()) / 2.0),
            qRound((extendedFrame.height() - frame.height()) / 2.0));
}

} // namespace Vorlix::TW::Module::Capturing::Detail
