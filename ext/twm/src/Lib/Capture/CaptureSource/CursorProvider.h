#pragma once

#include <memory>

#include <QPoint>
#include <QRect>

#include <procbase/IDataVideo.h>

namespace Vorlix::Tarnwell {

struct CursorInfo
{
    // Root coordinates, the space of capture areas.
    QPoint position;
    // Pixels, scaled.
    QPoint hotSpot;
};

// The desktop's cursor: where it is and what it looks like, drawn into captured frames. Asks the
// system afresh on every call; one thread uses it at a time.
class CursorProvider
{
public:
    CursorProvider();
    ~CursorProvider();

    void SetScaleFactor(double scale) { m_scale = scale; }
    double GetScaleFactor() const { return m_scale; }

    CursorInfo GetCursorInfo(const QRect& rect);
    // Also blends the cursor into the frame, clipped to it (the cursor counts as always visible).
    CursorInfo DrawCursor(const RefPtr<Proc::IDataVideo>& frame, const QRect& rect);

    // The nearest integer, halves upward.
    static int Round(double value);

private:
    class Impl;
    std::unique_ptr<Impl> d;
    double m_scale = 1.0;
};

} // namespace Vorlix::Tarnwell
