#pragma once

#include <libTWUtilCommon/WindowList.h>

#include <QDeadlineTimer>
#include <QRect>
#include <QTest>

// The frame the desktop lists for a client window, waiting until a window manager (when one runs) has
// framed it; null when it never shows.
inline QRect ListedFrameOf(unsigned long client, bool framed)
{
    QDeadlineTimer deadline(5000);
    do {
        for (const auto& info : Vorlix::Util::ListWindowsTopFirst()) {
            if (info.id == client && (!framed || info.frame != info.id))
                return info.bounds;
        }
        QTest::qWait(20);
    } while (!deadline.hasExpired());
    return QRect();
}
